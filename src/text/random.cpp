/*
 * The process-wide generator is a function-local static, built on first use and seeded from the
 * clock. Every read or change of its TLcg32 holds mutex_, the constructor's seeding included.
 */
#include "text/random.h"

#include <chrono>

namespace vb {

TGlobalRandom& TGlobalRandom::Instance() {
  static TGlobalRandom instance;
  return instance;
}

TGlobalRandom::TGlobalRandom() { SeedFromClock(); }

uint32_t TGlobalRandom::Draw(uint32_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  return lcg_.Draw(n);
}

void TGlobalRandom::Seed(uint32_t seed) {
  std::lock_guard<std::mutex> lock(mutex_);
  lcg_.SetSeed(seed);
}

void TGlobalRandom::SeedFromClock() {
  // The clock is read before the lock is taken, and only the low 32 bits of the tick count become
  // the seed.
  auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::lock_guard<std::mutex> lock(mutex_);
  lcg_.SetSeed(static_cast<uint32_t>(ticks));
}

uint32_t TGlobalRandom::CurrentSeed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lcg_.Seed();
}

}  // namespace vb
