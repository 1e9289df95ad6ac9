/*
 * Makes one article from the template on a background job and shows it with its chosen words
 * underlined and its figures. Refresh takes a snapshot through prepare_. When the snapshot carries
 * the editor's text, ChunkedCopy copies it first, and its copied signal hands the snapshot, parked
 * in waiting_, on to Make. Make parses, draws with seed draw_, counts and shingles the article on
 * the worker, and Receive puts the result in place on the GUI thread. A request made while the
 * worker runs cancels it and sets pending_, so the finished handler runs Refresh once more;
 * generation_ keeps articles of a replaced project from being shown.
 */
#include "ui/insight/preview_dock.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/synonym_source.h"
#include "engine/template_parser.h"
#include "insight/template_source_map.h"
#include "similarity/shingles.h"
#include "text/cp1251.h"
#include "text/random.h"
#include "text/strings.h"
#include "ui/platform/background_job.h"
#include "ui/platform/number_text.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

// Everything the worker makes for one article, handed from the job's lambda to Receive through a
// shared pointer.
struct PreviewDock::Result {
  TArticlePreview Preview;                       // the part shown
  QString Html;                                  // of that part
  size_t Characters = 0, NoSpaces = 0;           // of the whole article
  bool Cut = false;                              // only the first part is shown
  std::shared_ptr<const TShingleList> Shingles;  // of the whole article
  int Match = -1;  // with the previous preview; -1: none to compare with
  std::string Problem;
};

PreviewDock::PreviewDock(Prepare prepare, QWidget* parent)
    : QDockWidget("Preview", parent),
      prepare_(std::move(prepare)),
      job_(new BackgroundJob(this)),
      copy_(new ChunkedCopy(this)) {
  setObjectName("dockPreview");
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
              QDockWidget::DockWidgetClosable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  figures_ = new QLabel(body);
  figures_->setObjectName("lblPreviewFigures");
  // Long figures or a message wrap: the dock keeps the width it was given.
  figures_->setWordWrap(true);
  // An ignored horizontal size hint keeps a long line of figures from widening the dock.
  figures_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  top->addWidget(figures_, 1);
  another_ = new QAction("Another article", this);
  another_->setObjectName("mPreviewAnother");
  another_->setShortcut(QKeySequence(Qt::Key_F9));
  // F9 works anywhere in the dock's window, not only while the dock has focus.
  another_->setShortcutContext(Qt::WindowShortcut);
  connect(another_, &QAction::triggered, this, [this] { Refresh(true); });
  anotherButton_ = new QToolButton(body);
  anotherButton_->setObjectName("btnPreviewAnother");
  anotherButton_->setDefaultAction(another_);
  top->addWidget(anotherButton_);
  layout->addLayout(top);
  text_ = new QTextBrowser(body);
  text_->setObjectName("edtPreview");
  layout->addWidget(text_, 1);
  setWidget(body);
  // Each TemplateEdited restarts this timer, so a burst of typing gives one Refresh(false) 300 ms
  // after the last edit.
  timer_.setSingleShot(true);
  timer_.setInterval(300);
  connect(&timer_, &QTimer::timeout, this, [this] { Refresh(false); });
  connect(copy_, &ChunkedCopy::copied, this, [this](std::shared_ptr<std::string> text) {
    // Clearing waiting_ before Make means a copied signal that arrives after ArticleChanged or
    // Refresh abandoned the copy finds nothing and is ignored.
    if (std::shared_ptr<Snapshot> snapshot = std::exchange(waiting_, nullptr)) {
      snapshot->ArticleUtf8 = std::move(text);
      Make(snapshot);
    }
  });
  // Runs the request deferred while the worker was busy. pendingAnother_ says whether any of the
  // deferred requests asked for the next draw, so an F9 pressed during a run is not lost.
  connect(job_, &BackgroundJob::finished, this, [this](bool) {
    if (pending_) {
      pending_ = false;
      Refresh(std::exchange(pendingAnother_, false));
    }
  });
}

PreviewDock::~PreviewDock() = default;

void PreviewDock::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  // Only the first showing makes an article. If nothing has been received yet, because the run was
  // cancelled or failed, the next showing tries again.
  if (made_ == 0) Refresh(false);
}

