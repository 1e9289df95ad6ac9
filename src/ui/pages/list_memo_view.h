// ListMemoView: one list of the project (the synonym words, the links)
// beside the memo of its selected entry. It owns the list view and its
// model, the memo, the list's context menu (the view's own commands, then
// the window's) and the font of both; it follows the project's signals
// itself: a change of its list, or another project shown, reloads the
// model and shows the selection anew. While the user types in the fields
// of an entry only that row is redrawn. GUI thread only.
#pragma once

#include <QAction>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QObject>
#include <QPlainTextEdit>

namespace vb::ui {

class CoreListModel;
class ProjectSignals;

class ListMemoView : public QObject {
  Q_OBJECT
 public:
  QListView& List() const { return *list_; }
  QPlainTextEdit& Memo() const { return *memo_; }
  // The list's and memo's font (the editor's, from the preferences).
  void SetListFont(const QFont& font);
  // Commands of the window shown at the end of the list's context menu.
  void SetExtraActions(QList<QAction*> actions) { extra_ = std::move(actions); }
  // The list's context menu, as a right click shows it.
  void FillContextMenu(QMenu& menu);
  // The list from the project, with its selection, and the selected entry's
  // fields (the project's signals call it; so may a test).
  void Refill();
  // The scroll areas that take dropped files (the window watches them).
  QList<QAbstractScrollArea*> DropTargets() const { return {list_, memo_}; }

 protected:
  // `listChanged` is the signal of the list this view shows.
  ListMemoView(ProjectSignals& projectSignals, void (ProjectSignals::*listChanged)(),
               QObject* parent);
  // Takes the widgets the subclass built: `model` must belong to `list`.
  void SetUp(QListView* list, CoreListModel* model, QPlainTextEdit* memo);

  CoreListModel& Model() const { return *model_; }
  // The row the project's list has selected; -1: none.
  virtual int SelectedRow() const = 0;
  // The project's list selects the row the user chose (-1: none).
  virtual void SelectRow(int row) = 0;
  // The selected entry's fields from the project.
  virtual void ShowSelected() = 0;
  // The view's own commands of the context menu.
  virtual void FillOwnItems(QMenu& menu) = 0;
  // After a refill: what else follows the list (keywords, actions).
  virtual void Refilled() {}
  // The user edits the selected entry's fields: its row is redrawn, the
  // list is not reloaded.
  void EditingFields(bool on) { editing_ = on; }
  bool Showing() const { return showing_; }
  void SetShowing(bool on) { showing_ = on; }

 private:
  QListView* list_ = nullptr;
  CoreListModel* model_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QList<QAction*> extra_;
  bool editing_ = false;
  bool showing_ = false;
};

}  // namespace vb::ui
