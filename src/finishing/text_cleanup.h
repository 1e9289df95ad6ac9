// The tidying of a generated article: up to five fixed steps (one row, no
// space before punctuation, a space after it, no runs of spaces, a capital at
// the start of each sentence), each switched by its own flag, in place. No
// space is inserted after a mark that stands between two digits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "finishing/syn_search.h"

namespace vb {

// Runs the enabled steps in their fixed order on `text`. The flags are those
// of the run's settings, in the same order. Safe to call from many threads.
void CleanUpArticle(std::string& text, bool onePerRow, bool deleteSpaces, bool insertSpaces,
                    bool deleteExtraSpaces, bool capitalizeSentences);

// The sentence breaks that capitalisation works from: every ". " run, every
// run of line breaks, and a period at the very end, without overlap, in order.
std::vector<TSynSearch> FindSentenceBreaks(std::string_view text);

}  // namespace vb
