#include "ui/editor/bracket_worker.h"

#include "text/cp1251.h"

#include <Qsci/qsciscintilla.h>

#include <QMetaObject>
#include <string>

#include "threads/thread_process_data.h"
#include "ui/editor/scintilla_text.h"
#include "ui/platform/qt_text.h"

namespace vb::ui {

namespace {

// Indicators: background boxes under the text and text colours, one per
// colour index.
constexpr int kBackIndicator[2] = {8, 9};
constexpr int kForeIndicator[2] = {10, 11};

struct Snapshot {
  std::shared_ptr<const std::string> utf8;  // the editor's bytes; made Windows-1251 there
  int column = 1;                           // 1-based characters
  int line = 1;
};

long ToBgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

BracketWorker::BracketWorker(QsciScintilla& editor, QObject* parent)
    : QObject(parent),
      editor_(editor),
      copy_(new ChunkedCopy(this)),
      worker_(std::make_unique<TProcessDataThread>()) {
  fore_[0] = fore_[1] = editor.palette().color(QPalette::Text);
  back_[0] = QColor(255, 255, 0);
  back_[1] = QColor(255, 0, 0);
  timer_.setSingleShot(true);
  timer_.setInterval(300);
  connect(&timer_, &QTimer::timeout, this, &BracketWorker::QueueJob);
  connect(copy_, &ChunkedCopy::copied, this, &BracketWorker::Copied);
  connect(&editor_, &QsciScintilla::textChanged, copy_, &ChunkedCopy::Abandon);
  for (int i = 0; i < 2; ++i) {
    editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kBackIndicator[i],
                          QsciScintillaBase::INDIC_STRAIGHTBOX);
    editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kBackIndicator[i], 255L);
    editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, kBackIndicator[i], 255L);
    editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kBackIndicator[i], 1L);
    editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kForeIndicator[i],
                          QsciScintillaBase::INDIC_TEXTFORE);
    SetColors(i, fore_[i], back_[i]);
  }
  // The job runs in the worker thread on the snapshot it carries; the
  // result travels back as one value with a queued call.
  // The destructor joins the worker before this object goes, and Qt drops
  // calls queued for a deleted object.
  worker_->SetOnProcess([this](TProcessDataThread&, std::unique_ptr<TQueueItem>& item) {
    auto* job = dynamic_cast<TQueueValue<Snapshot>*>(item.get());
    if (!job) return;
    const std::string text = Utf8ToCp1251(*job->Value.utf8);
    const TBracketMarks marks = MatchBrackets(text, job->Value.column, job->Value.line);
    QMetaObject::invokeMethod(
        this, [this, marks] { Receive(marks); }, Qt::QueuedConnection);
  });
}

BracketWorker::~BracketWorker() { Stop(); }

void BracketWorker::Stop() {
  timer_.stop();
  copy_->Abandon();
  if (worker_) {
    worker_.reset();  // stops and joins; what is left in the queue is released
  }
}

void BracketWorker::SetColors(int index, const QColor& foreground, const QColor& background) {
  if (index < 0 || index > 1) return;
  fore_[index] = foreground;
  back_[index] = background;
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kBackIndicator[index],
                        ToBgr(background));
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kForeIndicator[index],
                        ToBgr(foreground));
  Paint();
}

void BracketWorker::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) timer_.stop();
  Paint();
}

void BracketWorker::CaretMoved() {
  timer_.stop();
  copy_->Abandon();
  if (enabled_) timer_.start();
}

void BracketWorker::QueueJob() {
  timer_.stop();
  if (!worker_) return;
  // The caret now; the text is copied a few megabytes per turn of the event
  // loop (a big template would hold the window up), and the worker makes it
  // Windows-1251. A caret move or an edit meanwhile drops the copy.
  const long pos = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const long line = editor_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
  const long lineStart = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
  caretLine_ = static_cast<int>(line) + 1;
  caretColumn_ = static_cast<int>(editor_.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS,
                                                        lineStart, pos)) +
                 1;
  copy_->Start(CopySource(editor_));
}

void BracketWorker::Copied(std::shared_ptr<std::string> utf8) {
  if (!worker_) return;
  Snapshot snap;
  snap.utf8 = std::move(utf8);
  snap.line = caretLine_;
  snap.column = caretColumn_;
  worker_->Queue().Push(std::make_unique<TQueueValue<Snapshot>>(std::move(snap)));
}

void BracketWorker::Receive(const TBracketMarks& marks) {
  marks_ = marks;
  ++results_;
  Paint();
  Q_EMIT marksChanged();
}

void BracketWorker::Paint() {
  const long length = editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  for (int indicator :
       {kBackIndicator[0], kBackIndicator[1], kForeIndicator[0], kForeIndicator[1]}) {
    editor_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, length);
  }
  if (!enabled_) return;
  for (const TBracketMark* mark : {&marks_.open, &marks_.close}) {
    if (mark->Empty()) continue;
    // The record's line and column (characters) back to the editor's bytes;
    // a text edited since the snapshot only shifts the mark, as before.
    const long lines = editor_.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    if (mark->line > lines) continue;
    const long lineStart = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                 static_cast<long>(mark->line - 1));
    const long from = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, lineStart,
                                            static_cast<long>(mark->column - 1));
    const long to = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, from,
                                          static_cast<long>(mark->length));
    if (to <= from) continue;
    const int c = mark->colorIndex == 1 ? 1 : 0;
    for (int indicator : {kBackIndicator[c], kForeIndicator[c]}) {
      editor_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
      editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, from, to - from);
    }
  }
}

}  // namespace vb::ui
