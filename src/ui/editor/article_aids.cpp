/*
 * Gives the article editor its markup, fencing and search commands, all acting on the editor's
 * text and selection. Markup goes around the selection, or around the word at the caret found by
 * WordAtCaret, in the table kMarkup; Repeat replays the last combo choice. MarkUnchangeable finds
 * quoted passages or runs of capitalised words in the text and wraps each in "(((" and ")))". The
 * search commands keep their settings in search_: OpenSearchDialog fills and reads them back, and
 * RunSearch, FindNext and FindPrevious apply them. Matches are found in a copy of the text, so
 * PosOf, CharIndex and PosOfIndex convert between its character indices and the editor's
 * positions.
 */
#include "ui/editor/article_aids.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <algorithm>
#include <vector>

#include "config/msg_array.h"
#include "engine/markup_spans.h"
#include "engine/quoted_passages.h"
#include "engine/text_search.h"
#include "text/regex.h"
#include "text/strings.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/search_dialog.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"
#include "ui/platform/user_dialogs.h"

namespace vb::ui {

namespace {

// The text put before and after the selected text for one markup kind.
struct Markup {
  const char* before;
  const char* after;
};

// Kinds 1..12; 1..9 are also the entries of comboAdd.
const Markup kMarkup[12] = {
    {"", "<br>"},
    {"<a href=\"\">", "</a>"},
    {"<h1>", "</h1>"},
    {"<h2>", "</h2>"},
    {"<h3>", "</h3>"},
    {"<b>", "</b>"},
    {"<strong>", "</strong>"},
    {"<<<", ">>>"},
    {"(((", ")))"},
    {"[", "|]"},
    {"{", "|}"},
    {"", "|"},
};

// Index 0 is a heading; indices 1..9 are kinds 1..9 of kMarkup, because ComboAddChanged passes the
// combo index on as the kind, so the two tables must keep the same order.
const char* const kComboEntries[10] = {"--- Add code ---",
                                       "<br>",
                                       "<a href=\"\">",
                                       "<h1></h1>",
                                       "<h2></h2>",
                                       "<h3></h3>",
                                       "<b></b>",
                                       "<strong></strong>",
                                       "<<< >>> - no links block",
                                       "((( ))) - no change block"};

// Control characters and ASCII punctuation other than the underscore.
bool IsWordBreak(unsigned char c) {
  // Bytes from 0x80 up never break a word, so letters beyond ASCII stay inside a word; digits and
  // letters never break one either.
  if (c < 0x20 || c == 0x7F) return true;
  if (c == '_') return false;
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// Entries are joined by CR LF with none after the last, the form TSearchState keeps its histories
// in.
std::string JoinHistory(const QStringList& list) {
  std::string out;
  for (int i = 0; i < list.size(); ++i) {
    if (i) out += "\r\n";
    out += FromQt(list[i]);
  }
  return out;
}

void FillHistory(QComboBox& box, const std::string& history, const std::string& text) {
  // Empty lines are skipped, so a trailing CR LF or a blank entry adds no empty item.
  for (const std::string& line : SplitLines(history))
    if (!line.empty()) box.addItem(ToQt(line));
  // Set after the items, so the edit shows the last search even when it is not in the list.
  box.setCurrentText(ToQt(text));
}

}  // namespace

ArticleAids::ArticleAids(ArticleEditor& editor, TMsgArray& messages, UserDialogs& ask,
                         QWidget* window)
    : QObject(window), editor_(editor), messages_(messages), window_(window), ask_(ask) {
  comboAdd_ = new QComboBox(window);
  comboAdd_->setObjectName("comboAdd");
  for (const char* entry : kComboEntries) comboAdd_->addItem(entry);
  connect(comboAdd_, &QComboBox::activated, this, &ArticleAids::ComboAddChanged);

  btnRepeat_ = new QAction("Repeat", this);
  btnRepeat_->setObjectName("btnRepeat");
  connect(btnRepeat_, &QAction::triggered, this, &ArticleAids::Repeat);

  struct Add {
    const char* name;
    const char* caption;
    int tag;
    const char* key;
  };
  const Add adds[5] = {{"btnAddBr1", "Add [ ]", 10, "F2"},
                       {"btnAddBr2", "Add ( )", 9, "F4"},
                       {"btnAddBr3", "Add < >", 8, "F5"},
                       {"btnAddBr4", "Add { }", 11, "F6"},
                       {"btnAddBr5", "Add |", 12, "F7"}};
  // The fixed tags are markup kinds: F2 wraps in "[ |]" (kind 10), F4 in "((( )))" (9), F5 in "<<<
  // >>>" (8), F6 in "{ |}" (11) and F7 adds "|" (12).
  for (int i = 0; i < 5; ++i) {
    QAction* a = new QAction(adds[i].caption, this);
    a->setObjectName(adds[i].name);
    a->setProperty("tag", adds[i].tag);
    a->setShortcut(QKeySequence(adds[i].key));
    const int tag = adds[i].tag;
    // The tag is copied into the lambda, so each action keeps its own kind after the loop moves
    // on.
    connect(a, &QAction::triggered, this, [this, tag] { InsertMarkup(tag); });
    btnAddBr_[i] = a;
  }

  const char* marks[3] = {"Mark \"Words In Quotes\" as unchangeable",
                          "Mark 'Words In Quotes' as unchangeable",
                          "Mark clause like Each Word Begins With Capital Letter as unchangeable"};
  // Tag 0 fences double-quoted passages, 1 single-quoted ones, 2 runs of capitalised words, as
  // MarkUnchangeable reads it.
  for (int tag = 0; tag < 3; ++tag) {
    QAction* a = new QAction(marks[tag], this);
    a->setObjectName(QString("btnMark%1").arg(tag + 1));
    a->setProperty("tag", tag);
    connect(a, &QAction::triggered, this, [this, tag] { MarkUnchangeable(tag); });
    btnMark_[tag] = a;
  }

  actFind_ = new QAction("&Find...", this);
  actFind_->setObjectName("actFind");
  actFind_->setShortcut(QKeySequence::Find);
  connect(actFind_, &QAction::triggered, this, [this] { OpenSearchDialog(false); });
  actReplace_ = new QAction("&Replace...", this);
  actReplace_->setObjectName("actReplace");
  actReplace_->setShortcut(QKeySequence("Ctrl+H"));
  connect(actReplace_, &QAction::triggered, this, [this] { OpenSearchDialog(true); });
  mSearchNext_ = new QAction("Find &next", this);
  mSearchNext_->setObjectName("mSearchNext");
  mSearchNext_->setShortcut(QKeySequence("F3"));
  connect(mSearchNext_, &QAction::triggered, this, &ArticleAids::FindNext);
  mSearchPrev_ = new QAction("Find pre&vious", this);
  mSearchPrev_->setObjectName("mSearchPrev");
  mSearchPrev_->setShortcut(QKeySequence("Shift+F3"));
  connect(mSearchPrev_, &QAction::triggered, this, &ArticleAids::FindPrevious);

  // Selection, caret and text changes can each make a word appear or vanish at the caret, so all
  // three refresh the enabled state.
  connect(&editor_, &QsciScintilla::selectionChanged, this, &ArticleAids::UpdateEnabled);
  connect(&editor_, &QsciScintilla::cursorPositionChanged, this, &ArticleAids::UpdateEnabled);
  connect(&editor_, &QsciScintilla::textChanged, this, &ArticleAids::UpdateEnabled);
  // Sets the state once before any editor signal has arrived.
  UpdateEnabled();
}

void ArticleAids::AddToToolbar(QToolBar& bar) {
  bar.addSeparator();
  bar.addWidget(comboAdd_);
  bar.addAction(btnRepeat_);
  // Only the combo, Repeat and the Add items go on the toolbar; the mark and search actions reach
  // the window through Actions.
  for (QAction* a : btnAddBr_) bar.addAction(a);
}

QList<QAction*> ArticleAids::Actions() const {
  // The combo is a widget, not an action, so it is not in this list.
  QList<QAction*> all{btnRepeat_, actFind_, mSearchNext_, mSearchPrev_, actReplace_};
  for (QAction* a : btnAddBr_) all << a;
  for (QAction* a : btnMark_) all << a;
  return all;
}

long ArticleAids::PosOf(int line, int column) const {
  const long start =
      editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<long>(line));
  // SCI_POSITIONRELATIVE moves by characters, so a column counts multi-byte characters as one.
  return editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start,
                               static_cast<long>(column));
}

