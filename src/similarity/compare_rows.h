// The two heavy steps of the Compare command over rows of texts: building
// the rows' shingle lists (spread over threads) and comparing every row with
// every later row, each pair once, both rows recording the same percentage.
// TRowMatches keeps the lists (and their index) instead of the pairwise
// percentages, so memory grows with the rows, not with the pairs, and gives
// one row's matches again on demand.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "similarity/compare_stat.h"
#include "similarity/language_lists.h"
#include "similarity/shingle_index.h"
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

// The rows of one comparison. CompareAllPairs records every pair's
// percentage in the rows' statistics; afterwards MatchesOf gives any row's
// match with each row it was compared with (after a cancel: only the pairs
// compared before it), computed again from the kept lists. Memory: the lists,
// and with the index method their shingle index; nothing per pair.
// Threads: one at a time (MatchesOf uses scratch space of the object).
class TRowMatches : public TRowMatchSource {
 public:
  TRowMatches() = default;  // no rows
  TRowMatches(TRowShingles rows, TCompareMethod method);

  size_t Size() const { return rows_.size(); }

  // For i < j, both with lists: p = ShingleMatchPercent(row i, row j) goes
  // into the statistics of both rows, pair by pair in the order of i, then j
  // (the statistics are filled in once at the end). `stats` must have one
  // record per row. False when cancelled; the pairs compared until then are
  // those MatchesOf gives, and those the statistics took.
  bool CompareAllPairs(std::vector<TCompareStat>& stats, const TComparePairsHooks& hooks = {});

  // Row `row`'s match with every other row with a list whose pair was
  // compared, ascending by row; none for a row without a list.
  void MatchesOf(size_t row, std::vector<TRowMatch>& out) const override;

 private:
  bool PairCompared(size_t i, size_t j) const;  // i < j

  TRowShingles rows_;
  TCompareMethod method_ = TCompareMethod::Index;
  std::unique_ptr<TShingleIndex> index_;  // the index method's, over all rows
  // The pairs (i, j) compared so far, in the order of i, then j: every pair
  // of a row below completeRows_, and of row completeRows_ those with j below
  // partialEnd_.
  size_t completeRows_ = 0;
  size_t partialEnd_ = 0;
  mutable TShingleQuery query_;
  mutable std::vector<int> percents_;
};

// The same for rows that are not needed afterwards.
bool CompareAllPairs(const TRowShingles& rows, std::vector<TCompareStat>& stats,
                     TCompareMethod method, const TComparePairsHooks& hooks = {});

}  // namespace vb
