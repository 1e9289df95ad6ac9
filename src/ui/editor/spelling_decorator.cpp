/*
 * Underlines the words the spell checker does not know in a QScintilla editor, using indicator
 * kIndicator drawn as a squiggle under the text. Text changes and scrolls restart a single-shot
 * timer. When it fires, CheckShown converts the shown lines and a margin around them to
 * Windows-1251 and hands them to a TSpellingWorker, whose callback posts each result back to this
 * object as a queued call to Receive. A generation counter is bumped on every text change, checker
 * change, enable switch and dictionary edit; with the base of the last piece sent, it lets Receive
 * drop stale results. FillMenu builds the context-menu items for an underlined word, and Replace
 * applies a chosen suggestion.
 */
#include "ui/editor/spelling_decorator.h"

#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <QMetaObject>
#include <algorithm>

#include "text/cp1251.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

namespace {

// Clear and Receive set and clear only this indicator number, so it must stay apart from the
// others named here.
constexpr int kIndicator = 20;            // the bracket marks use 8 to 11, the uniqueness map 12
constexpr int kPauseMs = 250;             // after the last keystroke or scroll
constexpr long kLinesAround = 20;         // checked beyond those shown
// Applies only when a range is more than four times this long. Such a range is then cut to this
// many characters from its start; for example, 900,000 bytes is over 800,000 and is cut after
// 200,000 characters.
constexpr long kMaxPieceChars = 200'000;  // a single enormous line is checked in part
// The most suggestions asked of the checker for one menu.
constexpr size_t kMenuSuggestions = 6;

}  // namespace

SpellingDecorator::SpellingDecorator(QsciScintilla& editor, QObject* parent)
    : QObject(parent), editor_(editor) {
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kIndicator,
                        QsciScintillaBase::INDIC_SQUIGGLE);
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kIndicator, 0x0000D0L);
  // Draws the squiggle under the text rather than over it.
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kIndicator, 1L);
  timer_.setSingleShot(true);
  timer_.setInterval(kPauseMs);
  connect(&timer_, &QTimer::timeout, this, &SpellingDecorator::CheckShown);
  connect(&editor_, &QsciScintilla::textChanged, this, &SpellingDecorator::TextChanged);
  // Only scrolls restart the timer; caret moves and other UI updates do not cause a check.
  connect(&editor_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
    if (updated & (QsciScintillaBase::SC_UPDATE_V_SCROLL | QsciScintillaBase::SC_UPDATE_H_SCROLL))
      if (enabled_ && checker_) timer_.start();
  });
  // Results come back as queued calls; the destructor joins the worker
  // before this object goes, and Qt drops calls queued for a deleted one.
  worker_ = std::make_unique<TSpellingWorker>(nullptr, [this](TSpellingResult result) {
    // The result is moved into the queued lambda, so Receive runs later from this object's event
    // loop, with its own copy.
    QMetaObject::invokeMethod(
        this, [this, result = std::move(result)] { Receive(result); }, Qt::QueuedConnection);
  });
}

// Resetting here joins the worker while every member its callback could reach is still alive.
SpellingDecorator::~SpellingDecorator() { worker_.reset(); }

void SpellingDecorator::SetChecker(std::shared_ptr<TSpellChecker> checker) {
  checker_ = std::move(checker);
  worker_->SetChecker(checker_);
  // Any result computed with the old checker now fails the generation test in Receive.
  ++generation_;
  Clear(0, editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  if (enabled_ && checker_) timer_.start();
}

void SpellingDecorator::SetEnabled(bool on) {
  // Setting the same value does not bump the generation or touch the timer.
  if (on == enabled_) return;
  enabled_ = on;
  ++generation_;
  if (!on) {
    timer_.stop();
    Clear(0, editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  } else if (checker_) {
    timer_.start();
  }
}

void SpellingDecorator::TextChanged() {
  // Each change makes in-flight results stale, and restarting the timer delays the check until the
  // pause after the last keystroke.
  ++generation_;
  if (enabled_ && checker_) timer_.start();
}

void SpellingDecorator::CheckShown() {
  // Stopping the timer matters for direct calls (tests, menu actions), so a pending timeout does
  // not send the same piece again.
  timer_.stop();
  if (!enabled_ || !checker_) return;
  auto send = [this](unsigned int message, long a = 0, long b = 0) {
    return editor_.SendScintilla(message, static_cast<unsigned long>(a), b);
  };
  const long lines = send(QsciScintillaBase::SCI_GETLINECOUNT);
  const long firstVisible = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  const long onScreen = std::max(1L, send(QsciScintillaBase::SCI_LINESONSCREEN));
  const long first =
      std::max(0L, send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstVisible) - kLinesAround);
  const long last =
      std::min(lines - 1, send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstVisible + onScreen) +
                              kLinesAround);
  const long start = send(QsciScintillaBase::SCI_POSITIONFROMLINE, first);
  // The end excludes the last line's line end.
  long end = send(QsciScintillaBase::SCI_GETLINEENDPOSITION, last);
  if (end - start > 4 * kMaxPieceChars) {
    // SCI_POSITIONRELATIVE counts characters, so the cut lands on a character boundary; if it
    // cannot move, the result is not past start and the full range is kept.
    const long cut = send(QsciScintillaBase::SCI_POSITIONRELATIVE, start, kMaxPieceChars);
    if (cut > start) end = cut;
  }
  if (end < start) end = start;
  // The pointer points into the editor's buffer and is used at once, before any edit can move it.
  const auto* bytes = reinterpret_cast<const char*>(
      send(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
  TSpellingPiece piece;
  piece.Generation = generation_;
  piece.Base = static_cast<size_t>(start);
  // One Windows-1251 byte per character: the worker's offsets count
  // characters, which the editor turns back into its own positions.
  piece.Text = Utf8ToCp1251(std::string_view(bytes, static_cast<size_t>(end - start)));
  // Receive clears the underline over this whole range, and it matches results to the piece by its
  // base.
  pieceBase_ = start;
  pieceEnd_ = end;
  worker_->Request(std::move(piece));
}

void SpellingDecorator::Receive(const TSpellingResult& result) {
  // Dropped when the text changed meanwhile, or a newer piece was sent.
  const long start = static_cast<long>(result.Base);
  if (result.Generation != generation_ || start != pieceBase_ || !enabled_) return;
  // Old underlines in the piece go first; the words still unknown are then filled again.
  Clear(start, pieceEnd_);
  editor_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
  // Word offsets count characters from the piece start. The loop moves relative to the previous
  // word's start, so each call covers only the gap: words at 3 and 10 move 3 from start, then 7.
  // The gaps assume the words come in ascending order of Start.
  long position = start;
  size_t at = 0;
  for (const TTextWord& word : result.Unknown) {
    position = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, position,
                                     static_cast<long>(word.Start - at));
    const long to = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, position,
                                          static_cast<long>(word.Length));
    // A zero-length word, or a move that fails past the document's end, ends the loop.
    if (to <= position) break;
    editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, position, to - position);
    at = word.Start;
  }
  ++results_;
  Q_EMIT checked();
}

