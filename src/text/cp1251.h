// Windows-1251 text helpers: the ANSI case mapping of the code page (Latin and
// every Cyrillic letter) and conversion to and from UTF-8 for the program's edges.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Upper/lower case of one Windows-1251 byte; non-letters come back unchanged.
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);

// The upper case of every byte at once, for scans that look it up per character.
const std::array<unsigned char, 256>& AnsiUpperTable();

std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);

// True for a byte that the code page maps to a letter (Latin or Cyrillic).
bool IsAnsiLetter(char c);

// Case-insensitive comparison by the ANSI upper case of each byte.
bool AnsiSameText(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);

// One character of UTF-8 text: the program's only UTF-8 decoder. Well-formed
// means the shortest form of a code point up to U+10FFFF that is not a
// surrogate; anything else (overlong forms such as C0 AF, surrogates, stray
// continuation bytes, a sequence cut short) is not Valid, and Length is then
// the bytes of its longest start that could still have been well-formed
// (at least 1), so a decoder moves past it in one step.
struct TUtf8Char {
  char32_t CodePoint = 0;
  size_t Length = 1;
  bool Valid = false;
};
// `pos` must be inside `text`.
TUtf8Char DecodeUtf8Char(std::string_view text, size_t pos);

// Conversion at the edges. Every byte round-trips (the unassigned 0x98 is
// U+0098); a code point with no Windows-1251 byte, and each ill-formed UTF-8
// sequence, becomes one '?'.
std::string Cp1251ToUtf8(std::string_view text);
// The same, appended to `out`.
void AppendCp1251AsUtf8(std::string& out, std::string_view text);
std::string Utf8ToCp1251(std::string_view text);
// Whether the text is well-formed UTF-8 (whatever its characters).
bool IsWellFormedUtf8(std::string_view text);
// The byte offset of the first place where Utf8ToCp1251 would have to put a
// '?': a byte sequence that is not well-formed UTF-8 (overlong forms and
// surrogates included), or a character Windows-1251 cannot hold. Nothing
// when the whole text converts exactly.
std::optional<size_t> FirstUnconvertibleUtf8(std::string_view text);

// One character of UTF-8 text that Windows-1251 cannot hold, where it is:
// line and column from 1 (columns count characters; a line ends at LF).
struct TUnstorableChar {
  int64_t Line = 0;
  int64_t Column = 0;
  char32_t CodePoint = 0;  // 0 for bytes that are not well-formed UTF-8
};
struct TUnstorableText {
  std::vector<TUnstorableChar> First;  // the first `limit` of them
  int64_t Count = 0;                   // all of them
};
TUnstorableText UnstorableCharacters(std::string_view utf8, size_t limit);
// "U+1F600 (line 3, column 5), ..." for the first of them, then "and N
// more"; plain ASCII, so that any message can show it.
std::string DescribeUnstorable(const TUnstorableText& found);

}  // namespace vb
