// Rounding of averages and percentages: to the nearest integer, halves to the
// even neighbour (12.5 -> 12, 13.5 -> 14).
#pragma once

#include <cmath>
#include <cstdint>

namespace vb {

inline int64_t RoundHalfEven(double value) {
  return static_cast<int64_t>(std::nearbyint(value));  // default FE_TONEAREST is half-even
}

}  // namespace vb
