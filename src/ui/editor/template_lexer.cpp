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
  if (c <= ' ') return true;
  if (c >= 0x80) return false;
  return c != '_' && !std::isalnum(c);
}

bool StartsWith(const QByteArray& text, int pos, int to, const char* token, int length) {
  if (pos + length > to) return false;
  for (int i = 0; i < length; ++i)
    if (text[pos + i] != token[i]) return false;
  return true;
}

constexpr int kInsideUnchanged = 1;

}  // namespace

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
      if (!word.empty()) words.push_back(std::move(word)), word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  if (words.empty()) return;
  std::string key = AnsiLowerCase(words[0]);
  int& most = firstWords[key];
  most = std::max(most, static_cast<int>(words.size()));
  for (size_t i = 1; i < words.size(); ++i) key += " " + AnsiLowerCase(words[i]);
  phrases.insert(std::move(key));
}

TemplateLexer::TemplateLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString TemplateLexer::description(int style) const {
  if (style >= 0 && style < kSchemeItemCount && style != 1 && style < 11)
    return QString::fromStdString(SchemeItemNames()[static_cast<size_t>(style)]);
  return {};
}

void TemplateLexer::ApplyScheme(const TEditorPreferences& prefs, const QFont& font) {
  const QColor paper = ToQColor(prefs.EditorColor);
  setDefaultPaper(paper);
  setPaper(paper);
  for (int style : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    const TSchemeStyle s = ReadSchemeItem(prefs.ColorScheme, style, prefs.EditorColor);
    QFont f = font;
    f.setBold(s.Bold);
    f.setItalic(s.Italic);
    f.setUnderline(s.Underline);
    setColor(ToQColor(s.Foreground), style);
    setPaper(ToQColor(s.Background), style);
    setFont(f, style);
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
  if (!Trim(word).empty()) selected_.Add(word);
}

void TemplateLexer::SetHighlighting(bool on) { highlighting_ = on; }

void TemplateLexer::Restyle() {
  // Everything is due again, but only what is shown is styled now: the
  // editor asks for the lines it paints (and styleText carries on only
  // while the no-change state differs).
  if (QsciScintilla* ed = editor()) {
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L, 0L);
    ed->viewport()->update();
  }
}

int TemplateLexer::MatchPhrase(const QByteArray& text, int pos, int to,
                               const std::string& firstWord, int wordEnd,
                               const PhraseSet& set) const {
  // Returns the end of the longest phrase of `set` starting at `pos`, or -1.
  auto it = set.firstWords.find(firstWord);
  if (it == set.firstWords.end()) return -1;
  int best = set.phrases.count(firstWord) ? wordEnd : -1;
  if (it->second < 2) return best;
  std::string key = firstWord;
  int p = wordEnd;
  for (int words = 1; words < it->second; ++words) {
    int q = p;
    while (q < to && (text[q] == ' ' || text[q] == '\t' || text[q] == '\r' || text[q] == '\n')) ++q;
    if (q == p || q >= to) break;
    int e = q;
    while (e < to && !IsDelimiter(static_cast<unsigned char>(text[e]))) ++e;
    if (e == q) break;
    key += " " + KeywordKey(text.constData() + q, e - q);
    p = e;
    if (set.phrases.count(key)) best = e;
  }
  (void)pos;
  return best;
}

int TemplateLexer::StyleLine(const QByteArray& text, int from, int to, int state, int docStart) {
  // Styles text[from, to) (one line with its line end) and returns the state
  // at its end.
  int pos = from;
  int runStart = from;
  int runStyle = state == kInsideUnchanged ? Unchanged : Text;
  // The line's styles are collected and handed over in one call.
  lineStyles_.clear();
  auto flush = [&](int upTo) {
    if (upTo > runStart)
      lineStyles_.append(static_cast<size_t>(upTo - runStart), static_cast<char>(runStyle));
    runStart = upTo;
  };
  auto put = [&](int length, int style) {
    if (style != runStyle) {
      flush(pos);
      runStyle = style;
    }
    pos += length;
  };
  (void)docStart;
  while (pos < to) {
    if (state == kInsideUnchanged) {
      if (StartsWith(text, pos, to, ")))", 3)) {
        put(3, Unchanged);
        state = 0;
      } else {
        put(1, Unchanged);
      }
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '(' && StartsWith(text, pos, to, "(((", 3)) {
      put(3, Unchanged);
      state = kInsideUnchanged;
      continue;
    }
    if (c == '<' && StartsWith(text, pos, to, "<<<", 3)) {
      put(3, NoLinks);
      continue;
    }
    if (c == '>' && StartsWith(text, pos, to, ">>>", 3)) {
      put(3, NoLinks);
      continue;
    }
    if (c == '[') {
      if (StartsWith(text, pos, to, "[%", 2)) {
        put(2, PercentBrackets);
        continue;
      }
      if (StartsWith(text, pos, to, "[#", 2)) {
        put(2, HashBrackets);
        continue;
      }
      put(1, Brackets);
      continue;
    }
    if (c == '%' && StartsWith(text, pos, to, "%]", 2)) {
      put(2, PercentBrackets);
      continue;
    }
    if (c == '#' && StartsWith(text, pos, to, "#]", 2)) {
      put(2, HashBrackets);
      continue;
    }
    if (c == ']') {
      put(1, Brackets);
      continue;
    }
    if (c == '{' || c == '}') {
      put(1, Braces);
      continue;
    }
    if (c == '|') {
      put(1, Bar);
      continue;
    }
    if (IsDelimiter(c)) {
      put(1, Text);
      continue;
    }
    int end = pos;
    while (end < to && !IsDelimiter(static_cast<unsigned char>(text[end]))) ++end;
    int style = Text;
    int matchEnd = end;
    if (!selected_.firstWords.empty() || !synonyms_.firstWords.empty()) {
      const std::string word = KeywordKey(text.constData() + pos, end - pos);
      int e = MatchPhrase(text, pos, to, word, end, selected_);
      if (e > 0) {
        style = SelectedSynonym;
        matchEnd = e;
      } else if ((e = MatchPhrase(text, pos, to, word, end, synonyms_)) > 0) {
        style = Synonyms;
        matchEnd = e;
      }
    }
    put(matchEnd - pos, style);
  }
  flush(pos);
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
      text = QByteArray::fromRawData(bytes, to - from);
    }
    ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state);
    if (highlighting_) {
      state = StyleLine(text, 0, to - from, state, from);
    } else if (to > from) {
      setStyling(to - from, Text);
    }
    ++line;
  }
  if (line < lineCount) ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state);
}

}  // namespace vb::ui
