#include "text/random.h"

#include <chrono>

namespace vb {

GlobalRandom& GlobalRandom::Instance() {
  static GlobalRandom instance;
  return instance;
}

GlobalRandom::GlobalRandom() { SeedFromClock(); }

uint32_t GlobalRandom::Draw(uint32_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  return lcg_.Draw(n);
}

void GlobalRandom::Seed(uint32_t seed) {
  std::lock_guard<std::mutex> lock(mutex_);
  lcg_.SetSeed(seed);
}

void GlobalRandom::SeedFromClock() {
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::lock_guard<std::mutex> lock(mutex_);
  lcg_.SetSeed(static_cast<uint32_t>(ticks));
}

uint32_t GlobalRandom::CurrentSeed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lcg_.Seed();
}

}  // namespace vb
