/*
 * A combo box whose popup is a list of check boxes mirroring a TCheckedList. SetList builds one
 * checkable item per caption, and ShowList copies the list's states onto the items. A toggle by
 * the user flows back through ItemChanged into the list. The showing_ flag separates the two
 * directions, so filling the model never writes back to the list. The closed box paints the
 * checked captions in place of a current item.
 */
#include "ui/widgets/checked_combo_box.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ui/platform/qt_text.h"

namespace vb::ui {

CheckedComboBox::CheckedComboBox(QWidget* parent)
    : QComboBox(parent), model_(new QStandardItemModel(this)) {
  setModel(model_);
  // Mouse events over the popup's viewport are filtered so that a click toggles an item instead of
  // choosing it and closing the list.
  view()->viewport()->installEventFilter(this);
  connect(model_, &QStandardItemModel::itemChanged, this, &CheckedComboBox::ItemChanged);
}

void CheckedComboBox::SetList(TCheckedList* list) {
  list_ = list;
  showing_ = true;
  // showing_ is already set, so the itemChanged signals caused by clearing and appending rows are
  // ignored.
  model_->clear();
  if (list_) {
    for (const auto& caption : list_->Items()) {
      auto* item = new QStandardItem(ToQt(caption));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      model_->appendRow(item);
    }
  }
  showing_ = false;
  ShowList();
}

void CheckedComboBox::ShowList() {
  if (!list_) return;
  showing_ = true;
  for (int i = 0; i < model_->rowCount(); ++i)
    model_->item(i)->setCheckState(list_->Checked(static_cast<size_t>(i)) ? Qt::Checked
                                                                          : Qt::Unchecked);
  showing_ = false;
  setToolTip(Hint());
  update();
}

bool CheckedComboBox::ItemChecked(int index) const {
  const QStandardItem* item = model_->item(index);
  return item && item->checkState() == Qt::Checked;
}

void CheckedComboBox::SetItemChecked(int index, bool checked) {
  if (QStandardItem* item = model_->item(index))
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QString CheckedComboBox::Hint() const { return list_ ? ToQt(list_->Hint()) : QString(); }

QString CheckedComboBox::DisplayText() const {
  QStringList captions;
  for (int i = 0; i < model_->rowCount(); ++i)
    if (ItemChecked(i)) captions << model_->item(i)->text();
  return captions.join(", ");
}

void CheckedComboBox::ItemChanged(QStandardItem* item) {
  // Ignored while the widget itself sets the states, and while no list is attached.
  if (showing_ || !list_) return;
  list_->SetChecked(static_cast<size_t>(item->row()), item->checkState() == Qt::Checked);
  setToolTip(Hint());
  update();
  emit CheckedChanged();
}

void CheckedComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The current item's text is replaced by the checked captions. For example, items A, B and C
  // with A and C checked paint "A, C", and with none checked the label is empty.
  option.currentText = DisplayText();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CheckedComboBox::showPopup() {
  // Forgets any earlier press, so the release of the click that opened the popup finds no matching
  // row.
  pressedRow_ = -1;
  QComboBox::showPopup();
}

// A click on an item (press and release on the same item, both inside the
// open list) toggles it and keeps the list open. The release of the click
// that opened the list, and any release after a press elsewhere, toggle
// nothing.
bool CheckedComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      pressedRow_ = view()->indexAt(mouse->position().toPoint()).row();
      // Consuming presses, double clicks included, keeps the view from selecting a row and closing
      // the popup.
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = view()->indexAt(mouse->position().toPoint());
      // Only a press and a release on the same valid row toggle it. A release away from any item
      // gives an invalid index and toggles nothing.
      const bool click = index.isValid() && index.row() == pressedRow_;
      pressedRow_ = -1;
      if (QStandardItem* item = click ? model_->itemFromIndex(index) : nullptr)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

}  // namespace vb::ui
