// Item models over the project's synonym word list and links list: rows
// are read from the core list when a view asks for them, so a list of
// 50,000 words is never copied. A view calls Reload after the list
// changed in length or order, RowChanged after one entry changed in
// place. The list must outlive the model. GUI thread only.
#pragma once

#include <QAbstractListModel>

namespace vb {
class TSynonymList;
class TLinksList;
}  // namespace vb

namespace vb::ui {

class CoreListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  void Reload();
  void RowChanged(int row);

 protected:
  virtual int Count() const = 0;
  virtual QString Text(int row) const = 0;
};

// The words of the synonym store.
class SynonymWordsModel : public CoreListModel {
 public:
  SynonymWordsModel(const TSynonymList& list, QObject* parent)
      : CoreListModel(parent), list_(list) {}

 protected:
  int Count() const override;
  QString Text(int row) const override;

 private:
  const TSynonymList& list_;
};

// The links list's rows, each an address with its anchors.
class LinkEntriesModel : public CoreListModel {
 public:
  LinkEntriesModel(const TLinksList& list, QObject* parent) : CoreListModel(parent), list_(list) {}

 protected:
  int Count() const override;
  QString Text(int row) const override;

 private:
  const TLinksList& list_;
};

}  // namespace vb::ui
