/*
 * Shows compare results in two sorted tree views over CompareRowsModel objects that read the
 * window's own TCompareResults, plus a histogram of each compared text's maximum match. Choosing a
 * row in the upper list passes the results' own row number to TCompareResults::Select, reloads the
 * lower model and refreshes "Save selected". Saving asks every question through Setup::Ask and
 * reports outcomes through the saved and saveFailed signals. On close, done writes the window's
 * place and the condition dialog's values back into structs the caller owns.
 */
#include "ui/dialogs/compare_results_window.h"
#include "ui/insight/match_histogram.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "project/project_form.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"
#include "ui/platform/user_dialogs.h"
#include "ui/widgets/decimal_spin_box.h"

namespace vb::ui {

// --- Models ----------------------------------------------------------------------

CompareRowsModel::CompareRowsModel(const TCompareResults& results, bool details, QObject* parent)
    : QAbstractTableModel(parent), results_(results), details_(details) {
  // The number of captions matches columnCount: two for details, four for the upper list.
  headers_ = details_ ? QStringList{"Compared with article", "Match"}
                      : QStringList{"Article number", "Max match", "Min match", "Average match"};
  Reload();
}

void CompareRowsModel::Reload() {
  beginResetModel();
  // The row count is cached, and the model does not watch the results, so Reload must follow any
  // change such as Select.
  rows_ = static_cast<int>(details_ ? results_.Details().size() : results_.Rows().size());
  endResetModel();
}

int CompareRowsModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat table, so a valid parent has no children.
  return parent.isValid() ? 0 : rows_;
}
int CompareRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : (details_ ? 2 : 4);
}

namespace {

// "37%" as 37; "-" (no comparison) below every percentage.
double PercentValue(const std::string& text) {
  try {
    // std::stod reads the leading number and stops at the first other character, so "37%" gives
    // 37. Text with no leading number, such as "-", throws and gives -1, which sorts below 0%.
    return std::stod(text);
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

QVariant CompareRowsModel::data(const QModelIndex& index, int role) const {
  // Only column 0 has a tooltip, and it shows the same text as the cell.
  if (role == Qt::ToolTipRole) {
    // The caption with the whole file name, which the view may shorten.
    if (index.column() != 0) return {};
    role = Qt::DisplayRole;
  }
  // The row check is against the cached count, so an index made before a Reload reads nothing.
  if ((role != Qt::DisplayRole && role != kSortRole) || !index.isValid() || index.row() >= rows_)
    return {};
  const auto row = static_cast<size_t>(index.row());
  if (role == kSortRole) {
    // Sorting column 0 of the upper list by row number keeps the results' own order in ascending
    // sort.
    if (index.column() == 0) {
      // Details: the other text's number; rows: their own order.
      return details_ ? PercentValue(results_.Details()[row].Caption) : static_cast<double>(row);
    }
    if (details_) return PercentValue(results_.Details()[row].Match);
    const TCompareResultRow& r = results_.Rows()[row];
    // Column 1 is the maximum, column 2 the minimum, and column 3 the average.
    return PercentValue(index.column() == 1   ? r.MaxMatch
                        : index.column() == 2 ? r.MinMatch
                                              : r.AverageMatch);
  }
  if (details_) {
    const TCompareDetailRow& d = results_.Details()[row];
    return ToQt(index.column() == 0 ? d.Caption : d.Match);
  }
  const TCompareResultRow& r = results_.Rows()[row];
  switch (index.column()) {
    case 0:
      return ToQt(r.Caption);
    case 1:
      return ToQt(r.MaxMatch);
    case 2:
      return ToQt(r.MinMatch);
    default:
      return ToQt(r.AverageMatch);
  }
}

QVariant CompareRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= headers_.size())
    return {};
  return headers_[section];
}

bool CompareRowsModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
      section < 0 || section >= headers_.size())
    return false;
  // The change is announced so that views repaint the caption.
  headers_[section] = value.toString();
  emit headerDataChanged(orientation, section, section);
  return true;
}

// --- Select condition ---------------------------------------------------------------