long ArticleAids::CharIndex(long pos) const {
  // The count runs from the start of the document, so it is the character index of pos in the
  // whole text.
  return editor_.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0L, pos);
}

long ArticleAids::PosOfIndex(long index) const {
  if (index <= 0) return 0;
  const long pos = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0L, index);
  // Scintilla gives 0 when a relative move runs past either end, so an index beyond the end maps
  // to the document length; the index ≤ 0 case is answered above so that this 0 is never taken for
  // the start.
  return pos == 0 ? editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) : pos;
}

ArticleAids::Word ArticleAids::WordAtCaret() const {
  Word w;
  const long pos = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  // The caret's column is measured in characters from its line start, matching the columns of
  // Word.
  w.line = static_cast<int>(editor_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
  const long lineStart =
      editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<long>(w.line));
  const int caret = static_cast<int>(
      editor_.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, lineStart, pos));
  std::string text = FromQt(editor_.text(w.line));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const int length = static_cast<int>(text.size());
  // Both scans start at the caret clamped to the line. Example: in "say hello, world" a caret at
  // column 6 goes left to 4 and right to 9, the word "hello"; a caret between two break characters
  // gives from == to, an empty word.
  int from = std::min(caret, length);
  while (from > 0 && !IsWordBreak(static_cast<unsigned char>(text[static_cast<size_t>(from - 1)])))
    --from;
  int to = std::min(caret, length);
  while (to < length && !IsWordBreak(static_cast<unsigned char>(text[static_cast<size_t>(to)])))
    ++to;
  w.from = from;
  w.to = std::max(from, to);
  return w;
}

