// The program's pseudo-random generator: the 32-bit linear congruential
// generator seed = seed * 134775813 + 1 (mod 2^32); a draw below n yields
// (n * seed) div 2^32. One process-wide instance, seeded from the clock unless
// a seed is given; its draws are serialised by a lock, and a worker may own a
// generator of its own derived from it.
#pragma once

#include <cstdint>
#include <mutex>

namespace vb {

class TLcg32 {
 public:
  explicit TLcg32(uint32_t seed = 0) : seed_(seed) {}
  uint32_t Draw(uint32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(n) * seed_) >> 32);
  }
  uint32_t Seed() const { return seed_; }
  void SetSeed(uint32_t seed) { seed_ = seed; }

 private:
  uint32_t seed_;
};

class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  virtual uint32_t Draw(uint32_t n) = 0;
};

// The process-wide generator; thread-safe.
class TGlobalRandom final : public TRandomSource {
 public:
  static TGlobalRandom& Instance();
  uint32_t Draw(uint32_t n) override;
  void Seed(uint32_t seed);
  void SeedFromClock();
  uint32_t CurrentSeed();

 private:
  TGlobalRandom();
  std::mutex mutex_;
  TLcg32 lcg_;
};

// A generator owned by one worker (not shared, no lock).
class TLocalRandom final : public TRandomSource {
 public:
  explicit TLocalRandom(uint32_t seed) : lcg_(seed) {}
  uint32_t Draw(uint32_t n) override { return lcg_.Draw(n); }

 private:
  TLcg32 lcg_;
};

}  // namespace vb
