// Pseudo-lemmatisation: cutting one language-specific ending off a word so
// that forms of the same word compare equal in shingles.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "similarity/language_lists.h"

namespace vb {

// Removes the first ending that fits (adjective endings from last to first,
// then noun endings likewise) when at least 3 characters remain; words of 3
// characters or fewer are left alone. True when an ending was removed.
bool LemmatizeWord(const TLanguageWordLists& lists, std::string& word);

// How many bytes LemmatizeWord would remove from `word` (0 for none).
size_t LemmaEndingLength(const TLanguageWordLists& lists, std::string_view word);

}  // namespace vb
