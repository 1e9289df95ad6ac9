// CompareResultsWindow, "Compare results": the upper list of every compared text
// with its maximum, minimum and average match and the lower list of the
// selected text's matches (shown only for more than two texts), both views
// over models that read the core's TCompareResults; "Save selected" and
// "Save..." (by condition, asking before an existing file is replaced).
// SaveConditionDialog, "Select condition": the condition of "Save...". Both
// start from and keep their place or values in the values the window keeps
// with its settings (DialogSettings). Both lists sort by a click
// on a column header (numbers as numbers). GUI thread only; the
// statistics are borrowed for the life of the window.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "compare/compare_results.h"
#include "config/msg_array.h"
#include "ui/dialogs/dialog_settings.h"

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

namespace vb::ui {
class MatchHistogram;
class UserDialogs;
}  // namespace vb::ui

namespace vb::ui {

// The upper (details = false) or lower list of the results, read on demand.
class CompareRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  CompareRowsModel(const TCompareResults& results, bool details, QObject* parent = nullptr);
  void Reload();
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The value a column sorts by (Qt::UserRole): the row number for the
  // caption, the percentage for a match ("-" below every number).
  static constexpr int kSortRole = Qt::UserRole;
  // Column captions can be replaced (the interface translation does).
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;

 private:
  const TCompareResults& results_;
  bool details_;
  QStringList headers_;
  int rows_ = 0;
};

class SaveConditionDialog : public QDialog {
  Q_OBJECT
 public:
  // Starts from `stored`, which must outlive the dialog.
  SaveConditionDialog(SaveConditionValues& stored, QWidget* owner);
  TSaveCondition Condition() const;
  void SetCondition(const TSaveCondition& condition);
  // Closing, however it closes, keeps the values in `stored`.
  void done(int result) override;

 private:
  SaveConditionValues& stored_;
  QComboBox* comboWhere_;
  QComboBox* comboCond_;
  QDoubleSpinBox* spValue_;
};

class CompareResultsWindow : public QDialog {
  Q_OBJECT
 public:
  // What the window uses beyond the statistics; each must outlive it.
  struct Setup {
    // Where "Save selected" and "Save..." ask (the file, the folder, the
    // condition, whether to replace a file); null: they do nothing.
    UserDialogs* Ask = nullptr;
    // The condition dialog's kept values, and the folder "Save..." starts
    // in, which follows the user's choice (null: none kept).
    SaveConditionValues* Condition = nullptr;
    std::string* Folder = nullptr;
    // The maximum-match setting, drawn over the histogram (-1: none).
    int MaxMatch = -1;
  };
  // Opens at `place` when it is known; `place` must outlive the window.
  CompareResultsWindow(const std::vector<TCompareStat>& stats, const TRowMatchSource& matches,
                       const TMsgArray& messages, CompareWindowPlace& place, Setup setup,
                       QWidget* owner);
  ~CompareResultsWindow() override;
  // Closing keeps the window's place in `place`.
  void done(int result) override;

  const TCompareResults& Results() const { return results_; }
  QTreeView* Upper() const { return lvArticles1_; }
  QTreeView* Lower() const { return lvArticles2_; }
  QPushButton* SaveSelectedButton() const { return btnSaveSel_; }
  // The texts' maximum match as a histogram.
  MatchHistogram* Histogram() const { return histogram_; }
  // Selects a row of the results (in their own order, whatever the sort).
  void SelectRow(int row);
  void SaveSelected();
  void SaveByCondition();
  // What the last "Save..." did.
  const TSaveByConditionResult& LastSave() const { return lastSave_; }

 signals:
  // What "Save..." wrote: how many files and where.
  void saved(const QString& text);
  // A save failed: the file and the reason.
  void saveFailed(const QString& text);

 private:
  void BuildLists();
  QHBoxLayout* BuildButtons();
  void Place();

  TCompareResults results_;
  CompareWindowPlace& place_;
  Setup setup_;
  CompareRowsModel* upperModel_;
  CompareRowsModel* lowerModel_;
  QSortFilterProxyModel* upperSorted_;
  QSortFilterProxyModel* lowerSorted_;
  QTreeView* lvArticles1_;
  QTreeView* lvArticles2_;
  QPushButton* btnSaveSel_;
  MatchHistogram* histogram_;
  TSaveByConditionResult lastSave_;
  static void FitColumns(QTreeView& view);
  // The width that shows every column: the captions alone, or also the
  // texts of the first column (file names), at most most of the screen.
  int NeededWidth(bool captionsOnly) const;
};

}  // namespace vb::ui