void ArticleAids::SelectWordAtCaret() {
  const Word w = WordAtCaret();
  // With no word the selection is left as it is.
  if (w.Empty()) return;
  editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, PosOf(w.line, w.from), PosOf(w.line, w.to));
}

bool ArticleAids::WordOrSelection() const {
  return editor_.hasSelectedText() || !WordAtCaret().Empty();
}

void ArticleAids::UpdateEnabled() {
  const bool on = WordOrSelection();
  // The first four Add items follow the word or selection; the fifth, "Add |", is set only by its
  // construction.
  for (int i = 0; i < 4; ++i) btnAddBr_[i]->setEnabled(on);
  Q_EMIT wordOrSelectionChanged(on);
}

void ArticleAids::InsertMarkup(int kind) {
  if (kind < 1 || kind > 12) return;
  // Kind 1 (<br>) is put at the caret as it is; the other kinds first take the word at the caret.
  // With no word either, the selected text is empty and the bare pair is inserted at the caret.
  if (kind != 1 && !editor_.hasSelectedText()) SelectWordAtCaret();
  const Markup& m = kMarkup[kind - 1];
  const QString selected = editor_.selectedText();
  editor_.replaceSelectedText(QString::fromLatin1(m.before) + selected +
                              QString::fromLatin1(m.after));
  // Kinds 10 and 11 end in "|]" and "|}"; one step left puts the caret between the "|" and the
  // closing bracket, ready to type there.
  if (kind == 10 || kind == 11) editor_.SendScintilla(QsciScintillaBase::SCI_CHARLEFT);
}

void ArticleAids::ComboAddChanged(int index) {
  // Index 0 is the heading entry and inserts nothing.
  if (index <= 0) return;
  repeatKind_ = index;
  InsertMarkup(index);
  // Back to the heading, so choosing the same entry again fires activated once more.
  comboAdd_->setCurrentIndex(0);
  editor_.setFocus();
}

void ArticleAids::Repeat() {
  // Before any combo choice Repeat only selects the word at the caret.
  if (repeatKind_ == 0) {
    if (!editor_.hasSelectedText()) SelectWordAtCaret();
    return;
  }
  InsertMarkup(repeatKind_);
}

