// The Synonyms tool window's content and behaviour: the splitter "splArt"
// with the word list (drawn with its near-match marks) and the synonyms
// memo of the selected word, their refresh from the project, "Add synonym" (Ctrl+K, an input box,
// the lower-case option), Delete / Delete all and the list's context menu, and the word list
// following the word at the editor's caret 300 ms after the caret rests (not while a mouse button
// or Shift is held). The core's TSynonymList holds the logic; this shows and forwards. GUI thread
// only.
#pragma once

#include <QAction>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QSplitter>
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

class UserDialogs;

class ArticleEditor;
class ArticleAids;
class SynonymWordsModel;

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
    std::function<bool()> lowerCase;  // "Convert synonymies to lowercase when adding to list"
    // Where the word to add is asked when none is at the caret.
    UserDialogs* ask = nullptr;
  };
  // The splitter is made without a parent: the Synonyms window takes it.
  SynonymsPanel(TProject& project, TMsgArray& messages, ArticleEditor& editor, ArticleAids& aids,
                Hooks hooks, QWidget* window);

  QSplitter& Area() const { return *splArt_; }
  QListView& List() const { return *lbSynWords_; }
  QPlainTextEdit& Memo() const { return *edtSynVars_; }
  void SetListFont(const QFont& font);

  void AddSynonym();
  void Delete();
  void DeleteAll();
  // The list and the editor's keyword list from the project, then the
  // selected word.
  void Refill();
  // The selected word's synonyms in the memo, and the editor's
  // highlighting of that word.
  void ShowSelected();
  // The caret moved: look the word at the caret up and select it after the delay.
  void CaretMoved();
  // The delay ran out (tests call it instead of waiting).
  void DelayedSelect();

  QAction& AddAction() { return *btnAddSyn_; }
  QAction& DeleteAction() { return *mDel_; }
  QAction& DeleteAllAction() { return *mDelAll_; }
  // Commands of the window shown at the end of the word list's context menu
  // (the imports of synonyms from another project).
  void SetExtraActions(QList<QAction*> actions) { extra_ = std::move(actions); }
  // The word list's context menu, as a right click shows it.
  void FillContextMenu(QMenu& menu);
  QTimer& Timer() { return delayedUpd_; }
  SynonymWordDelegate& Delegate() { return *delegate_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildArea();
  void Changed();
  // The run of letters and digits around the caret on line `lineNo`, whose
  // text (Windows-1251) is `line`.
  std::string WordAroundCaret(const std::string& line, int lineNo) const;

  TProject& project_;
  TMsgArray& messages_;
  QSplitter* splArt_ = nullptr;
  QListView* lbSynWords_ = nullptr;
  SynonymWordsModel* model_ = nullptr;
  QPlainTextEdit* edtSynVars_ = nullptr;
  bool showing_ = false;
  ArticleEditor& editor_;
  ArticleAids& aids_;
  Hooks hooks_;
  SynonymWordDelegate* delegate_;
  QTimer delayedUpd_;
  bool mouseHeld_ = false;
  int pendingRow_ = -1;  // the row the delay selects
  QAction* btnAddSyn_;
  QAction* mDel_;
  QAction* mDelAll_;
  QList<QAction*> extra_;
};

}  // namespace vb::ui
