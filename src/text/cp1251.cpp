/*
 * Converts between Windows-1251 bytes and UTF-8 and gives the code page's case mapping. Bytes
 * 0x80..0xBF decode through kHighHalf, while 0xC0..0xFF map by arithmetic onto U+0410..U+044F.
 * Encoding reverses this with the same arithmetic plus the lookup table built by Reverse. The case
 * tables are computed at compile time into kCase and back every case-insensitive helper.
 * DecodeUtf8Char is the one decoder: Utf8ToCp1251, FirstUnconvertibleUtf8, UnstorableCharacters
 * and IsWellFormedUtf8 all step through text by its Length, so an ill-formed sequence is passed
 * over as one unit.
 */
#include "text/cp1251.h"

#include <cstdio>

#include <array>
#include <cstdint>

namespace vb {
namespace {

// Unicode code points of the bytes 0x80..0xFF. The unassigned 0x98 maps to
// U+0098 so that every byte survives a round trip.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Three 256-entry tables indexed by byte value. upper and lower map each byte to its other case,
// or to itself when it has none. letter marks every byte that takes part in a case pair.
struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  std::array<bool, 256> letter{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t{};
  for (int i = 0; i < 256; ++i) {
    t.upper[i] = static_cast<unsigned char>(i);
    t.lower[i] = static_cast<unsigned char>(i);
  }
  // Records one pair: the capital byte's lower case and the small byte's upper case, with both
  // marked as letters. Bytes never paired keep the identity mapping set above.
  auto pair = [&t](int up, int low) {
    t.upper[low] = static_cast<unsigned char>(up);
    t.lower[up] = static_cast<unsigned char>(low);
    t.letter[up] = true;
    t.letter[low] = true;
  };
  // ASCII capitals and small letters are 32 apart, e.g. 'A' 0x41 pairs with 'a' 0x61.
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 32);  // А..Я / а..я
  // Serbian, Macedonian, Ukrainian and Belarusian letters of the code page.
  const int pairs[][2] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                          {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                          {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
  for (const auto& p : pairs) pair(p[0], p[1]);
  return t;
}

constexpr CaseTables kCase = MakeCaseTables();

// Writes one to three bytes. Callers here pass only kHighHalf entries or U+0410..U+044F, all below
// U+10000. For example, U+0410 gives 0xC0|0x10 = D0, then 0x80|0x10 = 90.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

struct ReverseTable {
  // Code points up to U+2122 map straight through a lookup table.
  std::array<unsigned char, 0x2200> bytes{};
};

// Built on the first call and shared afterwards. It maps each kHighHalf code point to its byte
// 0x80 + index; a 0 entry means the code page has no byte for that code point.
const ReverseTable& Reverse() {
  static const ReverseTable table = [] {
    ReverseTable t{};
    for (int i = 0; i < 128; ++i) {
      char16_t cp = kHighHalf[i];
      // cp != 0 skips the zero-filled entries past 0xBF, whose bytes Cp1251Byte handles by
      // arithmetic. The size check keeps every index inside the table.
      if (cp != 0 && cp < t.bytes.size()) t.bytes[cp] = static_cast<unsigned char>(0x80 + i);
    }
    return t;
  }();
  return table;
}

}  // namespace

const std::array<unsigned char, 256>& AnsiUpperTable() { return kCase.upper; }
char AnsiUpperChar(char c) { return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]); }
char AnsiLowerChar(char c) { return static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]); }
bool IsAnsiLetter(char c) { return kCase.letter[static_cast<unsigned char>(c)]; }

std::string AnsiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AnsiUpperChar(c);
  return out;
}

std::string AnsiLowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AnsiLowerChar(c);
  return out;
}

// Unequal lengths can never match, because the case mapping is byte for byte.
bool AnsiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AnsiUpperChar(a[i]) != AnsiUpperChar(b[i])) return false;
  return true;
}

