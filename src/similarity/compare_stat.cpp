/*
 * Merges summed comparison results into one TValueStat, working the average out again from Total
 * and Count each time.
 */
#include "similarity/compare_stat.h"

#include <algorithm>

#include "text/rounding.h"

namespace vb {

void TCompareStat::AddResult(int32_t percent) { AddStatValue(stat_, percent); }

void TCompareStat::AddResults(const TValueStat& more) {
  // An empty batch changes nothing, which also keeps the division below from meeting a zero count.
  if (more.Count == 0) return;
  // The first batch takes its max and min as they are.
  if (stat_.Count == 0) {
    stat_.Max = more.Max;
    stat_.Min = more.Min;
  } else {
    stat_.Max = std::max(stat_.Max, more.Max);
    stat_.Min = std::min(stat_.Min, more.Min);
  }
  stat_.Count += more.Count;
  stat_.Total += more.Total;
  // The average is rounded by RoundHalfEven from Total / Count; for example, a total of 5 over 2
  // comparisons gives 2.5 before rounding.
  stat_.Average = static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(stat_.Total) / static_cast<double>(stat_.Count)));
}

}  // namespace vb