void SpellingDecorator::Clear(long start, long end) {
  // An empty or reversed range is ignored.
  if (end <= start) return;
  editor_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicator);
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, start, end - start);
}

bool SpellingDecorator::UnknownWordAt(long position, long& start, long& end) const {
  // A nonzero indicator value means the byte at position is underlined; start and end are then the
  // bounds of the underlined run around it.
  if (position < 0 ||
      !editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kIndicator, position))
    return false;
  start = editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORSTART, kIndicator, position);
  end = editor_.SendScintilla(QsciScintillaBase::SCI_INDICATOREND, kIndicator, position);
  return end > start;
}

void SpellingDecorator::Replace(long start, long end, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The target replacement is wrapped in one undo action, and its length is passed explicitly, so
  // the text need not end with a null byte.
  editor_.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  editor_.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
  editor_.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<long>(utf8.size()),
                        utf8.constData());
  editor_.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  // The caret goes just after the inserted text.
  editor_.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, start + static_cast<long>(utf8.size()));
}

bool SpellingDecorator::FillMenu(QMenu& menu, long position) {
  long start = 0, end = 0;
  if (!enabled_ || !checker_ || !UnknownWordAt(position, start, end)) return false;
  const auto* bytes = reinterpret_cast<const char*>(
      editor_.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, end - start));
  // The word is converted to the same encoding as the pieces sent to the worker before it reaches
  // the checker.
  const std::string word = Utf8ToCp1251(std::string_view(bytes, static_cast<size_t>(end - start)));
  // Inserting before the menu's first action puts the spelling items at its top; on an empty menu,
  // before is null and they are appended.
  QAction* before = menu.actions().isEmpty() ? nullptr : menu.actions().front();
  auto add = [&](QAction* action) { menu.insertAction(before, action); };
  const std::vector<std::string> suggestions = checker_->Suggest(word, kMenuSuggestions);
  for (const std::string& suggestion : suggestions) {
    auto* action = new QAction(ToQt(suggestion), &menu);
    action->setObjectName("mSpellSuggestion");
    MarkUntranslated(action);
    QFont font = action->font();
    font.setBold(true);
    action->setFont(font);
    const QString text = ToQt(suggestion);
    // The byte range is captured when the menu is built, and the replacement uses it as it stands.
    connect(action, &QAction::triggered, this,
            [this, start, end, text] { Replace(start, end, text); });
    add(action);
  }
  if (suggestions.empty()) {
    auto* none = new QAction(TranslatedText("(no suggestions)"), &menu);
    none->setEnabled(false);
    add(none);
  }
  auto* learn = new QAction(TranslatedText("Add to dictionary"), &menu);
  learn->setObjectName("mSpellAdd");
  // A failure to add the word is reported through problem and not thrown out of the slot. The
  // generation bump drops any result computed before the dictionary changed, and the immediate
  // check removes the underline without waiting for the timer.
  connect(learn, &QAction::triggered, this, [this, word] {
    try {
      checker_->AddToPersonal(word);
    } catch (const std::exception& e) {
      Q_EMIT problem(ToQt(e.what()));
    }
    ++generation_;
    CheckShown();
  });
  add(learn);
  auto* ignore = new QAction(TranslatedText("Ignore"), &menu);
  ignore->setObjectName("mSpellIgnore");
  connect(ignore, &QAction::triggered, this, [this, word] {
    checker_->Ignore(word);
    ++generation_;
    CheckShown();
  });
  add(ignore);
  // The separator goes between the spelling items and the items the menu already had.
  menu.insertSeparator(before);
  return true;
}

}  // namespace vb::ui
