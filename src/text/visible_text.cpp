/*
 * Turns HTML or template text into what a reader sees. Tags are dropped, script and style elements
 * lose their content, and word-breaking tags leave a single space. Character references become
 * code points that are encoded as UTF-8 and passed to Utf8ToCp1251. ReadTag and ReadReference
 * recognise a construct at a '<' or '&' and report how far it runs; VisibleText walks the text
 * with them and copies every byte they refuse. HoldsMarkup asks whether either of them accepts
 * anything at all.
 */
#include "text/visible_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/cp1251.h"

namespace vb {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAsciiText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// Tags after which a reader sees a new line or block: their words stay apart.
bool BreaksWords(std::string_view name) {
  static constexpr std::array<std::string_view, 40> kBlocks = {
      "address", "article", "aside", "blockquote", "body",   "br",     "caption", "dd",
      "div",     "dl",      "dt",    "fieldset",   "figure", "footer", "form",    "h1",
      "h2",      "h3",      "h4",    "h5",         "h6",     "head",   "header",  "hr",
      "html",    "img",     "li",    "main",       "nav",    "ol",     "option",  "p",
      "pre",     "section", "table", "td",         "th",     "title",  "tr",      "ul"};
  // A linear search that ignores ASCII case. Opening and closing tags are both looked up, so "<p>"
  // and "</p>" each keep words apart.
  return std::any_of(kBlocks.begin(), kBlocks.end(),
                     [name](std::string_view b) { return SameAsciiText(name, b); });
}

// Whose content a reader never sees.
bool HidesContent(std::string_view name) {
  return SameAsciiText(name, "script") || SameAsciiText(name, "style");
}

// Name stays empty for comments and for "<!" or "<?" tags, so these neither break words nor hide
// content.
struct TTag {
  size_t End = 0;  // just after the '>'
  std::string_view Name;
  bool Closing = false;
};

// The tag that starts at text[at] == '<', if it is one: "<name ...>",
// "</name ...>", "<!...>", "<?...>" or a comment "<!-- ... -->" (an
// unclosed comment runs to the end, as in a browser). Quoted attribute
// values may hold '>'. A '<' next to another '<' opens nothing.
bool ReadTag(std::string_view text, size_t at, TTag& tag) {
  // A run of '<' is text: the no-link fences of a template, "<<<".
  if ((at > 0 && text[at - 1] == '<') || text.compare(at, 2, "<<") == 0) return false;
  if (text.compare(at, 4, "<!--") == 0) {
    const size_t close = text.find("-->", at + 4);
    tag.End = close == std::string_view::npos ? text.size() : close + 3;
    return true;
  }
  size_t i = at + 1;
  if (i >= text.size()) return false;
  if (text[i] == '!' || text[i] == '?') {
    const size_t close = text.find('>', i);
    if (close == std::string_view::npos) return false;
    tag.End = close + 1;
    return true;
  }
  tag.Closing = text[i] == '/';
  if (tag.Closing) ++i;
  // A name must start with an ASCII letter and runs over letters, digits and '-', so "< b>" and
  // "<1>" are text.
  if (i >= text.size() || !IsAsciiLetter(text[i])) return false;
  const size_t nameStart = i;
  while (i < text.size() && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]) || text[i] == '-'))
    ++i;
  tag.Name = text.substr(nameStart, i - nameStart);
  // A '>' inside quotes does not end the tag; an unclosed quote runs to the end of the text, and
  // the '<' is then text.
  char quote = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      tag.End = i + 1;
      return true;
    } else if (c == '<') {
      return false;  // "<b <i>": the first one is text
    }
  }
  return false;
}

struct TNamedReference {
  std::string_view Name;
  char32_t CodePoint;
};

constexpr TNamedReference kNamedReferences[] = {
    {"amp", U'&'},      {"lt", U'<'},       {"gt", U'>'},       {"quot", U'"'},
    {"apos", U'\''},    {"nbsp", 0xA0},     {"shy", 0xAD},      {"ensp", U' '},
    {"emsp", U' '},     {"thinsp", U' '},   {"ndash", 0x2013},  {"mdash", 0x2014},
    {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"ldquo", 0x201C},
    {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"laquo", 0xAB},    {"raquo", 0xBB},
    {"hellip", 0x2026}, {"bull", 0x2022},   {"middot", 0xB7},   {"copy", 0xA9},
    {"reg", 0xAE},      {"trade", 0x2122},  {"deg", 0xB0},      {"plusmn", 0xB1},
    {"sect", 0xA7},     {"para", 0xB6},     {"euro", 0x20AC},   {"dagger", 0x2020},
    {"Dagger", 0x2021}, {"permil", 0x2030}, {"lsaquo", 0x2039}, {"rsaquo", 0x203A},
    {"numero", 0x2116}, {"times", 0xD7},    {"divide", 0xF7},   {"cent", 0xA2},
    {"pound", 0xA3},    {"yen", 0xA5},      {"curren", 0xA4},   {"brvbar", 0xA6},
    {"micro", 0xB5},    {"not", 0xAC},      {"macr", 0xAF},     {"uml", 0xA8},
};

