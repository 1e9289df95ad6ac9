// Text normalisation before shingling: lower case, no-change blocks out,
// stop symbols to spaces, stop words out (optionally), white space collapsed.
// NormalizeText is the hand-written form used everywhere; it gives exactly the
// bytes of NormalizeTextReference, which runs the literal pattern steps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "similarity/language_lists.h"

namespace vb {

// Copies spaces, digits and ASCII letters; every other byte becomes "\xHH"
// (upper-case hexadecimal), so the result is a literal inside any pattern.
std::string EscapeForPattern(std::string_view text);

// The normalised text. With `removeStopWords` the stop words of `lists` that
// stand between separator characters are removed and the ends trimmed.
std::string NormalizeText(const TLanguageWordLists& lists, std::string_view text,
                          bool removeStopWords);

// The same result by the literal pattern steps (slow; kept to check the above).
std::string NormalizeTextReference(const TLanguageWordLists& lists, std::string_view text,
                                   bool removeStopWords);

// NormalizeText into caller-owned buffers (no allocation once they are warm).
void NormalizeTextInto(const TLanguageWordLists& lists, std::string_view text, bool removeStopWords,
                       std::string& out, std::string& scratch);

// NormalizeText that also tells where each character of the result comes
// from: origin[i] is the position in `text` of out[i], or npos for a space
// the normaliser added. Slower; for tools that point back into the text.
void NormalizeTextTracked(const TLanguageWordLists& lists, std::string_view text,
                          bool removeStopWords, std::string& out, std::vector<size_t>& origin);

}  // namespace vb
