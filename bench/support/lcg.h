// Lcg: the small fixed random generator of the benchmark inputs. Unlike the
// std:: distributions, its output is the same with every library and on
// every machine, so a seed always gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vb::bench {

class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // A number in [0, n); n must not be 0.
  size_t Below(size_t n) { return static_cast<size_t>(Next()) % n; }

 private:
  uint32_t state_;
};

}  // namespace vb::bench