void ArticleAids::MarkUnchangeable(int tag) {
  // Tags outside 0..2 do nothing.
  if (tag < 0 || tag > 2) return;
  const std::string text = FromQt(editor_.text());
  std::vector<std::pair<long, long>> found;
  if (tag < 2) {
    // Quotes pair in text order, so a passage fenced already still closes
    // its pair and the words between two quoted passages stay as they are.
    for (const TMarkupSpan& span : QuotedPassages(text, tag == 0 ? '"' : '\''))
      found.emplace_back(static_cast<long>(span.Start), static_cast<long>(span.Length));
  } else {
    // Matches two or more consecutive words that each begin with a letter from the first class,
    // with optional white space between them.
    const TRegex re(
        "(([A-Z\xC0-\xDF][a-z\xE0-\xFF"
        "0-9]+\\s*){2,})",
        kRegexDotAll);
    // A passage inside "(((...)))" is unchangeable already: fencing it again
    // would pair its "(((" with the inner ")))" and leave fences in articles.
    const std::vector<TMarkupSpan> fenced = UnchangedSpans(text);
    auto inFence = [&fenced](size_t from, size_t to) {
      for (const TMarkupSpan& span : fenced)
        if (from < span.End() && span.Start < to) return true;
      return false;
    };
    TRegexMatch m;
    size_t at = 0;
    // Each match starts at or after `at`; a match that would not move `at` forward advances it by
    // one, so the loop always ends.
    while (at <= text.size() && re.Search(text, at, m, true)) {
      if (!inFence(m.Start(), m.End()))
        found.emplace_back(static_cast<long>(m.Start()), static_cast<long>(m.Length()));
      at = m.End() > at ? m.End() : at + 1;
    }
  }
  // Nothing found: no undo step is opened.
  if (found.empty()) return;
  // One undo action, so a single undo removes every fence added here.
  editor_.beginUndoAction();
  // Fences are added from the last passage to the first, because each insertion shifts everything
  // behind it. Example: passages at indices 10 and 40; fencing the one at 10 first would move the
  // other to 46.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    const long from = PosOfIndex(it->first);
    // The end is found by moving the passage length in characters from the start, not by adding it
    // to the position.
    const long to =
        editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, from, it->second);
    editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
    editor_.replaceSelectedText("(((" + editor_.selectedText() + ")))");
  }
  editor_.endUndoAction();
}

void ArticleAids::OpenSearchDialog(bool replace) {
  SearchDialog dialog(replace, window_);
  dialog.SetBackward(search_.FindBackward);
  dialog.CaseSensitive().setChecked(search_.FindMatchCase);
  dialog.FromCursor().setChecked(search_.FindFromCaret);
  dialog.SelectedOnly().setChecked(search_.FindInSelection);
  dialog.WholeWords().setChecked(search_.FindWholeWords);
  FillHistory(dialog.SearchText(), search_.FindHistory, search_.FindText);
  if (replace) FillHistory(*dialog.ReplaceText(), search_.ReplaceHistory, search_.ReplaceWith);
  // The last search is selected, so that typing replaces it.
  dialog.SearchText().setFocus();
  dialog.SearchText().lineEdit()->selectAll();
  // Cancelling leaves search_ and the histories untouched.
  if (!ask_.Run(replace ? "ReplaceDialog" : "FindDialog", dialog)) return;
  // The current texts are pushed first, so the histories read back below include them.
  SearchDialog::PushHistory(dialog.SearchText());
  if (replace) SearchDialog::PushHistory(*dialog.ReplaceText());
  search_.FindBackward = dialog.Backward();
  search_.FindMatchCase = dialog.CaseSensitive().isChecked();
  search_.FindFromCaret = dialog.FromCursor().isChecked();
  search_.FindInSelection = dialog.SelectedOnly().isChecked();
  search_.FindWholeWords = dialog.WholeWords().isChecked();
  search_.FindRegex = dialog.RegularExpression().isChecked();
  search_.FindText = FromQt(dialog.SearchText().currentText());
  search_.FindHistory = JoinHistory(SearchDialog::History(dialog.SearchText()));
  if (replace) {
    search_.ReplaceWith = FromQt(dialog.ReplaceText()->currentText());
    search_.ReplaceHistory = JoinHistory(SearchDialog::History(*dialog.ReplaceText()));
  }
  // The first pass after the dialog starts from the caret only when "from cursor" is ticked; after
  // a search every later pass goes on from the caret.
  search_.ContinueFromCaret = search_.FindFromCaret;
  // An empty search text is stored but not searched.
  if (!search_.FindText.empty()) {
    RunSearch(replace, search_.FindBackward);
    search_.ContinueFromCaret = true;
  }
}

