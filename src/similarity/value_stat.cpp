#include "similarity/value_stat.h"

#include "text/rounding.h"

namespace vb {

int32_t AddStatValue(TValueStat& stat, int32_t value) {
  if (stat.Count == 0) {
    stat.Max = value;
    stat.Min = value;
  } else {
    if (value > stat.Max) stat.Max = value;
    if (value < stat.Min) stat.Min = value;
  }
  ++stat.Count;
  stat.Total += value;
  // The average lies between the extremes, so it fits 32 bits.
  stat.Average = static_cast<int32_t>(
      RoundHalfEven(static_cast<double>(stat.Total) / static_cast<double>(stat.Count)));
  return stat.Average;
}

}  // namespace vb
