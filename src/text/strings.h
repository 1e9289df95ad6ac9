// Small string routines shared by the whole core (Windows-1251 bytes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Removes every character with a code of 32 or less at both ends.
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);

// Cuts `text` at every occurrence of `delimiter`; always at least one piece.
std::vector<std::string> SplitByString(std::string_view text, std::string_view delimiter);

// Lines of a text: CR, LF or CR LF end a line; a final line break does not
// start another line.
std::vector<std::string> SplitLines(std::string_view text);

// Each line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Reads an integer as stored settings write it: optional leading spaces and
// sign, decimal or hexadecimal after "$" or "0x"; anything else is not valid.
bool ParseInteger(std::string_view text, int64_t& value);

// Replaces every occurrence of `from` (exact) by `to`.
std::string ReplaceAllExact(std::string_view text, std::string_view from, std::string_view to);

// The value of a hexadecimal digit (0-9, A-F and, unless `upperCaseOnly`,
// a-f), or -1 for any other character.
int HexDigitValue(char c, bool upperCaseOnly = false);

// How a stored text escapes bytes: `Escape` and two hexadecimal digits
// (either case) stand for the byte they give.
struct THexEscapes {
  char Escape = '%';
  bool DoubledIsLiteral = false;  // two escape characters stand for one
  bool PlusIsSpace = false;       // a '+' stands for a space
};
// The one decoder of such texts: an escape character that starts no escape
// (also one at the very end) is copied as it is, and scanning goes on after it.
std::string DecodeHexEscapes(std::string_view text, THexEscapes rules);

}  // namespace vb