SaveConditionDialog::SaveConditionDialog(SaveConditionValues& stored, QWidget* owner)
    : QDialog(owner), stored_(stored) {
  setObjectName("frmSaveCond");
  setWindowTitle("Select condition");
  comboWhere_ = new QComboBox(this);
  comboWhere_->setObjectName("comboWhere");
  comboWhere_->addItems({"Max match", "Min match", "Average match"});
  comboCond_ = new QComboBox(this);
  comboCond_->setObjectName("comboCond");
  // The Condition method stores the combo indexes, so the order of these items is what a stored
  // value means.
  comboCond_->addItems({"<=", ">", "="});
  spValue_ = new DecimalSpinBox(this);
  spValue_->setObjectName("spValue");
  spValue_->setDecimals(5);
  // The range is set before SetCondition, so a value outside it would be clamped by the spin box
  // too.
  spValue_->setRange(kSaveValueMin, kSaveValueMax);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout;
  form->addRow("Where:", comboWhere_);
  form->addRow("Condition:", comboCond_);
  form->addRow("Value:", spValue_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Cancel is both focused and default, so Enter closes without saving.
  buttons->button(QDialogButtonBox::Cancel)->setFocus();
  buttons->button(QDialogButtonBox::Cancel)->setDefault(true);

  // Each stored field that is set overrides the default, and the result is clamped before it is
  // shown.
  TSaveCondition condition;
  if (stored_.Where) condition.Where = *stored_.Where;
  if (stored_.Comparison) condition.Comparison = *stored_.Comparison;
  if (stored_.Value) condition.Value = *stored_.Value;
  ClampSaveCondition(condition);
  SetCondition(condition);
  TranslateNewWindow(this);
  // A fixed size wide enough for the (translated) title and the title
  // bar's buttons, so the title is never cut short.
  const QFont titleFont = QApplication::font("QWorkspaceTitleBar");
  // The title's width plus 160 pixels leaves room for the title bar's buttons. For example, a
  // title 140 pixels wide asks for at least 300.
  const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 160;
  const QSize hint = sizeHint();
  setFixedSize(std::max(hint.width(), titleWidth), hint.height());
}

void SaveConditionDialog::done(int result) {
  const TSaveCondition c = Condition();
  // All three fields are written, so after the first close every stored value is set.
  stored_ = SaveConditionValues{c.Where, c.Comparison, c.Value};
  QDialog::done(result);
}

TSaveCondition SaveConditionDialog::Condition() const {
  // Where and Comparison are the combo indexes, not their texts.
  return TSaveCondition{comboWhere_->currentIndex(), comboCond_->currentIndex(), spValue_->value()};
}

void SaveConditionDialog::SetCondition(const TSaveCondition& c) {
  comboWhere_->setCurrentIndex(c.Where);
  comboCond_->setCurrentIndex(c.Comparison);
  spValue_->setValue(c.Value);
}

// --- Compare results ------------------------------------------------------------------

CompareResultsWindow::CompareResultsWindow(const std::vector<TCompareStat>& stats,
                                           const TRowMatchSource& matches,
                                           const TMsgArray& messages, CompareWindowPlace& place,
                                           Setup setup, QWidget* owner)
    : QDialog(owner), results_(stats, matches, messages), place_(place), setup_(setup) {
  setObjectName("frmCompRes");
  setWindowTitle("Compare results");
  // BuildButtons must run before SelectRow, because the selection handler sets btnSaveSel_.
  BuildLists();
  QHBoxLayout* panBottom = BuildButtons();

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(lvArticles1_);
  split->addWidget(lvArticles2_);
  histogram_ = new MatchHistogram(split);
  {
    std::vector<int> maxima;
    // Only compared texts add their maximum to the histogram.
    for (const TCompareStat& stat : stats)
      if (stat.Compared()) maxima.push_back(stat.Stat().Max);
    histogram_->SetMatches(maxima, setup_.MaxMatch);
  }
  split->addWidget(histogram_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(panBottom);

  // Selecting the first row fills the lower list through the currentRowChanged handler.
  if (upperModel_->rowCount() > 0) SelectRow(0);
  btnSaveSel_->setEnabled(results_.SaveSelectedEnabled());
  TranslateNewWindow(this);
  // Place comes after translation because the column widths are measured from the translated
  // captions.
  Place();
}

// The two lists over sorted views of the results: every text above, the
// selected one's matches below; the upper list's context menu saves.
void CompareResultsWindow::BuildLists() {
  auto makeView = [this](const char* name, QSortFilterProxyModel* model) {
    auto* view = new QTreeView(this);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A long file name loses the middle of its folder, not its own name.
    view->setTextElideMode(Qt::ElideMiddle);
    view->setModel(model);
    // Column 0 takes the spare width; FitColumns sets the other columns.
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setStretchLastSection(false);
    view->header()->setSortIndicator(0, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    return view;
  };
  auto sorted = [this](CompareRowsModel* source) {
    auto* proxy = new QSortFilterProxyModel(this);
    // The proxies sort by kSortRole, so percentages sort as numbers and not as text.
    proxy->setSortRole(CompareRowsModel::kSortRole);
    proxy->setSourceModel(source);
    return proxy;
  };
  upperModel_ = new CompareRowsModel(results_, false, this);
  lowerModel_ = new CompareRowsModel(results_, true, this);
  upperSorted_ = sorted(upperModel_);
  lowerSorted_ = sorted(lowerModel_);
  lvArticles1_ = makeView("lvArticles1", upperSorted_);
  lvArticles2_ = makeView("lvArticles2", lowerSorted_);
  lvArticles2_->setVisible(results_.DetailsVisible());

  auto* mSaveSel = new QAction("Save selected article", this);
  mSaveSel->setObjectName("mSaveSel");
  auto* mSave = new QAction("Save...", this);
  mSave->setObjectName("mSave");
  connect(mSaveSel, &QAction::triggered, this, &CompareResultsWindow::SaveSelected);
  connect(mSave, &QAction::triggered, this, &CompareResultsWindow::SaveByCondition);
  lvArticles1_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is built afresh on each request, and "Save selected" is re-enabled from the current
  // state each time.
  connect(lvArticles1_, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& at) {
    QMenu popupStat(this);
    popupStat.setObjectName("popupStat");
    mSaveSel->setEnabled(results_.SaveSelectedEnabled());
    popupStat.addAction(mSaveSel);
    popupStat.addAction(mSave);
    popupStat.exec(lvArticles1_->viewport()->mapToGlobal(at));
  });
  connect(lvArticles1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The proxy index is mapped back, so Select gets the row in the results' order
            // whatever the sort. With no current row, the selection is cleared.
            const QModelIndex row = upperSorted_->mapToSource(current);
            results_.Select(row.isValid() ? std::optional<size_t>(row.row()) : std::nullopt);
            lowerModel_->Reload();
            btnSaveSel_->setEnabled(results_.SaveSelectedEnabled());
          });
}

QHBoxLayout* CompareResultsWindow::BuildButtons() {
  auto* btnSave = new QPushButton("Save...", this);
  btnSave->setObjectName("btnSave");
  btnSaveSel_ = new QPushButton("Save selected", this);
  btnSaveSel_->setObjectName("btnSaveSel");
  auto* btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  connect(btnSave, &QPushButton::clicked, this, &CompareResultsWindow::SaveByCondition);
  connect(btnSaveSel_, &QPushButton::clicked, this, &CompareResultsWindow::SaveSelected);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  auto* panBottom = new QHBoxLayout;
  panBottom->addStretch();
  panBottom->addWidget(btnSave);
  panBottom->addWidget(btnSaveSel_);
  panBottom->addWidget(btnOK);
  panBottom->addStretch();
  return panBottom;
}

// Wide enough for the captions and the file names (up to most of the
// screen); a place the user chose is kept, but never so narrow that a
// column's caption is cut.
void CompareResultsWindow::Place() {
  FitColumns(*lvArticles1_);
  FitColumns(*lvArticles2_);
  // The first width includes the file names and the height is 460. A saved size replaces both only
  // when each side is over 100, and its width is raised to at least what the captions need.
  const int need = NeededWidth(false);
  resize(need, 460);
  const CompareWindowPlace& p = place_;
  if (p.Width && p.Height && *p.Width > 100 && *p.Height > 100)
    resize(std::max(*p.Width, NeededWidth(true)), *p.Height);
  // The saved position is used even when the saved size is not.
  if (p.Left && p.Top) move(*p.Left, *p.Top);
}

int CompareResultsWindow::NeededWidth(bool captionsOnly) const {
  int need = 0;
  for (const QTreeView* view : {lvArticles1_, lvArticles2_}) {
    if (view->isHidden()) continue;
    const QHeaderView* header = view->header();
    const QAbstractItemModel* model = view->model();
    // The margin is twice the focus frame margin plus 16 pixels of slack around a cell's text.
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16;
    int first = QFontMetrics(header->font())
                    .horizontalAdvance(model->headerData(0, Qt::Horizontal).toString()) +
                margin + header->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    if (!captionsOnly) {
      const QFontMetrics metrics(view->font());
      // At most 200 rows are measured, which keeps the measuring short for long result lists.
      const int rows = std::min(model->rowCount(), 200);
      for (int r = 0; r < rows; ++r)
        first = std::max(first,
                         metrics.horizontalAdvance(model->index(r, 0).data().toString()) + margin);
    }
    // Room for the frame and a vertical scroll bar is added whether or not one shows.
    int width =
        first + 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The other columns' widths come from FitColumns, which Place runs first.
    for (int c = 1; c < model->columnCount(); ++c) width += header->sectionSize(c);
    need = std::max(need, width);
  }
  const QMargins m = layout()->contentsMargins();
  need += m.left() + m.right();
  // The width is capped at nine tenths of the screen (1728 on a 1920-pixel screen), then raised to
  // at least 560.
  if (const QScreen* s = screen()) need = std::min(need, s->availableGeometry().width() * 9 / 10);
  return std::max(need, 560);
}

void CompareResultsWindow::done(int result) {
  // The geometry is saved however the dialog closes.
  place_ = CompareWindowPlace{x(), y(), width(), height()};
  QDialog::done(result);
}

CompareResultsWindow::~CompareResultsWindow() {
  // The views let go of the models before the results they read go.
  hide();
  lvArticles1_->setModel(nullptr);
  lvArticles2_->setModel(nullptr);
}

void CompareResultsWindow::SelectRow(int row) {
  // The row is in the results' own order and is mapped to where the sort puts it.
  lvArticles1_->setCurrentIndex(upperSorted_->mapFromSource(upperModel_->index(row, 0)));
}

// The number columns are as wide as their (translated) captions with the
// sort mark, and never narrower than a percentage.
void CompareResultsWindow::FitColumns(QTreeView& view) {
  QHeaderView* header = view.header();
  const QFontMetrics metrics(header->font());
  const int extra = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                    header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 16;
  QAbstractItemModel* model = view.model();
  for (int c = 1; c < model->columnCount(); ++c) {
    const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // A column is never narrower than "100%" plus the header margins and sort mark.
    header->resizeSection(c, std::max(metrics.horizontalAdvance(caption) + extra,
                                      metrics.horizontalAdvance("100%") + extra));
  }
}

void CompareResultsWindow::SaveSelected() {
  // Without a selection that can be saved, or without Ask, nothing happens.
  if (!results_.SaveSelectedEnabled() || !setup_.Ask) return;
  const std::optional<QString> file =
      setup_.Ask->SaveFile("CompareSaveSelected", QString(), TextFilter(), "txt");
  if (!file) return;
  try {
    results_.SaveSelected(PathFromQt(*file));
  } catch (const std::exception& e) {
    emit saveFailed(ToQt(e.what()));
  }
}

void CompareResultsWindow::SaveByCondition() {
  if (!setup_.Ask) return;
  const std::optional<QString> chosen =
      setup_.Ask->Folder("CompareSaveFolder", setup_.Folder ? PathToQt(*setup_.Folder) : QString());
  if (!chosen) return;
  const std::optional<std::string> folder = PathFromQt(*chosen);
  if (setup_.Folder) *setup_.Folder = *folder;
  SaveConditionValues none;
  // Without kept values, the dialog writes into the local `none`, which is dropped on return.
  SaveConditionDialog dialog(setup_.Condition ? *setup_.Condition : none, this);
  // Cancelling the condition dialog ends the save.
  if (!setup_.Ask->Run("SaveConditionDialog", dialog)) return;
  const std::optional<TSaveCondition> condition = dialog.Condition();
  // replaceAll is shared by every question during this one save; after "Yes to all" no further
  // file is asked about.
  bool replaceAll = false;
  auto ask = [&](const std::string& path) {
    if (replaceAll) return TReplaceAnswer::Replace;
    const int answer = setup_.Ask->Question(
        "ReplaceFile", TranslatedText("%1 exists already. Replace it?").arg(PathToQt(path)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::Cancel,
        QMessageBox::No);
    switch (answer) {
      case QMessageBox::Yes:
        return TReplaceAnswer::Replace;
      case QMessageBox::YesToAll:
        replaceAll = true;
        return TReplaceAnswer::Replace;
      case QMessageBox::No:
        return TReplaceAnswer::Keep;
      default:
        // Cancel or any other answer stops the whole save.
        return TReplaceAnswer::Stop;
    }
  };
  // The outcome is kept for LastSave. The count of written files is reported even when it is zero,
  // and failures are reported separately.
  lastSave_ = results_.SaveByCondition(*folder, *condition, ask);
  emit saved(TranslatedText("%1 file(s) written to %2")
                 .arg(lastSave_.Saved.size())
                 .arg(QDir::toNativeSeparators(PathToQt(*folder))));
  if (lastSave_.Failed > 0)
    emit saveFailed(TranslatedText("%1 text(s) could not be written; the first: %2")
                        .arg(lastSave_.Failed)
                        .arg(ToQt(lastSave_.FirstFailure.Describe())));
}

}  // namespace vb::ui