void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp == 0xAD) return;  // a soft hyphen shows nothing inside a word
  // Code points below 0x80 are appended as their own byte. Others are encoded as UTF-8 and passed
  // to Utf8ToCp1251; U+2014, for example, becomes E2 80 94.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  std::string utf8;
  if (cp < 0x800) {
    utf8 += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (cp >> 12));
    utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (cp >> 18));
    utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  utf8 += static_cast<char>(0x80 | (cp & 0x3F));
  out += Utf8ToCp1251(utf8);
}

// The character reference at text[at] == '&': its code point and length.
// Numeric references may leave out the ';'; named ones need it.
bool ReadReference(std::string_view text, size_t at, char32_t& cp, size_t& length) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const size_t digits = i;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      int d;
      if (IsAsciiDigit(c))
        d = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else
        break;
      // Clamping at 0x110000 keeps the product inside uint32 however many digits follow, and any
      // clamped value later reads as U+FFFD.
      value = std::min<uint32_t>(value * (hex ? 16 : 10) + static_cast<uint32_t>(d), 0x110000);
    }
    if (i == digits) return false;
    // "&#65" and "&#65;" give the same code point, with lengths 4 and 5; "&#;" and "&#x" are no
    // reference, since no digit follows.
    if (i < text.size() && text[i] == ';') ++i;
    // Nothing, surrogates and numbers past Unicode read as the replacement
    // character, as a browser shows them.
    cp = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
    length = i - at;
    return true;
  }
  const size_t nameStart = i;
  // Names are matched case-sensitively, so "Dagger" and "dagger" differ. At most 10 characters are
  // read, so a longer name fails the ';' test.
  while (i < text.size() && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i])) && i - nameStart < 10)
    ++i;
  if (i == nameStart || i >= text.size() || text[i] != ';') return false;
  const std::string_view name = text.substr(nameStart, i - nameStart);
  for (const TNamedReference& r : kNamedReferences) {
    if (r.Name == name) {
      cp = r.CodePoint;
      length = i + 1 - at;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string VisibleText(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    TTag tag;
    if (c == '<' && ReadTag(html, i, tag)) {
      // The space goes in only when the output does not already end in one, and also at the very
      // start: "<p>a</p><p>b" gives " a b".
      if (BreaksWords(tag.Name) && (out.empty() || out.back() != ' ')) out += ' ';
      i = tag.End;
      // Closing tags never hide content, so a stray "</script>" is just removed.
      if (!tag.Closing && HidesContent(tag.Name)) {
        // Up to the element's end tag, or to the end of the text.
        size_t end = html.size();
        // Only an end tag that ReadTag accepts and whose name matches counts, so "</scriptx>" or a
        // bare "</" in a string is passed over. With no such end tag, the rest of the text is
        // dropped.
        for (size_t p = html.find("</", i); p != std::string_view::npos;
             p = html.find("</", p + 2)) {
          TTag closing;
          if (ReadTag(html, p, closing) && SameAsciiText(closing.Name, tag.Name)) {
            end = closing.End;
            break;
          }
        }
        i = end;
      }
      continue;
    }
    char32_t cp = 0;
    size_t length = 0;
    if (c == '&' && ReadReference(html, i, cp, length)) {
      AppendCodePoint(out, cp);
      i += length;
      continue;
    }
    // A '<' or '&' that starts no tag or reference is kept as text, so "a < b" stays as it is.
    out += c;
    ++i;
  }
  return out;
}

// True as soon as one '<' or '&' starts something that VisibleText would remove or replace; "a < b
// & c" holds none.
bool HoldsMarkup(std::string_view text) {
  for (size_t i = text.find_first_of("<&"); i != std::string_view::npos;
       i = text.find_first_of("<&", i + 1)) {
    TTag tag;
    char32_t cp = 0;
    size_t length = 0;
    if (text[i] == '<' ? ReadTag(text, i, tag) : ReadReference(text, i, cp, length)) return true;
  }
  return false;
}

}  // namespace vb
