/*
 * Checks a template on a TProcessDataThread and lists what it finds. Check queues a CheckJob
 * holding the text, the synonyms and the current spell checker. The worker's callback analyses the
 * job, spell-checks it when a checker is set, and posts the report to Show with a queued call.
 * Show rebuilds the whole list and emits checkDone. Rows that point into the text carry their line
 * and column in item data, and JumpTo reads them to move the editor's caret.
 */
#include "ui/insight/problems_panel.h"

#include <Qsci/qsciscintilla.h>

#include <QMetaObject>
#include <optional>

#include "threads/thread_process_data.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {
namespace {

// Owns its text and synonyms, so later editing does not reach a queued check. The checker is the
// one set when Check was called.
struct CheckJob {
  std::string text;
  TSynonymSource synonyms;
  std::shared_ptr<TSpellChecker> checker;
};

// More unknown words than anyone reads in a list: the rest are counted.
constexpr size_t kMaxSpellingRows = 5000;

// Only rows made by AddPlace carry these roles, and JumpTo tells such rows by kLineRole.
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;

// A count past the limit is shown as a phrase instead of a number.
QString CountText(const TArticleCount& count) {
  return count.MoreThanLimit ? TranslatedText("more than 10^18") : QString::number(count.Value);
}

}  // namespace

ProblemsPanel::ProblemsPanel(QsciScintilla& editor, QWidget* parent)
    : QDockWidget("Problems", parent),
      editor_(editor),
      worker_(std::make_unique<TProcessDataThread>()) {
  setObjectName("dockProblems");
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
              QDockWidget::DockWidgetClosable);
  list_ = new QListWidget(this);
  list_->setObjectName("lbProblems");
  list_->setProperty("tag", 9999);  // filled with the check's own texts
  // The list can hold thousands of rows, up to kMaxSpellingRows spelling rows alone.
  list_->setUniformItemSizes(true);
  setWidget(list_);
  connect(list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { JumpTo(list_->row(item)); });
  // The result travels back as one value with a queued call; the
  // destructor joins the worker before this object goes.
  worker_->SetOnProcess([this](TProcessDataThread&, std::unique_ptr<TQueueItem>& item) {
    // Queue items of any other type are ignored.
    auto* job = dynamic_cast<TQueueValue<CheckJob>*>(item.get());
    if (!job) return;
    TTemplateReport report = AnalyzeTemplate(job->Value.text, job->Value.synonyms);
    std::optional<TSpellingReport> spelling;
    if (job->Value.checker) {
      TSpellingOptions options;
      options.Suggestions = 0;  // the list names the words; the editor's menu suggests
      spelling = CheckTemplateSpelling(*job->Value.checker, job->Value.text,
                                       job->Value.synonyms.StoreLines, options);
    }
    // The report and spelling are moved into the queued call and reach Show on the GUI thread,
    // with this as the context object.
    QMetaObject::invokeMethod(
        this,
        [this, report = std::move(report), spelling = std::move(spelling)] {
          Show(report, spelling ? &*spelling : nullptr);
        },
        Qt::QueuedConnection);
  });
}

// The worker is stopped before any other member goes.
ProblemsPanel::~ProblemsPanel() { worker_.reset(); }

void ProblemsPanel::Check(std::string text, TSynonymSource synonyms) {
  // With no worker the check is silently dropped.
  if (!worker_) return;
  worker_->Queue().Push(std::make_unique<TQueueValue<CheckJob>>(
      CheckJob{std::move(text), std::move(synonyms), checker_}));
}

