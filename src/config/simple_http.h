// The percent escaping of every stored text (settings, project files,
// language options) and of the "Simple HTTP encoding" output option.
// Byte-exact on Windows-1251 text; SimpleHttpDecode(SimpleHttpEncode(t)) == t.
#pragma once

#include <string>
#include <string_view>

namespace vb {

// A space in a leading or trailing run of spaces becomes "+", any other
// space stays; "%" becomes "%%"; "+" and bytes below 0x20 become "%" and two
// upper-case hexadecimal digits; every other byte is kept.
std::string SimpleHttpEncode(std::string_view text);

// "+" becomes a space, "%%" a percent sign, "%" with two hexadecimal digits
// (either case) that byte; any other "%" is kept as it is.
std::string SimpleHttpDecode(std::string_view text);

}  // namespace vb
