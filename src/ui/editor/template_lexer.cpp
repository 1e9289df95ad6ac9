/*
 * Highlights article templates for QScintilla by styling whole lines. styleText walks the lines
 * from the one containing start. For each line, StyleLine splits the text into tokens: markup
 * found by MarkupAt, otherwise a word or the longest synonym phrase found by WordAt and
 * MatchPhrase. It collects the styles in lineStyles_ and sends them in one call. The only state
 * carried between lines is whether a "(((" range is still open; it is kept as each line's
 * Scintilla line state, which lets styleText stop past end. PhraseSet look-ups use lower-cased
 * Windows-1251 keys made by KeywordKey.
 */
#include "ui/editor/template_lexer.h"

#include <Qsci/qsciscintilla.h>

#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/platform/colors.h"

namespace vb::ui {
namespace {

// Word breaks of the main rule set: white space and the ASCII punctuation
// characters other than the underscore.
bool IsDelimiter(unsigned char c) {
  // Control characters and space are breaks. Bytes from 0x80 up never are, so multi-byte UTF-8
  // letters stay inside a word. For example, in "a-b" the '-' is a break.
  if (c <= ' ') return true;
  if (c >= 0x80) return false;
  return c != '_' && !std::isalnum(c);
}

bool StartsWith(const QByteArray& text, int pos, int to, const char* token, int length) {
  // A token cut off by `to` does not match.
  if (pos + length > to) return false;
  for (int i = 0; i < length; ++i)
    if (text[pos + i] != token[i]) return false;
  return true;
}

// Line state 1 means the line starts inside "((( … )))"; 0 means it does not.
constexpr int kInsideUnchanged = 1;

}  // namespace

// ASCII words are lower-cased in place. At the first byte from 0x80 up, the partial copy is
// dropped and the whole word is converted and lower-cased as Windows-1251; for example, "Word"
// becomes "word" without conversion.
std::string KeywordKey(const char* utf8, int length) {
  // Plain ASCII words, by far the most, are lower-cased directly.
  std::string key(utf8, static_cast<size_t>(length));
  for (char& c : key) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return AnsiLowerCase(Utf8ToCp1251(std::string_view(utf8, static_cast<size_t>(length))));
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

void TemplateLexer::PhraseSet::Add(const std::string& phrase) {
  // Words of a phrase are compared with single spaces between them.
  std::vector<std::string> words;
  std::string word;
  for (char c : phrase) {
    if (static_cast<unsigned char>(c) <= ' ') {
      // Clearing after the move gives the next word an empty start, since a moved-from string is
      // left unspecified.
      if (!word.empty()) words.push_back(std::move(word)), word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (words.empty()) return;
  std::string key = AnsiLowerCase(words[0]);
  // The most words of any phrase with this first word bounds how far MatchPhrase reads ahead. For
  // example, "big  red box" stores the key "big red box" and raises firstWords["big"] to at least
  // 3.
  int& most = firstWords[key];
  most = std::max(most, static_cast<int>(words.size()));
  for (size_t i = 1; i < words.size(); ++i) key += " " + AnsiLowerCase(words[i]);
  phrases.insert(std::move(key));
}

TemplateLexer::TemplateLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString TemplateLexer::description(int style) const {
  // Style 1 and styles from 11 up get an empty description, matching the styles ApplyScheme sets.
  if (style >= 0 && style < kSchemeItemCount && style != 1 && style < 11)
    return QString::fromStdString(SchemeItemNames()[static_cast<size_t>(style)]);
  return {};
}

void TemplateLexer::ApplyScheme(const TEditorPreferences& prefs, const QFont& font) {
  prefs_ = prefs;
  font_ = font;
  const QColor paper = ToQColor(prefs.EditorColor);
  setDefaultPaper(paper);
  setPaper(paper);
  for (int style : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    const TSchemeStyle s = ReadSchemeItem(prefs.ColorScheme, style, prefs.EditorColor);
    QFont f = font;
    f.setBold(s.Bold);
    f.setItalic(s.Italic);
    f.setUnderline(s.Underline);
    QColor color = ToQColor(s.Foreground);
    // On the map's fills the synonyms take the text's colour and an
    // underline: a coloured word on a coloured box would be hard to read.
    if (underMap_ && (style == Synonyms || style == SelectedSynonym)) {
      color = ToQColor(ReadSchemeItem(prefs.ColorScheme, Text, prefs.EditorColor).Foreground);
      f.setUnderline(true);
    }
    setColor(color, style);
    setPaper(ToQColor(s.Background), style);
    setFont(f, style);
    // Style 0 also becomes the lexer's default colour and font.
    if (style == 0) {
      setDefaultColor(ToQColor(s.Foreground));
      setDefaultFont(f);
    }
  }
}

void TemplateLexer::SetSynonymWords(const std::vector<std::string>& words) {
  synonyms_.Clear();
  for (const std::string& w : words) synonyms_.Add(w);
}

void TemplateLexer::SetSelectedSynonym(const std::string& word) {
  selected_.Clear();
  // A blank word leaves the set empty, which lets WordAt take its fast path when there are no
  // synonyms either.
  if (!Trim(word).empty()) selected_.Add(word);
}

void TemplateLexer::SetHighlighting(bool on) { highlighting_ = on; }

void TemplateLexer::SetUnderMap(bool on) {
  if (on == underMap_) return;
  underMap_ = on;
  ApplyScheme(prefs_, font_);
}

void TemplateLexer::Restyle() {
  // Everything is due again, but only what is shown is styled now: the
  // editor asks for the lines it paints (and styleText carries on only
  // while the no-change state differs).
  if (QsciScintilla* ed = editor()) {
    // Moving the styling position to 0 marks everything from there as unstyled, so the editor
    // calls styleText again for the lines it paints.
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L, 0L);
    ed->viewport()->update();
  }
}

int TemplateLexer::MatchPhrase(const QByteArray& text, int to, const std::string& firstWord,
                               int wordEnd, const PhraseSet& set) const {
  // Returns the end of the longest phrase of `set` whose first word ends at
  // `wordEnd`, or -1.
  auto it = set.firstWords.find(firstWord);
  if (it == set.firstWords.end()) return -1;
  // A phrase of one word matches at the word's end.
  int best = set.phrases.count(firstWord) ? wordEnd : -1;
  if (it->second < 2) return best;
  std::string key = firstWord;
  int p = wordEnd;
  for (int words = 1; words < it->second; ++words) {
    int q = p;
    while (q < to && (text[q] == ' ' || text[q] == '\t' || text[q] == '\r' || text[q] == '\n')) ++q;
    // Punctuation right after a word, or the line's end, stops the phrase.
    if (q == p || q >= to) break;
    int e = q;
    while (e < to && !IsDelimiter(static_cast<unsigned char>(text[e]))) ++e;
    if (e == q) break;
    key += " " + KeywordKey(text.constData() + q, e - q);
    p = e;
    // Later, longer matches replace shorter ones, so the longest phrase wins.
    if (set.phrases.count(key)) best = e;
  }
  return best;
}

TemplateLexer::Token TemplateLexer::MarkupAt(const QByteArray& text, int pos, int to) {
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  switch (c) {
    case '(':
      // A single '(', like a lone '%' or '#', falls through to the delimiter test and becomes one
      // byte of plain text.
      if (StartsWith(text, pos, to, "(((", 3)) return {3, Unchanged};
      break;
    case '<':
      if (StartsWith(text, pos, to, "<<<", 3)) return {3, NoLinks};
      break;
    case '>':
      if (StartsWith(text, pos, to, ">>>", 3)) return {3, NoLinks};
      break;
    case '[':
      if (StartsWith(text, pos, to, "[%", 2)) return {2, PercentBrackets};
      if (StartsWith(text, pos, to, "[#", 2)) return {2, HashBrackets};
      // A '[' that opens neither fence is still a one-byte bracket.
      return {1, Brackets};
    case '%':
      if (StartsWith(text, pos, to, "%]", 2)) return {2, PercentBrackets};
      break;
    case '#':
      if (StartsWith(text, pos, to, "#]", 2)) return {2, HashBrackets};
      break;
    case ']':
      return {1, Brackets};
    case '{':
    case '}':
      return {1, Braces};
    case '|':
      return {1, Bar};
    default:
      break;
  }
  if (IsDelimiter(c)) return {1, Text};
  // Length 0 tells StyleLine that a word starts here; since the byte is not a delimiter, WordAt
  // always returns a length of at least 1.
  return {0, Text};
}

TemplateLexer::Token TemplateLexer::WordAt(const QByteArray& text, int pos, int to) const {
  int end = pos;
  while (end < to && !IsDelimiter(static_cast<unsigned char>(text[end]))) ++end;
  // With both sets empty, no key is built.
  if (selected_.firstWords.empty() && synonyms_.firstWords.empty()) return {end - pos, Text};
  const std::string word = KeywordKey(text.constData() + pos, end - pos);
  // The selected word is tried first, so its style wins over the general synonym style.
  if (const int e = MatchPhrase(text, to, word, end, selected_); e > 0)
    return {e - pos, SelectedSynonym};
  if (const int e = MatchPhrase(text, to, word, end, synonyms_); e > 0) return {e - pos, Synonyms};
  return {end - pos, Text};
}

int TemplateLexer::StyleLine(const QByteArray& text, int state) {
  // Styles the whole of `text` (one line with its line end) and returns the
  // state at its end. The line's styles are collected and handed over in
  // one call.
  const int to = static_cast<int>(text.size());
  int pos = 0;
  int runStart = 0;
  // The opening run style only seeds the merge; put joins consecutive tokens of the same style
  // into one run.
  int runStyle = state == kInsideUnchanged ? Unchanged : Text;
  lineStyles_.clear();
  auto put = [&](int length, int style) {
    if (style != runStyle) {
      if (pos > runStart)
        lineStyles_.append(static_cast<size_t>(pos - runStart), static_cast<char>(runStyle));
      runStart = pos;
      runStyle = style;
    }
    pos += length;
  };
  while (pos < to) {
    if (state == kInsideUnchanged) {
      // Inside the range every byte is Unchanged, including the closing ")))", after which the
      // state returns to 0.
      const bool closes = StartsWith(text, pos, to, ")))", 3);
      put(closes ? 3 : 1, Unchanged);
      if (closes) state = 0;
      continue;
    }
    Token token = MarkupAt(text, pos, to);
    if (token.length == 0) token = WordAt(text, pos, to);
    // The opening "(((" itself is styled Unchanged, and the rest of the line, along with the
    // following lines, stays inside until ")))".
    if (token.style == Unchanged) state = kInsideUnchanged;
    put(token.length, token.style);
  }
  // Each put advances pos by its length, so the runs cover exactly the line's bytes.
  if (pos > runStart)
    lineStyles_.append(static_cast<size_t>(pos - runStart), static_cast<char>(runStyle));
  // The styles apply from the current styling position, which startStyling set and each call
  // advances; an empty last line sends nothing.
  if (!lineStyles_.empty())
    editor()->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX,
                            static_cast<unsigned long>(lineStyles_.size()), lineStyles_.data());
  return state;
}

void TemplateLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || start >= end) return;
  const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  int line = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
  // Styling starts at the line's start, because the open-range state is known only at line starts.
  start = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
  const int lineCount = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
  int state =
      line > 0 ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line)) : 0;
  startStyling(start);
  // Styles whole lines from `start`; past `end` only while the state handed
  // to the next line differs from what it had.
  while (line < lineCount) {
    const int from =
        static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    const int to =
        line + 1 < lineCount
            ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
            : static_cast<int>(length);
    if (from >= end && line > 0 &&
        static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line)) == state &&
        ed->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) >= from)
      break;
    QByteArray text;
    if (to > from) {
      const auto* bytes = reinterpret_cast<const char*>(
          ed->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
      // fromRawData does not copy; the bytes are used only for this line, before any edit.
      text = QByteArray::fromRawData(bytes, to - from);
    }
    ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state);
    if (highlighting_) {
      state = StyleLine(text, state);
    } else if (to > from) {
      setStyling(to - from, Text);
    }
    ++line;
  }
  // The line after the last one styled gets its incoming state, so a later call starting there
  // reads it.
  if (line < lineCount) ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state);
}

}  // namespace vb::ui
