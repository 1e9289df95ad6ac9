// Running statistics of integer values (maximum, minimum, average, count,
// total), as kept for match percentages and article sizes.
#pragma once

#include <cstdint>

namespace vb {

struct TValueStat {
  int32_t Max = 0;
  int32_t Min = 0;
  int32_t Average = 0;
  int32_t Count = 0;
  int64_t Total = 0;  // 64-bit so that long runs of large sizes cannot overflow
};

// Adds one value: the first value sets both extremes, later ones widen them
// (0 is a value like any other); the average is the total over the count,
// rounded half to even. Returns the new average.
int32_t AddStatValue(TValueStat& stat, int32_t value);

}  // namespace vb