// Orders by unsigned upper-case byte values, so high bytes sort after ASCII. When one text is a
// prefix of the other, the shorter sorts first, e.g. "ab" against "ABC" gives -1.
int AnsiCompareText(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(AnsiUpperChar(a[i]));
    auto y = static_cast<unsigned char>(AnsiUpperChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void AppendCp1251AsUtf8(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    // A run of ASCII goes across in one piece.
    size_t run = i;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    out.append(text.data() + i, run - i);
    if (run == text.size()) break;
    const auto b = static_cast<unsigned char>(text[run]);
    // A byte from 0xC0 up is U+0410 plus its distance from 0xC0, so 0xC0 gives U+0410 and 0xFF
    // gives U+044F. Any other high byte goes through kHighHalf.
    AppendUtf8(out, b >= 0xC0 ? static_cast<char32_t>(0x0410u + (b - 0xC0u))
                              : static_cast<char32_t>(kHighHalf[b - 0x80]));
    i = run + 1;
  }
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  AppendCp1251AsUtf8(out, text);
  return out;
}

TUtf8Char DecodeUtf8Char(std::string_view text, size_t pos) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  const unsigned char b = byte(0);
  if (b < 0x80) return {b, 1, true};
  // The lead byte gives the length and the range of the first continuation
  // byte, which rules out overlong forms, surrogates and code points above
  // U+10FFFF before anything is decoded.
  size_t len = 0;
  // lo and hi bound only the first continuation byte; every later one must lie in 0x80..0xBF.
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0Fu;
    // E0 80 80, for example, fails at the first continuation byte and returns Length 1.
    if (b == 0xE0) lo = 0xA0;  // overlong below U+0800
    if (b == 0xED) hi = 0x9F;  // surrogates U+D800..U+DFFF
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07u;
    if (b == 0xF0) lo = 0x90;  // overlong below U+10000
    if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return {0, 1, false};  // a continuation byte, C0, C1 or F5..FF
  }
  for (size_t k = 1; k < len; ++k) {
    // Returns k, the bytes examined so far, as Length. E2 82 at the end of the text gives Length
    // 2.
    if (pos + k >= text.size()) return {0, k, false};
    const unsigned char c = byte(k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return {0, k, false};
    cp = (cp << 6) | (c & 0x3Fu);
  }
  return {cp, len, true};
}

namespace {

// The Windows-1251 byte of a code point; nothing when the code page lacks it.
std::optional<char> Cp1251Byte(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  // The contiguous block U+0410..U+044F is the inverse of the arithmetic in AppendCp1251AsUtf8.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  const auto& rev = Reverse();
  // A 0 byte in the table means the code page has no byte for this code point.
  if (cp < rev.bytes.size() && rev.bytes[cp]) return static_cast<char>(rev.bytes[cp]);
  return std::nullopt;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const TUtf8Char ch = DecodeUtf8Char(text, i);
    i += ch.Length;
    // Every decoded unit yields exactly one output byte, so each ill-formed sequence or
    // unconvertible character becomes a single '?'.
    const std::optional<char> byte = ch.Valid ? Cp1251Byte(ch.CodePoint) : std::nullopt;
    out += byte ? *byte : '?';
  }
  return out;
}

std::optional<size_t> FirstUnconvertibleUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const TUtf8Char ch = DecodeUtf8Char(text, i);
    // Returns the offset where the offending unit starts, before i moves past it.
    if (!ch.Valid || !Cp1251Byte(ch.CodePoint)) return i;
    i += ch.Length;
  }
  return std::nullopt;
}

TUnstorableText UnstorableCharacters(std::string_view utf8, size_t limit) {
  TUnstorableText found;
  int64_t line = 1, column = 1;
  for (size_t i = 0; i < utf8.size();) {
    const TUtf8Char ch = DecodeUtf8Char(utf8, i);
    if (ch.Valid && ch.CodePoint == '\n') {
      ++line;
      column = 1;
    } else if (!ch.Valid || !Cp1251Byte(ch.CodePoint)) {
      // Count includes every offender, while First stops growing at limit; a limit of 0 fills only
      // Count.
      if (found.First.size() < limit)
        found.First.push_back({line, column, ch.Valid ? ch.CodePoint : char32_t{0}});
      ++found.Count;
      ++column;
    } else if (ch.CodePoint != '\r') {
      ++column;
    }
    i += ch.Length;
  }
  return found;
}

std::string DescribeUnstorable(const TUnstorableText& found) {
  std::string text;
  for (const TUnstorableChar& c : found.First) {
    char code[32];
    // CodePoint 0 marks an ill-formed sequence, because U+0000 converts and is never recorded.
    if (c.CodePoint != 0)
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.CodePoint));
    else
      std::snprintf(code, sizeof code, "a byte that is not UTF-8");
    text += std::string(text.empty() ? "" : ", ") + code + " (line " + std::to_string(c.Line) +
            ", column " + std::to_string(c.Column) + ")";
  }
  const auto shown = static_cast<int64_t>(found.First.size());
  // e.g. Count 7 with 5 shown appends " and 2 more".
  if (found.Count > shown) text += " and " + std::to_string(found.Count - shown) + " more";
  return text;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const TUtf8Char ch = DecodeUtf8Char(text, i);
    if (!ch.Valid) return false;
    i += ch.Length;
  }
  return true;
}

}  // namespace vb
