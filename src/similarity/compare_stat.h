// The texts of the Compare command and what each collects: TTextItem is one
// compared text, TCompareStat the match percentages of one text with the
// others (by their row numbers) and their running statistics.
#pragma once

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

// The comparison results of one text. Keys holds, for every text this one
// was compared with, that text's row number (0-based index + 1); Matches the
// percentage with it, in step with Keys. The lists change only through
// AddResult.
class TCompareStat {
 public:
  TCompareStat() = default;
  explicit TCompareStat(const TTextItem& item) : Text(item.Text), FileName(item.FileName) {}

  std::string Text;
  std::string FileName;

  const std::vector<int32_t>& Keys() const { return keys_; }
  const std::vector<int32_t>& Matches() const { return matches_; }
  const TValueStat& Stat() const { return stat_; }
  // True once at least one comparison was recorded.
  bool Compared() const { return stat_.Count > 0; }

  // Records the percentage with the text of 0-based index `otherIndex`: a new
  // key is appended, a known one has its match overwritten; the statistics
  // take the value either way.
  void AddResult(int32_t percent, int32_t otherIndex);

 private:
  std::vector<int32_t> keys_;
  std::vector<int32_t> matches_;
  TValueStat stat_;
  bool ascending_ = true;  // keys_ strictly ascending, so a lookup can bisect
};

}  // namespace vb
