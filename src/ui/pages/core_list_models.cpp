/*
 * Answers each view request by asking the subclass for Count and for one row's Text, so rows are
 * read from the core list only as views ask for them. Reload resets the whole model; RowChanged
 * signals a change in one row's display text.
 */
#include "ui/pages/core_list_models.h"

#include "project/links_list.h"
#include "project/synonym_list.h"
#include "ui/platform/qt_text.h"

namespace vb::ui {

int CoreListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows, and no item has children.
  return parent.isValid() ? 0 : Count();
}

QVariant CoreListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  // Edit and display roles get the same text; any other role gets an empty QVariant.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return Text(index.row());
}

void CoreListModel::Reload() {
  beginResetModel();
  endResetModel();
}

void CoreListModel::RowChanged(int row) {
  // Out-of-range rows, including negative ones, are ignored without a signal.
  if (row < 0 || row >= Count()) return;
  const QModelIndex at = index(row);
  Q_EMIT dataChanged(at, at, {Qt::DisplayRole});
}

int SynonymWordsModel::Count() const { return static_cast<int>(list_.Count()); }
QString SynonymWordsModel::Text(int row) const {
  return ToQt(list_.Items()[static_cast<size_t>(row)].Text);
}

int LinkEntriesModel::Count() const { return static_cast<int>(list_.Count()); }
QString LinkEntriesModel::Text(int row) const {
  return ToQt(list_.Entry(static_cast<size_t>(row)));
}

}  // namespace vb::ui
