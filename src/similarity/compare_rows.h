// The two heavy steps of the Compare command over rows of texts: building
// the rows' shingle lists (spread over threads) and comparing every row with
// every later row, each pair once, both rows recording the same percentage.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "similarity/compare_stat.h"
#include "similarity/language_lists.h"
#include "similarity/shingles.h"

namespace vb {

// A row without text has no list (and takes part in no comparison).
using TRowShingles = std::vector<std::optional<TShingleList>>;

// Index: one shingle index over all rows, each row queried against the later
// rows. Literal: ShingleMatchPercent for every pair. The results are equal.
enum class TCompareMethod { Index, Literal };

// BuildShingles of every text into out[k] (resized to the texts), using up to
// `threads` threads (0: one per processor). The texts must stay alive and
// unchanged during the call. An exception of a worker is rethrown here.
void BuildShingleLists(const TLanguageWordLists& lists, const std::vector<std::string_view>& texts,
                       int shingleLength, bool pseudoLemma, unsigned threads,
                       std::vector<TShingleList>& out);

struct TComparePairsHooks {
  // Called with row i before its comparisons, for i = 0, 10, 20, ...
  std::function<void(size_t row)> RowStarted;
  // Polled after every pair; true stops all comparisons at once.
  std::function<bool()> Cancelled;
};

// For i < j, both with lists: p = ShingleMatchPercent(row i, row j), then
// stats[i].AddResult(p, j) and stats[j].AddResult(p, i), in the order of i,
// then j. `stats` must have one record per row. False when cancelled.
bool CompareAllPairs(const TRowShingles& rows, std::vector<TCompareStat>& stats,
                     TCompareMethod method, const TComparePairsHooks& hooks = {});

}  // namespace vb
