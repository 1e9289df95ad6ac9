// The Links page's commands: add a link with the editor's selection as its
// anchor (Ctrl+L), move up / down (Ctrl+Up / Ctrl+Down), delete, delete all,
// Backspace in the list, and the list's context menu. Every change of the
// list marks the project modified. The core's TLinksList holds the logic;
// this shows and forwards. GUI thread only.
#pragma once

#include <QAction>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QObject>
#include <QStringListModel>
#include <functional>

namespace vb {
class TProject;
class TMsgArray;
}  // namespace vb

namespace vb::ui {

class LinksPage : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<QString()> selectedText;  // the article editor's selection
    std::function<bool()> linksPageActive;
    std::function<void()> showLinksPage;  // make the page active, focus the address
    std::function<void()> showSelected;   // refresh the address and anchors editors
  };
  LinksPage(TProject& project, TMsgArray& messages, QListView& list, QStringListModel& model,
            Hooks hooks, QWidget* window);

  void AddLinkWithAnchor();
  void MoveUp();
  void MoveDown();
  void Delete();
  void DeleteAll();
  void DeleteByBackspace();
  // The list from the model of the project, with its selection.
  void Refill();

  QAction& AddAction() { return *btnAddLink_; }
  QAction& UpAction() { return *mLinkUp_; }
  QAction& DownAction() { return *mLinkDown_; }
  QAction& DeleteAction() { return *mLinkDel_; }
  QAction& DeleteAllAction() { return *mLinkDelAll_; }
  QAction& ListAddAction() { return *mLinkAdd_; }
  void UpdateActions();
  // Commands of the window shown at the end of the list's context menu
  // (the import of links from another project).
  void SetExtraActions(QList<QAction*> actions) { extra_ = std::move(actions); }
  // The list's context menu, as a right click shows it.
  void FillContextMenu(QMenu& menu);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Changed();

  TProject& project_;
  TMsgArray& messages_;
  QListView& list_;
  QStringListModel& model_;
  Hooks hooks_;
  QAction* btnAddLink_;
  QAction* mLinkUp_;
  QAction* mLinkDown_;
  QAction* mLinkDel_;
  QAction* mLinkDelAll_;
  QAction* mLinkAdd_;  // the list's own "Add link with anchor": always enabled
  QList<QAction*> extra_;
};

}  // namespace vb::ui
