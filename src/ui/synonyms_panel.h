// The Synonyms tool window's behaviour: the word list drawn with its
// near-match marks, "Add synonym" (Ctrl+K, an input box, the lower-case
// option), Delete / Delete all and the list's context menu, and the word
// list following the word at the editor's caret 300 ms after the caret
// rests (not while a mouse button or Shift is held). The core's
// TSynonymList holds the logic; this shows and forwards. GUI thread only.
#pragma once

#include <QAction>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QObject>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

namespace vb {
class TProject;
class TMsgArray;
}  // namespace vb

namespace vb::ui {

class ArticleEditor;
class ArticleAids;

// Draws near-match entries in red with a mark at the right edge.
class SynonymWordDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  SynonymWordDelegate(TProject& project, QObject* parent)
      : QStyledItemDelegate(parent), project_(project) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool IsNearMatch(int row) const;

 private:
  TProject& project_;
};

class SynonymsPanel : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<bool()> lowerCase;     // "Convert synonymies to lowercase when adding to list"
    std::function<void()> showSelected;  // memo and the editor's selected-word highlighting
    // The input box; tests answer it.
    std::function<std::optional<std::string>(const std::string& prompt, size_t maxLength)> askWord;
  };
  SynonymsPanel(TProject& project, TMsgArray& messages, QListView& list, QStringListModel& model,
                ArticleEditor& editor, ArticleAids& aids, Hooks hooks, QWidget* window);

  void AddSynonym();
  void Delete();
  void DeleteAll();
  // The list and the editor's keyword list from the project.
  void Refill();
  // The caret moved: look the word at the caret up and select it after the delay.
  void CaretMoved();
  // The delay ran out (tests call it instead of waiting).
  void DelayedSelect();
  // Held mouse button over the editor.
  void SetMouseHeld(bool held) { mouseHeld_ = held; }

  QAction& AddAction() { return *btnAddSyn_; }
  QAction& DeleteAction() { return *mDel_; }
  QAction& DeleteAllAction() { return *mDelAll_; }
  // Commands of the window shown at the end of the word list's context menu
  // (the imports of synonyms from another project).
  void SetExtraActions(QList<QAction*> actions) { extra_ = std::move(actions); }
  // The word list's context menu, as a right click shows it.
  void FillContextMenu(QMenu& menu);
  QTimer& Timer() { return delayedUpd_; }
  int PendingRow() const { return delayedUpd_.property("tag").toInt(); }
  SynonymWordDelegate& Delegate() { return *delegate_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Changed();
  // The run of letters and digits around the caret on line `lineNo`, whose
  // text (Windows-1251) is `line`.
  std::string WordAroundCaret(const std::string& line, int lineNo) const;

  TProject& project_;
  TMsgArray& messages_;
  QListView& list_;
  QStringListModel& model_;
  ArticleEditor& editor_;
  ArticleAids& aids_;
  Hooks hooks_;
  SynonymWordDelegate* delegate_;
  QTimer delayedUpd_;
  bool mouseHeld_ = false;
  QAction* btnAddSyn_;
  QAction* mDel_;
  QAction* mDelAll_;
  QList<QAction*> extra_;
};

}  // namespace vb::ui