void ProblemsPanel::Show(const TTemplateReport& report, const TSpellingReport* spelling) {
  // Indexed like BlocksByKind: 0 is empty pick lists, 5 is shuffles.
  static const char* const kKinds[6] = {"empty pick list", "unchanged", "synonym",
                                        "choice",          "pick list", "shuffle"};
  // Updates are off while rows are added, so the list redraws once, at the end.
  list_->setUpdatesEnabled(false);
  list_->clear();
  QStringList kinds;
  // Kinds are listed in this order and zero counts are skipped. BlocksByKind {0,1,0,4,0,0} gives
  // "(4 choice, 1 unchanged)".
  for (int k : {3, 4, 5, 2, 1, 0})
    if (report.BlocksByKind[static_cast<size_t>(k)] > 0)
      kinds << QString("%1 %2")
                   .arg(report.BlocksByKind[static_cast<size_t>(k)])
                   .arg(TranslatedText(kKinds[k]));
  QString blocks = TranslatedText("Blocks: %1").arg(report.TotalBlocks());
  if (!kinds.isEmpty()) blocks += " (" + kinds.join(", ") + ")";
  list_->addItem(blocks);
  list_->addItem(TranslatedText("Movable blocks: %1").arg(report.MovableBlocks));
  list_->addItem(
      TranslatedText("Sequential: %1 articles").arg(CountText(report.SequentialArticles)));
  list_->addItem(TranslatedText("Parallel: %1 articles").arg(CountText(report.ParallelArticles)));
  list_->addItem(
      TranslatedText("Random: %1 distinct combinations").arg(CountText(report.RandomArticles)));
  // A red summary row with no place, followed by one row per empty pick list that the caret can go
  // to.
  const int64_t emptyLists = report.BlocksByKind[0];
  if (emptyLists > 0) {
    auto* item = new QListWidgetItem(
        TranslatedText("%1 empty pick list(s): they give nothing").arg(emptyLists));
    item->setForeground(QColor(160, 0, 0));
    list_->addItem(item);
  }
  for (const TTextPlace& place : report.EmptyPickLists)
    AddPlace(TranslatedText("Line %1, column %2: an empty pick list gives nothing")
                 .arg(place.Line)
                 .arg(place.Column),
             place);
  if (report.Warnings.empty()) list_->addItem(TranslatedText("No unmatched brackets."));
  for (const TBracketWarning& w : report.Warnings)
    AddPlace(TranslatedText("Line %1, column %2: \"%3\" pairs with nothing")
                 .arg(w.Line)
                 .arg(w.Column)
                 .arg(ToQt(w.Bracket)),
             TTextPlace{w.Line, w.Column});
  if (spelling) {
    if (spelling->Issues.empty()) list_->addItem(TranslatedText("No unknown words."));
    size_t rows = 0;
    for (const TSpellingIssue& issue : spelling->Issues) {
      // Rows are counted before being added, so 5200 issues give 5000 rows and "200 more unknown
      // words". Store-line rows count too.
      if (++rows > kMaxSpellingRows) {
        list_->addItem(TranslatedText("%1 more unknown words")
                           .arg(static_cast<qint64>(spelling->Issues.size() - kMaxSpellingRows)));
        break;
      }
      // A word in the synonyms' store lines has no place in the editor: red, but JumpTo ignores
      // it.
      if (issue.StoreLine > 0) {
        auto* item = new QListWidgetItem(TranslatedText("Synonyms line %1: unknown word \"%2\"")
                                             .arg(issue.StoreLine)
                                             .arg(ToQt(issue.Word)));
        item->setForeground(QColor(160, 0, 0));
        list_->addItem(item);
        continue;
      }
      AddPlace(TranslatedText(issue.TooLong ? "Line %1, column %2: \"%3\" is too long to check"
                                            : "Line %1, column %2: unknown word \"%3\"")
                   .arg(issue.Line)
                   .arg(issue.Column)
                   .arg(ToQt(issue.Word)),
               TTextPlace{static_cast<int32_t>(issue.Line), static_cast<int32_t>(issue.Column)});
    }
  }
  list_->setUpdatesEnabled(true);
  // The list is complete before checkDone is emitted.
  ++checks_;
  Q_EMIT checkDone();
}

void ProblemsPanel::AddPlace(const QString& text, const TTextPlace& place) {
  auto* item = new QListWidgetItem(text);
  item->setData(kLineRole, place.Line);
  item->setData(kColumnRole, place.Column);
  item->setForeground(QColor(160, 0, 0));
  list_->addItem(item);
}

bool ProblemsPanel::JumpTo(int row) {
  QListWidgetItem* item = list_->item(row);
  if (!item || !item->data(kLineRole).isValid()) return false;
  const long line = item->data(kLineRole).toInt() - 1;
  const long column = item->data(kColumnRole).toInt() - 1;
  if (line < 0 || line >= editor_.lines()) return false;
  const long start = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
  const long pos = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start, column);
  editor_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, column > 0 && pos == 0 ? start : pos);
  editor_.setFocus();
  return true;
}

}  // namespace vb::ui
