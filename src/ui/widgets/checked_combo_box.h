// CheckedComboBox: a drop-down list of check boxes over a checkable
// QStandardItemModel, showing and changing one of the core's checked lists
// (TCheckedList, not owned). Checking an item goes through the list, which
// keeps the stored "[0][3]" text in its hint. GUI thread only.
#pragma once

#include <QComboBox>
#include <QStandardItemModel>

#include "generation/clone_options.h"

namespace vb::ui {

class CheckedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CheckedComboBox(QWidget* parent = nullptr);

  // The list shown and changed; it must outlive the widget (or be replaced).
  void SetList(TCheckedList* list);
  // Shows the list's checked states again (after LoadCheckedItems).
  void ShowList();
  bool ItemChecked(int index) const;
  // As a click on the item does.
  void SetItemChecked(int index, bool checked);
  // The stored form of the checked set ("[0][3]").
  QString Hint() const;
  // What the closed box shows: the checked captions, comma-separated.
  QString DisplayText() const;
  void showPopup() override;

 signals:
  void CheckedChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ItemChanged(QStandardItem* item);

  QStandardItemModel* model_;
  TCheckedList* list_ = nullptr;
  bool showing_ = false;
  int pressedRow_ = -1;  // the item a press in the open list landed on
};

}  // namespace vb::ui
