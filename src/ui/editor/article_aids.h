// The article editor's aids: markup insertion (comboAdd, btnRepeat, the
// Add items F2/F4/F5/F6/F7) around the selection or the word at the caret,
// fencing passages as unchangeable, and find / replace / find next with the
// search state of the program run. Owns its actions; the main window places
// them in its toolbar and menus. GUI thread only.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QObject>
#include <functional>
#include <string>

class QToolBar;
class QMenu;

namespace vb {
class TMsgArray;
}

namespace vb::ui {

class UserDialogs;

class ArticleEditor;
class SearchDialog;

// Held for the whole program run, never stored.
struct TSearchState {
  bool FindBackward = false;
  bool FindMatchCase = false;
  bool FindFromCaret = true;
  bool FindInSelection = false;
  bool FindWholeWords = false;
  bool FindRegex = false;
  std::string FindText;
  std::string FindHistory;  // one entry a line (CR LF)
  std::string ReplaceWith;
  std::string ReplaceHistory;
  bool ContinueFromCaret = false;
};

class ArticleAids : public QObject {
  Q_OBJECT
 public:
  // The search dialog is run through `ask`, which must outlive the aids.
  ArticleAids(ArticleEditor& editor, TMsgArray& messages, UserDialogs& ask, QWidget* window);

  // The word at the caret as character columns [from, to) of the caret's
  // line (0-based); empty when from == to.
  struct Word {
    int line = 0;
    int from = 0;
    int to = 0;
    bool Empty() const { return from == to; }
  };
  Word WordAtCaret() const;
  void SelectWordAtCaret();

  void InsertMarkup(int kind);
  void ComboAddChanged(int index);
  void Repeat();
  // Tag 0, 1 or 2: fences every match of the pattern with "(((" and ")))".
  void MarkUnchangeable(int tag);

  TSearchState& Search() { return search_; }
  void OpenSearchDialog(bool replace);
  // One search or replace-all pass; false when nothing was found.
  bool RunSearch(bool replace, bool backward);
  // F3 searches forward, Shift+F3 backward, with the last search; without
  // one they open the Find dialog.
  void FindNext();
  void FindPrevious();
  // Where a bad regular expression is reported.
  void SetErrorHandler(std::function<void(const QString&)> handler) {
    onError_ = std::move(handler);
  }

  // Enables the Add items that need a selection or a word.
  void UpdateEnabled();
  bool WordOrSelection() const;

  void AddToToolbar(QToolBar& bar);
  // Every command of the aids (the window's menus list them by name).
  QList<QAction*> Actions() const;

  QComboBox& ComboAdd() { return *comboAdd_; }
  QAction& AddAction(int n) { return *btnAddBr_[n - 1]; }  // 1..5

 Q_SIGNALS:
  void wordOrSelectionChanged(bool available);
  // A passing remark for the status bar (a search that went round the end).
  void note(const QString& text);

 private:
  long PosOf(int line, int column) const;  // character column -> editor position
  long CharIndex(long pos) const;          // editor position -> character index
  long PosOfIndex(long index) const;       // character index -> editor position

  ArticleEditor& editor_;
  TMsgArray& messages_;
  QWidget* window_;
  TSearchState search_;
  UserDialogs& ask_;
  std::function<void(const QString&)> onError_;
  QComboBox* comboAdd_;
  QAction* btnRepeat_;
  int repeatKind_ = 0;  // the markup "Repeat" inserts; 0: select the word
  QAction* btnAddBr_[5];
  QAction* btnMark_[3];
  QAction* actFind_;
  QAction* actReplace_;
  QAction* mSearchNext_;
  QAction* mSearchPrev_;
};

}  // namespace vb::ui