void PreviewDock::ProjectReplaced() {
  // Raising generation_ makes the finished handlers that Make already connected drop their
  // results. draw_ goes back to the first draw, and previous_ is cleared, so the new project's
  // first article shows no match.
  ++generation_;
  timer_.stop();
  copy_->Abandon();
  waiting_.reset();
  pending_ = pendingAnother_ = false;
  draw_ = 1;
  previous_.reset();
  shown_ = TArticlePreview();
  text_->clear();
  figures_->clear();
  made_ = 0;
  if (isVisible()) Refresh(false);
}

void PreviewDock::TemplateEdited() {
  // A hidden dock ignores edits.
  if (isVisible()) timer_.start();
}

void PreviewDock::ArticleChanged() {
  // Only a copy under way is affected, since the text it carries is now stale. It is dropped and
  // the request is made again through the timer. With no copy under way nothing happens here.
  if (!copy_->Copying()) return;
  copy_->Abandon();
  waiting_.reset();
  if (isVisible()) timer_.start();
}

void PreviewDock::Refresh(bool another) {
  timer_.stop();
  if (copy_->Copying()) {  // taken for an older request: taken again
    copy_->Abandon();
    waiting_.reset();
  }
  if (job_->Running()) {
    // The article under way is of an older text or draw: it is dropped and
    // the newer one made once the worker has stopped.
    pending_ = true;
    // OR-ing keeps a requested next draw even when a plain refresh follows before the worker
    // stops. draw_ is raised only when the deferred Refresh runs, so three F9 presses during one
    // run advance the seed by one.
    pendingAnother_ = pendingAnother_ || another;
    job_->Cancel();
    return;
  }
  auto snapshot = std::make_shared<Snapshot>();
  // prepare_ may throw. Its message replaces the figures, and the article already shown stays.
  try {
    *snapshot = prepare_();
  } catch (const std::exception& e) {
    figures_->setText(ToQt(e.what()));
    return;
  }
  // This return comes before draw_ is raised, so an F9 that makes nothing does not advance the
  // seed.
  if (!snapshot->Run) return;
  // A plain refresh keeps the seed and draws the same choices over the edited template.
  if (another) ++draw_;
  if (snapshot->Article) {
    // The source is moved out and the optional emptied, so that the snapshot reaching the worker
    // holds only ArticleUtf8. waiting_ keeps the snapshot until copied fires.
    const ChunkedCopy::Source source = std::move(*snapshot->Article);
    snapshot->Article.reset();
    waiting_ = snapshot;
    copy_->Start(source);
    return;
  }
  Make(snapshot);
}

void PreviewDock::Make(const std::shared_ptr<Snapshot>& snapshot) {
  auto made = std::make_shared<Result>();
  // The seed and previous_ are captured by value: a later F9 or Receive does not touch this run.
  const uint32_t seed = draw_;
  // A big template takes seconds a step: a newer request or closing the
  // window stops the work between them.
  job_->Start([snapshot, made, seed, previous = previous_](TProgressSink& sink) {
    // Copied text is converted by Utf8ToCp1251 and its lines are joined with CRLF before parsing.
    // The UTF-8 copy is then released.
    if (snapshot->ArticleUtf8) {
      snapshot->Run->Request.TemplateText =
          JoinLinesCrLf(SplitLines(Utf8ToCp1251(*snapshot->ArticleUtf8)));
      snapshot->ArticleUtf8.reset();
    }
    const TMultiplyRequest& run = snapshot->Run->Request;
    static const TSynonymSource noSynonyms;
    const TSynonymSource& synonyms = run.Synonyms ? *run.Synonyms : noSynonyms;
    TArticlePreview whole;
    {
      TParsedTemplate parse = ParseTemplateCopy(run.TemplateText, synonyms);
      if (sink.Cancelled()) return;
      const TTemplateSourceMap map(run.TemplateText, parse);
      if (sink.Cancelled()) return;
      TLocalRandom random(seed);
      whole = PreviewArticle(parse, map, run.Options.Cleanup, random);
    }
    if (sink.Cancelled()) return;
    // Characters counts the bytes of whole.Text. NoSpaces leaves out spaces, tabs, CR, LF and byte
    // 0xA0, so "a b\r\n" gives 5 and 2.
    made->Characters = whole.Text.size();
    for (char c : whole.Text)
      if (c != ' ' && c != '\r' && c != '\n' && c != '\t' && c != '\xA0') ++made->NoSpaces;
    const TLanguageWordLists none;
    const TLanguageWordLists& lists = run.Languages ? *run.Languages : none;
    auto shingles = std::make_shared<TShingleList>(
        BuildShingles(lists, whole.Text, run.Options.ShingleLength, run.Options.PseudoLemma));
    if (sink.Cancelled()) return;
    // The match compares whole articles, not the shown parts. The first article after a reset has
    // no previous one and keeps -1.
    if (previous) made->Match = ShingleMatchPercent(*previous, *shingles);
    made->Shingles = std::move(shingles);
    // An article of 20000 bytes is Cut and shows its first 16384. The HTML is built here too, so
    // the GUI thread only sets it.
    made->Cut = whole.Text.size() > kShownBytes;
    made->Preview = made->Cut ? FirstPart(whole, kShownBytes) : std::move(whole);
    made->Html = ArticleHtml(made->Preview);
  });
  // A one-shot connection per run. It shows the article only if the run was not cancelled,
  // finished without error and belongs to the current project.
  connect(
      job_, &BackgroundJob::finished, this,
      [this, made, generation = generation_](bool cancelled) {
        // An article of the project shown before, or one left unfinished
        // for a newer request, is not shown.
        if (!cancelled && generation == generation_ && job_->Error().isEmpty()) Receive(made);
      },
      Qt::SingleShotConnection);
}

