// The Links page: its widgets (the links list, the address and anchors of
// the selected link), their refresh from the project's signals, and its
// commands: add
// a link with the editor's selection as its anchor (Ctrl+L), move up / down
// (Ctrl+Up / Ctrl+Down), delete, delete all, Backspace in the list, and the
// list's context menu. The list's own changes mark the project modified;
// editing the fields does too.
// The core's TLinksList holds the logic; this shows and forwards. GUI
// thread only.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>

#include "ui/pages/list_memo_view.h"

namespace vb {
class TProject;
class TMsgArray;
}  // namespace vb

namespace vb::ui {

class ArticleEditor;
class LinkEntriesModel;

class LinksPage : public ListMemoView {
  Q_OBJECT
 public:
  // The page "tsLinks" is made without a parent: the window's tabs take it.
  // A new link takes the editor's selection as its anchor.
  LinksPage(TProject& project, ProjectSignals& projectSignals, TMsgArray& messages,
            const ArticleEditor& editor, QWidget* window);

  QWidget& Page() const { return *page_; }
  QLineEdit& Address() const { return *edtLink_; }
  QPlainTextEdit& Anchors() const { return *edtLinkAnchors_; }

  void AddLinkWithAnchor();
  void MoveUp();
  void MoveDown();
  void Delete();
  void DeleteAll();
  void DeleteByBackspace();
  // The address and anchors of the selected link.
  void ShowSelected() override;

  QAction& AddAction() { return *btnAddLink_; }
  QAction& DeleteAction() { return *mLinkDel_; }
  QAction& DeleteAllAction() { return *mLinkDelAll_; }
  QAction& ListAddAction() { return *mLinkAdd_; }
  void UpdateActions();

 signals:
  // A link was added from the article: the window makes the page current
  // and focuses the address.
  void linkAdded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  void FillOwnItems(QMenu& menu) override;
  void Refilled() override { UpdateActions(); }

 private:
  void BuildPage();
  // The user edited the address or the anchors.
  void FieldsEdited();
  // The page is the one its tabs show.
  bool IsCurrentPage() const;

  TProject& project_;
  TMsgArray& messages_;
  const ArticleEditor& editor_;
  QWidget* page_ = nullptr;
  QListView* lbLinks_ = nullptr;
  LinkEntriesModel* model_ = nullptr;
  QLineEdit* edtLink_ = nullptr;
  QPlainTextEdit* edtLinkAnchors_ = nullptr;
  QAction* btnAddLink_;
  QAction* mLinkUp_;
  QAction* mLinkDown_;
  QAction* mLinkDel_;
  QAction* mLinkDelAll_;
  QAction* mLinkAdd_;  // the list's own "Add link with anchor": always enabled
};

}  // namespace vb::ui
