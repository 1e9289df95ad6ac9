// Shingle fingerprints of a text and the match percentage of two of them.
// A shingle list holds one checksum per run of N consecutive words of the
// normalised text, in text order, repeats kept.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "similarity/language_lists.h"

namespace vb {

using TShingleList = std::vector<uint32_t>;

// Normalises `text` (stop words removed), optionally cuts every word to its
// pseudo-lemma, and checksums every run of `shingleLength` words that ends at
// a space. A text with fewer words than that gives one checksum of all its
// words, so that a short text is compared as a whole. Lengths below 3 give
// an empty list. Safe from any thread.
TShingleList BuildShingles(const TLanguageWordLists& lists, std::string_view text,
                           int shingleLength, bool pseudoLemma);

// Twice the shared entries over the total entries, in percent, rounded half
// to even; 0 when either list is empty. Entries are matched one to one (a
// multiset intersection), so the result never exceeds 100.
int ShingleMatchPercent(const TShingleList& first, const TShingleList& second);

}  // namespace vb
