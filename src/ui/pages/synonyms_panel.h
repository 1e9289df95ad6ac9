// The Synonyms tool window "tbSyn" and its behaviour: the splitter "splArt"
// with the word list (drawn with its near-match marks) and the synonyms
// memo of the selected word under their captions, their refresh from the
// project's signals, "Add synonym" (Ctrl+K, an input box,
// the lower-case option), Delete / Delete all and the list's context menu, and the word list
// following the word at the editor's caret 300 ms after the caret rests (not while a mouse button
// or Shift is held). The core's TSynonymList holds the logic; this shows and forwards. GUI thread
// only.
#pragma once

#include <QAction>
#include <QDockWidget>
#include <QList>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "ui/pages/list_memo_view.h"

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

class SynonymsPanel : public ListMemoView {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<bool()> lowerCase;  // "Convert synonyms to lowercase when adding to list"
    // Where the word to add is asked when none is at the caret.
    UserDialogs* ask = nullptr;
  };
  // The dock "tbSyn" is made inside `docks`, below the editor.
  SynonymsPanel(TProject& project, ProjectSignals& projectSignals, TMsgArray& messages,
                ArticleEditor& editor, ArticleAids& aids, Hooks hooks, QMainWindow& docks);

  QDockWidget& Dock() const { return *dock_; }
  QSplitter& Area() const { return *splArt_; }

  void AddSynonym();
  void Delete();
  void DeleteAll();
  // The selected word's synonyms in the memo, and the editor's
  // highlighting of that word.
  void ShowSelected() override;
  // The caret moved: look the word at the caret up and select it after the delay.
  void CaretMoved();
  // The delay ran out (tests call it instead of waiting).
  void DelayedSelect();

  QAction& AddAction() { return *btnAddSyn_; }
  QAction& DeleteAction() { return *mDel_; }
  QAction& DeleteAllAction() { return *mDelAll_; }
  QTimer& Timer() { return delayedUpd_; }
  SynonymWordDelegate& Delegate() { return *delegate_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void FillOwnItems(QMenu& menu) override;
  void Refilled() override;

 private:
  void BuildArea();
  // Docked above or below the editor the word list stands on the left;
  // docked beside it, across the top.
  void DockMoved(Qt::DockWidgetArea area);
  // The run of letters and digits around the caret on line `lineNo`, whose
  // text (Windows-1251) is `line`.
  std::string WordAroundCaret(const std::string& line, int lineNo) const;

  TProject& project_;
  TMsgArray& messages_;
  QMainWindow& docks_;
  QDockWidget* dock_ = nullptr;
  QSplitter* splArt_ = nullptr;
  QListView* lbSynWords_ = nullptr;
  SynonymWordsModel* model_ = nullptr;
  QPlainTextEdit* edtSynVars_ = nullptr;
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
};

}  // namespace vb::ui
