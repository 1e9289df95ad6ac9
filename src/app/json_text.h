// Strings for the JSON reports of the command line: quoted and escaped.
// Any thread.
#pragma once

#include <string>
#include <string_view>

namespace vb {

// `utf8` in double quotes, with '"', '\' and control characters escaped;
// well-formed UTF-8 goes as it is, and each ill-formed sequence (a file
// name in another encoding) as \ufffd.
std::string JsonString(std::string_view utf8);

// A Windows-1251 text of the core, converted to UTF-8 and quoted.
std::string JsonText(std::string_view cp1251);

}  // namespace vb
