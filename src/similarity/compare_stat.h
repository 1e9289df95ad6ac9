// The texts of the Compare command and what each collects: TTextItem is one
// compared text, TCompareStat the running statistics of its match
// percentages with the others. The percentages themselves are not kept (for
// tens of thousands of texts they would not fit in memory): a
// TRowMatchSource gives one text's matches on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "similarity/value_stat.h"

namespace vb {

// One compared text, and the full path of the file it came from (empty for
// texts typed in or given one per row).
struct TTextItem {
  std::string Text;
  std::string FileName;
};

// The comparison results of one text: its maximum, minimum and average match
// with the texts it was compared with. Changes only through AddResult.
class TCompareStat {
 public:
  TCompareStat() = default;
  explicit TCompareStat(const TTextItem& item) : Text(item.Text), FileName(item.FileName) {}
  explicit TCompareStat(TTextItem&& item)
      : Text(std::move(item.Text)), FileName(std::move(item.FileName)) {}

  std::string Text;
  std::string FileName;

  const TValueStat& Stat() const { return stat_; }
  // True once at least one comparison was recorded.
  bool Compared() const { return stat_.Count > 0; }

  // Records the percentage of one comparison in the statistics.
  void AddResult(int32_t percent);
  // Records many comparisons at once, summed up in `more`: the statistics
  // are those that AddResult of each of them would give.
  void AddResults(const TValueStat& more);

 private:
  TValueStat stat_;
};

// One text's match with one other text: that text's row number (0-based
// index + 1) and the percentage.
struct TRowMatch {
  int32_t Key = 0;
  int32_t Match = 0;
  bool operator==(const TRowMatch&) const = default;
};

// Gives, for one row, its match with every row it was compared with, in
// ascending row order. The compare results window reads the selected row's
// matches through it; the command line streams every row's.
class TRowMatchSource {
 public:
  virtual ~TRowMatchSource() = default;
  // Replaces `out` with the matches of `row` (none for an unknown row).
  virtual void MatchesOf(size_t row, std::vector<TRowMatch>& out) const = 0;
};

}  // namespace vb
