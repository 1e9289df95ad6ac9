/*
 * Byte-level helpers for trimming, splitting, joining, parsing integers, exact replacement and
 * hex-escape decoding. Each reads a string_view and returns new storage, and nothing is shared
 * between calls.
 */
#include "text/strings.h"

#include <cstdint>
#include <limits>

namespace vb {

std::string Trim(std::string_view text) {
  // Any byte up to 32 counts as blank, control bytes as well as space; an all-blank text gives an
  // empty string.
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return std::string(text.substr(b, e - b));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return std::string(text.substr(0, e));
}

std::vector<std::string> SplitByString(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> pieces;
  // An empty delimiter would be found at every position, so the whole text comes back as one
  // piece.
  if (delimiter.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  // Empty runs are kept: "a,,b" cut at "," gives "a", "" and "b", and an empty text gives one
  // empty piece.
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(delimiter, pos);
    if (hit == std::string_view::npos) break;
    pieces.emplace_back(text.substr(pos, hit - pos));
    pos = hit + delimiter.size();
  }
  pieces.emplace_back(text.substr(pos));
  return pieces;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t i = 0, start = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // A CR directly followed by LF is one break: "a\r\nb\n" gives "a" and "b", and "a\n\nb"
      // gives "a", "" and "b". A final break leaves start at the end, so no empty last line
      // follows.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string out;
  // The last line gets CR LF too, so SplitLines of the result gives the lines back unless one of
  // them holds a CR or LF.
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool ParseInteger(std::string_view text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;  // spaces only, never tabs
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  uint64_t acc = 0;
  // The decimal limit is one above the int32 maximum so that "-2147483648" fits; the same value
  // without a minus sign is refused below. Checking after each digit keeps acc far from uint64
  // overflow.
  const uint64_t limit =
      base == 10 ? static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + 1 : 0xFFFFFFFFull;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    if (acc > limit) return false;
  }
  if (base == 10 && !negative && acc > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return false;
  // Hexadecimal keeps the 32-bit pattern as a signed value: "$FFFFFFFF" gives -1 and "-$10" gives
  // -16. Trailing spaces make the text invalid.
  int64_t v =
      base == 16 ? static_cast<int32_t>(static_cast<uint32_t>(acc)) : static_cast<int64_t>(acc);
  value = negative ? -v : v;
  return true;
}

std::string ReplaceAllExact(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // Matches do not overlap and are taken from the left: "aaa" with "aa" replaced by "x" gives
    // "xa".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

int HexDigitValue(char c, bool upperCaseOnly) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (!upperCaseOnly && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeHexEscapes(std::string_view text, THexEscapes rules) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // The run up to the next character that decodes to something else goes
    // across in one piece.
    size_t run = i;
    while (run < text.size() && text[run] != rules.Escape &&
           !(rules.PlusIsSpace && text[run] == '+'))
      ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    const char c = text[i];
    if (c == '+' && rules.PlusIsSpace) {
      out += ' ';
      ++i;
      continue;
    }
    // This is checked before the hex digits, so with DoubledIsLiteral set, "%%41" gives "%41".
    if (rules.DoubledIsLiteral && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    // Two hex digits of either case must follow: "%3D" gives 3 * 16 + 13 = 61. "%G1", or an escape
    // with fewer than two bytes after it, is copied, and scanning goes on at the next byte.
    if (i + 2 < text.size()) {
      const int hi = HexDigitValue(text[i + 1]), lo = HexDigitValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace vb
