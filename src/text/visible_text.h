// A text as a reader of its HTML sees it: tags with their attributes,
// comments and the contents of scripts and styles left out, character
// references decoded to Windows-1251 (a character the code page lacks
// becomes '?'). Tags that break a line or start a block (p, br, div, li,
// h1..h6, ...) leave a space, so that the words on either side stay apart;
// inline tags (a, b, em, span, ...) leave nothing. A '<' that does not open
// a tag ("a < b", "<<<", "<b" without its '>') is text. Pure functions; any
// thread.
#pragma once

#include <string>
#include <string_view>

namespace vb {

std::string VisibleText(std::string_view html);

// Whether the text holds an HTML tag or a character reference ("&amp;",
// "&#8212;") that VisibleText would take out or decode.
bool HoldsMarkup(std::string_view text);

}  // namespace vb
