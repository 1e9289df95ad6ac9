// TCompactShingleIndex: the inverted index of a multiply run's accepted
// shingle lists, sized for runs that keep tens of thousands of articles. Each
// distinct value holds the ids of the lists that contain it, ascending and
// repeated once per occurrence, in a block of a paged arena whose pages never
// move; a value held once by a single list keeps that id in its table slot.
// One pass over a new list's distinct values gives its match with every
// indexed list, equal to ShingleMatchPercent(indexed list, new list).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "similarity/shingles.h"

namespace vb {

// A list prepared for the index (its distinct values, ascending, with their
// counts) and the counters of a probe. Belongs to one thread at a time.
class TShingleProbe {
 public:
  void Assign(const TShingleList& list);
  size_t Length() const { return length_; }
  const std::vector<uint32_t>& Values() const { return values_; }
  const std::vector<uint32_t>& Counts() const { return counts_; }

 private:
  friend class TCompactShingleIndex;

  std::vector<uint32_t> values_;  // distinct, ascending
  std::vector<uint32_t> counts_;  // occurrences of values_[k]
  size_t length_ = 0;
  std::vector<uint32_t> sorted_;  // scratch of Assign
  // Scratch of Probe: common entries by list id (zero outside the ids
  // touched), the ids that share something, and the slot of each value.
  std::vector<uint32_t> common_;
  std::vector<uint32_t> touched_;
  std::vector<uint32_t> refs_;
};

// Multiset common entries of two prepared lists.
uint64_t CommonEntries(const std::vector<uint32_t>& values1, const std::vector<uint32_t>& counts1,
                       const std::vector<uint32_t>& values2, const std::vector<uint32_t>& counts2);

struct TProbeResult {
  std::optional<uint32_t> First;  // first list, from the probe's start on, above the maximum
  int FirstPercent = 0;           // its percentage
  int LastPercent = 0;            // percentage with the most recently added list
};

// Add needs the index alone; Probe only reads it, so any number of threads
// may probe at once, each with its own TShingleProbe.
class TCompactShingleIndex {
 public:
  TCompactShingleIndex();
  ~TCompactShingleIndex();
  TCompactShingleIndex(const TCompactShingleIndex&) = delete;
  TCompactShingleIndex& operator=(const TCompactShingleIndex&) = delete;

  // Indexes the prepared list under the next id (0, 1, ...) and returns it.
  // Throws std::length_error when the index cannot hold it.
  uint32_t Add(const TShingleProbe& list);

  size_t Size() const { return lengths_.size(); }
  uint32_t ListLength(uint32_t id) const { return lengths_.at(id); }
  uint64_t Entries() const { return entries_; }
  // Bytes held (capacities, not just use).
  size_t MemoryBytes() const;

  // Counts the probe's common entries with the lists [from, Size()) and
  // returns the first of them whose percentage exceeds `maxPercent` (a
  // negative maximum is exceeded by any list) and the percentage with the
  // last list. Nothing is found when `from` is not below Size().
  TProbeResult Probe(TShingleProbe& probe, int maxPercent, uint32_t from) const;

  // The percentage for `common` shared entries of lists of these lengths,
  // computed exactly as ShingleMatchPercent does.
  static int PercentOf(uint64_t common, size_t firstLength, size_t secondLength);

 private:
  // `ref`: kEmpty for a free slot; a list id when one list holds the value
  // once; otherwise kBlockFlag | the handle of a block [size][ids].
  struct Slot {
    uint32_t value;
    uint32_t ref;
  };

  size_t Home(uint32_t value) const;
  size_t FindSlot(uint32_t value) const;  // the slot holding `value`, or a free one
  void Grow();
  void Insert(uint32_t value, uint32_t id, uint32_t count);
  uint32_t* Block(uint32_t handle) const;
  uint32_t Allocate(uint32_t capacity);
  void Release(uint32_t handle, uint32_t capacity);

  std::vector<Slot> slots_;
  size_t used_ = 0;
  int shift_ = 0;  // 32 - log2(slot count)
  // Pages of posting blocks; a handle is (page << kPageBits) | offset.
  std::vector<std::unique_ptr<uint32_t[]>> pages_;
  std::vector<size_t> pageWords_;
  size_t pageUsed_ = 0;  // words used in the last ordinary page
  size_t pageLast_ = 0;  // index of that page + 1 (0: none yet)
  std::array<std::vector<uint32_t>, 32> free_;  // released blocks by log2(capacity)
  std::vector<uint32_t> lengths_;
  uint64_t entries_ = 0;
};

}  // namespace vb
