/*
 * Ties one project list to its view. Both the list's own change signal and contentReplaced call
 * Refill. When the user picks a row, it goes to the project before the entry is shown. Refill
 * reloads the model with the selection model's signals blocked, so restoring the project's
 * selection does not call SelectRow back.
 */
#include "ui/pages/list_memo_view.h"

#include "ui/pages/core_list_models.h"
#include "ui/platform/project_signals.h"

namespace vb::ui {

ListMemoView::ListMemoView(ProjectSignals& projectSignals, void (ProjectSignals::*listChanged)(),
                           QObject* parent)
    : QObject(parent) {
  connect(&projectSignals, listChanged, this, &ListMemoView::Refill);
  connect(&projectSignals, &ProjectSignals::contentReplaced, this, &ListMemoView::Refill);
}

void ListMemoView::SetUp(QListView* list, CoreListModel* model, QPlainTextEdit* memo) {
  list_ = list;
  model_ = model;
  memo_ = memo;
  list_->setModel(model_);
  // The project is told first, so ShowSelected reads the new selection; an invalid index means -1.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            SelectRow(current.isValid() ? current.row() : -1);
            ShowSelected();
          });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(list_);
    FillContextMenu(menu);
    // `at` is in viewport coordinates, so it is mapped to the screen before the menu opens there.
    menu.exec(list_->viewport()->mapToGlobal(at));
  });
}

void ListMemoView::SetListFont(const QFont& font) {
  list_->setFont(font);
  memo_->setFont(font);
}

void ListMemoView::FillContextMenu(QMenu& menu) {
  FillOwnItems(menu);
  if (extra_.isEmpty()) return;
  menu.addSeparator();
  menu.addActions(extra_);
}

void ListMemoView::Refill() {
  // While fields are being edited, only the selected row is redrawn, and the list and its
  // selection stay as they are.
  if (editing_) {
    model_->RowChanged(SelectedRow());
    return;
  }
  {
    QSignalBlocker block(list_->selectionModel());
    model_->Reload();
    const int selected = SelectedRow();
    if (selected >= 0)
      list_->setCurrentIndex(model_->index(selected));
    else
      list_->clearSelection();
  }
  Refilled();
  ShowSelected();
}

}  // namespace vb::ui