// Walks the spans in order and escapes the text before, inside and after each one, underlining
// chosen spans. A CRLF or a lone LF becomes <br>. Spans are clamped to the text's end, so text "ab
// cd" with chosen spans {0,2} and {3,2} gives "<u>ab</u> <u>cd</u>".
QString PreviewDock::ArticleHtml(const TArticlePreview& preview) {
  QString html;
  const std::string& text = preview.Text;
  auto piece = [&](size_t from, size_t to, bool chosen) {
    if (to <= from) return;
    QString part = ToQt(std::string_view(text).substr(from, to - from)).toHtmlEscaped();
    part.replace("\r\n", "<br>").replace('\n', "<br>");
    html += chosen ? "<u>" + part + "</u>" : part;
  };
  size_t at = 0;
  for (const TPreviewSpan& s : preview.Spans) {
    const size_t from = std::min<size_t>(s.Start, text.size());
    const size_t to = std::min<size_t>(from + s.Length, text.size());
    // A span starting inside an earlier one is skipped whole, so marks never nest and no text is
    // written twice.
    if (from < at) continue;
    piece(at, from, false);
    piece(from, to, s.Chosen);
    at = to;
  }
  piece(at, text.size(), false);
  return html;
}

// Expects spans in Start order: the loop stops at the first span at or past the cut. With bytes
// 10, a span {8,5} is kept as {8,2}.
TArticlePreview PreviewDock::FirstPart(const TArticlePreview& preview, size_t bytes) {
  TArticlePreview part;
  part.Text = preview.Text.substr(0, bytes);
  for (TPreviewSpan s : preview.Spans) {
    if (s.Start >= part.Text.size()) break;
    s.Length = static_cast<uint32_t>(std::min<size_t>(s.Length, part.Text.size() - s.Start));
    part.Spans.push_back(s);
  }
  return part;
}

// previous_ becomes the comparison base for the next article. The scroll position is restored
// after setHtml, so a redraw after an edit does not jump to the top. The HTML is cleared to free
// its memory.
void PreviewDock::Receive(const std::shared_ptr<Result>& made) {
  previous_ = std::move(made->Shingles);
  shown_ = std::move(made->Preview);
  const int scroll = text_->verticalScrollBar() ? text_->verticalScrollBar()->value() : 0;
  text_->setHtml(made->Html);
  made->Html.clear();
  if (text_->verticalScrollBar()) text_->verticalScrollBar()->setValue(scroll);
  QString figures = TranslatedText("Characters: %1, without spaces: %2")
                        .arg(CountText(static_cast<int64_t>(made->Characters)),
                             CountText(static_cast<int64_t>(made->NoSpaces)));
  // kShownBytes / 1024 gives 16.
  if (made->Cut)
    figures += "; " + TranslatedText("showing the first %1 KB").arg(kShownBytes / 1024);
  if (made->Match >= 0)
    figures += "; " + TranslatedText("match with the previous: %1").arg(PercentText(made->Match));
  figures_->setText(figures);
  ++made_;
}

}  // namespace vb::ui
