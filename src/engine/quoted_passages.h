// The passages the editor's quote-marking commands fence as unchangeable:
// quote characters paired in text order, the first of a pair opening and
// the next closing, so that a passage already fenced still closes its pair
// and the text between two quoted passages is never taken for one. Pure
// functions, any thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/markup_spans.h"

namespace vb {

// Every pair of `quote` characters ('"' or '\'') of `text` (Windows-1251)
// whose passage may be fenced: at least one character between the quotes
// and none of them a quote of either kind or a round bracket. The spans
// include both quotes, in text order. Quotes inside a "(((...)))" passage
// are not counted; for '\'' a quote between two letters or digits is an
// apostrophe ("don't"), neither opening nor closing a pair.
std::vector<TMarkupSpan> QuotedPassages(std::string_view text, char quote);

}  // namespace vb