bool ArticleAids::RunSearch(bool replace, bool backward) {
  const std::string text = FromQt(editor_.text());
  // Selection and caret become character indices, the same units as `text` in FindText and
  // ReplaceAllText.
  long selFrom = CharIndex(editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
  long selTo = CharIndex(editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
  const long caret = CharIndex(editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  // "Selected only" needs a selection that is not empty; otherwise the whole text is searched.
  const bool inSelection = search_.FindInSelection && selTo > selFrom;
  size_t from = inSelection ? static_cast<size_t>(selFrom) : 0;
  size_t to = inSelection ? static_cast<size_t>(selTo) : text.size();
  // From the caret: a found text is selected, so the next pass goes on
  // behind it (forward) or in front of it (backward).
  if (search_.ContinueFromCaret && !inSelection) {
    if (backward)
      to = static_cast<size_t>(selTo > selFrom ? selFrom : caret);
    else
      from = static_cast<size_t>(selTo > selFrom ? selTo : caret);
  }
  TTextSearchOptions options;
  options.matchCase = search_.FindMatchCase;
  options.wholeWords = search_.FindWholeWords;
  options.regex = search_.FindRegex;
  options.backward = backward;
  bool found = false;
  try {
    // Replace-all works on the text copy, then puts the whole result back with one target
    // replacement inside one undo action, so one undo restores the text.
    if (replace) {
      size_t count = 0;
      const std::string replaced =
          ReplaceAllText(text, search_.FindText, search_.ReplaceWith, options, from, to, count);
      if (count > 0) {
        found = true;
        editor_.beginUndoAction();
        editor_.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0L,
                              editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        const QByteArray utf8 = ToQt(replaced).toUtf8();
        editor_.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                              static_cast<unsigned long>(utf8.size()), utf8.constData());
        editor_.endUndoAction();
        // Text behind `to` is kept as it was, so the end of the searched range in the new text is
        // `to` moved by the change in length. Example: 100 characters, range [0, 60), three
        // replacements that each drop one character: 97 characters, caret at 57.
        const long at = PosOfIndex(
            static_cast<long>(std::min(to + replaced.size() - text.size(), replaced.size())));
        editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, at, at);
      }
    } else {
      TTextHit hit = FindText(text, search_.FindText, options, from, to);
      // A search from the caret that reaches the end (or, backward, the
      // start) goes on from the other end and says so.
      const bool partial = backward ? to < text.size() : from > 0;
      if (!hit.Found() && search_.ContinueFromCaret && !inSelection && partial) {
        hit = FindText(text, search_.FindText, options, 0, text.size());
        if (hit.Found())
          Q_EMIT note(backward ? TranslatedText("Reached the start; went on from the end")
                               : TranslatedText("Reached the end; went on from the start"));
      }
      if (hit.Found()) {
        found = true;
        const long a = PosOfIndex(static_cast<long>(hit.start));
        const long b = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, a,
                                             static_cast<long>(hit.length));
        // Backward: the caret at the start, so that the next pass goes on from there.
        if (backward)
          editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, b, a);
        else
          editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, a, b);
        editor_.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
      }
    }
  } catch (const ERegexError& e) {
    if (onError_) onError_(ToQt(e.what()));
    return false;
  }
  if (!found) {
    QApplication::beep();
    messages_.ShowMsg("MsgNoText");
    // The selection collapses to its start (backward) or its end (forward).
    const long at = editor_.SendScintilla(backward ? QsciScintillaBase::SCI_GETSELECTIONSTART
                                                   : QsciScintillaBase::SCI_GETSELECTIONEND);
    editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, at, at);
  }
  return found;
}

void ArticleAids::FindNext() {
  // With no search text yet F3 opens the Find dialog instead of searching.
  if (search_.FindText.empty()) {
    OpenSearchDialog(false);
    return;
  }
  RunSearch(false, false);
}

void ArticleAids::FindPrevious() {
  // As with FindNext, Shift+F3 without a search text opens the Find dialog.
  if (search_.FindText.empty()) {
    OpenSearchDialog(false);
    return;
  }
  RunSearch(false, true);
}

}  // namespace vb::ui
