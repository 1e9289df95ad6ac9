/*
 * Maps each shingle value to the ids of the stored lists that contain it, using an open-addressing
 * hash table with linear probing. A slot's ref holds either one id directly, or, with the top bit
 * set, a handle to a block in paged storage whose word 0 is the entry count and whose following
 * words hold ids in ascending order, one word per occurrence. Blocks have power-of-two capacities
 * and are reused through free lists, one per capacity class. TShingleProbe turns a list into
 * sorted distinct values and their counts. Add stores a probe under the next id; Probe counts the
 * entries each stored list shares with a probe and finds the first one that is too similar.
 */
#include "generation/compact_shingle_index.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "text/rounding.h"

namespace vb {
namespace {

// The ref of an unused slot; ids stay below kBlockFlag - 1, so no id equals it.
constexpr uint32_t kEmpty = 0xFFFFFFFF;
// Set in a ref when it holds a block handle rather than an inline id.
constexpr uint32_t kBlockFlag = 0x80000000;
// A power of two, so the index mask and the hash shift work.
constexpr size_t kMinSlots = 1024;
// Ordinary pages hold 2^20 words (4 MB); a block larger than that gets a
// page of its own. Handles must stay below the block flag.
constexpr int kPageBits = 20;
constexpr size_t kPageWords = size_t{1} << kPageBits;
// 2^11 pages: a handle of page << 20 | offset stays below 2^31, which leaves the block flag free.
constexpr size_t kMaxPages = size_t{1} << (31 - kPageBits);

// Blocks hold a power of two of ids, at least two, after their size word.
uint32_t CapacityFor(uint32_t size) { return std::max<uint32_t>(2, std::bit_ceil(size)); }
// The log2 of a capacity indexes free_: capacity 8 is class 3.
size_t ClassOf(uint32_t capacity) { return static_cast<size_t>(std::countr_zero(capacity)); }

}  // namespace

// Sorts a copy and collapses equal runs: [7, 3, 7] gives values [3, 7], counts [1, 2] and length
// 3.
void TShingleProbe::Assign(const TShingleList& list) {
  length_ = list.size();
  sorted_.assign(list.begin(), list.end());
  std::sort(sorted_.begin(), sorted_.end());
  values_.clear();
  counts_.clear();
  for (size_t i = 0; i < sorted_.size();) {
    size_t j = i + 1;
    while (j < sorted_.size() && sorted_[j] == sorted_[i]) ++j;
    values_.push_back(sorted_[i]);
    counts_.push_back(static_cast<uint32_t>(std::min<size_t>(j - i, UINT32_MAX)));
    i = j;
  }
}

// Merges two sorted value lists and sums the smaller count of each shared value: values [3, 7]
// with counts [1, 2] against [7, 9] with [1, 1] gives 1.
uint64_t CommonEntries(const std::vector<uint32_t>& values1, const std::vector<uint32_t>& counts1,
                       const std::vector<uint32_t>& values2, const std::vector<uint32_t>& counts2) {
  uint64_t common = 0;
  size_t i = 0, j = 0;
  while (i < values1.size() && j < values2.size()) {
    if (values1[i] < values2[j]) {
      ++i;
    } else if (values2[j] < values1[i]) {
      ++j;
    } else {
      common += std::min(counts1[i++], counts2[j++]);
    }
  }
  return common;
}

// With 1024 slots the shift is 22, so Home keeps the top 10 bits of the product: 0 .. 1023.
TCompactShingleIndex::TCompactShingleIndex()
    : slots_(kMinSlots, Slot{0, kEmpty}), shift_(32 - std::countr_zero(kMinSlots)) {}

TCompactShingleIndex::~TCompactShingleIndex() = default;

// Twice the shared entries over the summed lengths, as a percentage rounded half to even: 5 shared
// entries between lists of 10 and 10 give 50.
int TCompactShingleIndex::PercentOf(uint64_t common, size_t firstLength, size_t secondLength) {
  if (firstLength == 0 || secondLength == 0) return 0;
  const auto total = static_cast<double>(firstLength + secondLength);
  return static_cast<int>(RoundHalfEven(static_cast<double>(common * 200) / total));
}

size_t TCompactShingleIndex::MemoryBytes() const {
  size_t bytes = sizeof(*this) + slots_.capacity() * sizeof(Slot) +
                 pages_.capacity() * sizeof(pages_[0]) + pageWords_.capacity() * sizeof(size_t) +
                 lengths_.capacity() * sizeof(uint32_t);
  for (size_t words : pageWords_) bytes += words * sizeof(uint32_t);
  for (const auto& list : free_) bytes += list.capacity() * sizeof(uint32_t);
  return bytes;
}

size_t TCompactShingleIndex::Home(uint32_t value) const {
  // Fibonacci hashing: the top bits of the product index the table.
  return static_cast<size_t>((value * 0x9E3779B1u) >> shift_);
}

// This ends at the value's own slot or at the first empty one; the load limit keeps empty slots in
// the table.
size_t TCompactShingleIndex::FindSlot(uint32_t value) const {
  const size_t mask = slots_.size() - 1;
  size_t i = Home(value);
  while (slots_[i].ref != kEmpty && slots_[i].value != value) i = (i + 1) & mask;
  return i;
}

// Doubling the table and lowering the shift by one gives Home one more bit; blocks stay where they
// are because slots only carry their refs.
void TCompactShingleIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, kEmpty});
  old.swap(slots_);
  --shift_;
  for (const Slot& slot : old)
    if (slot.ref != kEmpty) slots_[FindSlot(slot.value)] = slot;
}

// The page index sits above bit 20 and the word offset within the page below it.
uint32_t* TCompactShingleIndex::Block(uint32_t handle) const {
  return pages_[handle >> kPageBits].get() + (handle & (kPageWords - 1));
}

// A freed block of the same class is reused first. Otherwise the block is cut from the current
// page, and a block larger than a page gets a page of its own at offset 0. pageLast_ counts pages
// from 1, and 0 means no page is open yet.
uint32_t TCompactShingleIndex::Allocate(uint32_t capacity) {
  auto& freed = free_[ClassOf(capacity)];
  if (!freed.empty()) {
    const uint32_t handle = freed.back();
    freed.pop_back();
    return handle;
  }
  const size_t words = size_t{capacity} + 1;
  const bool newPage = words > kPageWords || pageLast_ == 0 || pageUsed_ + words > kPageWords;
  // Throws before anything changes.
  if (newPage && pages_.size() >= kMaxPages)
    throw std::length_error("Shingle index: the posting store is full");
  if (words > kPageWords) {
    pages_.push_back(std::make_unique_for_overwrite<uint32_t[]>(words));
    pageWords_.push_back(words);
    return static_cast<uint32_t>((pages_.size() - 1) << kPageBits);
  }
  if (newPage) {
    // Cut what the full page has left into free blocks, then open a new one.
    if (pageLast_ != 0) {
      // The rest of the page is cut largest-first into blocks of 2^k + 1 words: 10 words left give
      // one 9-word block (k 3), and the last word stays unused.
      for (int k = kPageBits - 1; k >= 1; --k) {
        const size_t blockWords = (size_t{1} << k) + 1;
        if (kPageWords - pageUsed_ < blockWords) continue;
        free_[static_cast<size_t>(k)].push_back(
            static_cast<uint32_t>(((pageLast_ - 1) << kPageBits) | pageUsed_));
        pageUsed_ += blockWords;
      }
    }
    pages_.push_back(std::make_unique_for_overwrite<uint32_t[]>(kPageWords));
    pageWords_.push_back(kPageWords);
    pageLast_ = pages_.size();
    pageUsed_ = 0;
  }
  const auto handle = static_cast<uint32_t>(((pageLast_ - 1) << kPageBits) | pageUsed_);
  pageUsed_ += words;
  return handle;
}

// The words stay in their page and are only recorded for reuse by the same class.
void TCompactShingleIndex::Release(uint32_t handle, uint32_t capacity) {
  free_[ClassOf(capacity)].push_back(handle);
}

void TCompactShingleIndex::Insert(uint32_t value, uint32_t id, uint32_t count) {
  // Keeps use at three quarters or less: with 1024 slots, the table grows before a 769th value is
  // placed.
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  const size_t i = FindSlot(value);
  const uint32_t ref = slots_[i].ref;
  // A value met once in a new slot keeps its id inline, with no block.
  if (ref == kEmpty && count == 1) {
    slots_[i] = Slot{value, id};
    ++used_;
    return;
  }
  uint32_t size = 0;
  uint32_t* block = nullptr;
  if (ref == kEmpty) {
    ++used_;
  } else if (ref & kBlockFlag) {
    block = Block(ref & ~kBlockFlag);
    size = block[0];
  } else {
    size = 1;  // the id held in the slot
  }
  // Bounds newSize to at most half the range of uint32_t, so the sum cannot wrap.
  if (count > UINT32_MAX / 2 - size) throw std::length_error("Shingle index: posting list too long");
  const uint32_t newSize = size + count;
  uint32_t handle = (ref != kEmpty && (ref & kBlockFlag)) ? ref & ~kBlockFlag : 0;
  // A block moves only when the capacity class rises: size 2 to 3 moves from capacity 2 to 4,
  // while 3 to 4 stays in place.
  if (!block || CapacityFor(newSize) > CapacityFor(size)) {
    const uint32_t moved = Allocate(CapacityFor(newSize));
    uint32_t* target = Block(moved);
    if (block) {
      std::copy_n(block + 1, size, target + 1);
      Release(handle, CapacityFor(size));
    } else if (size == 1) {
      // The inline id becomes the first entry of the new block.
      target[1] = ref;
    }
    block = target;
    handle = moved;
  }
  // A list that holds the value k times adds a run of k equal ids; Probe reads these runs back as
  // counts.
  std::fill_n(block + 1 + size, count, id);
  block[0] = newSize;
  slots_[i] = Slot{value, handle | kBlockFlag};
}

// Ids are given in increasing order, so every block stays sorted by id. The table grows once for
// all the new values before the inserts.
uint32_t TCompactShingleIndex::Add(const TShingleProbe& list) {
  if (lengths_.size() >= kBlockFlag - 1) throw std::length_error("Shingle index: too many lists");
  if (list.Length() > UINT32_MAX) throw std::length_error("Shingle index: list too long");
  const auto id = static_cast<uint32_t>(lengths_.size());
  if ((used_ + list.values_.size()) * 4 > slots_.size() * 3) Grow();
  for (uint32_t value : list.values_) __builtin_prefetch(&slots_[Home(value)]);
  for (size_t k = 0; k < list.values_.size(); ++k) Insert(list.values_[k], id, list.counts_[k]);
  lengths_.push_back(static_cast<uint32_t>(list.Length()));
  entries_ += list.Length();
  return id;
}

// Ids below `from` are ignored. The result gives the smallest id whose percentage exceeds
// maxPercent, with that percentage, and the percentage of the last stored list.
TProbeResult TCompactShingleIndex::Probe(TShingleProbe& probe, int maxPercent,
                                         uint32_t from) const {
  TProbeResult result;
  const size_t n = lengths_.size();
  if (from >= n) return result;
  // The probe's scratch arrays grow with the index and are reused; `common` is all zero between
  // calls because the end of the call clears it.
  if (probe.common_.size() < n) probe.common_.resize(n, 0);
  // Every id is written to the next place of `touched`, which only advances
  // when the id is new: no branch per posting.
  if (probe.touched_.size() < n + 1) probe.touched_.resize(n + 1);
  uint32_t* common = probe.common_.data();
  uint32_t* touched = probe.touched_.data();
  size_t touchedCount = 0;
  const auto& values = probe.values_;
  const size_t k = values.size();
  probe.refs_.resize(k);

  // The slots and blocks lie all over memory: ask for them all before using
  // any, so the fetches overlap.
  for (size_t i = 0; i < k; ++i) __builtin_prefetch(&slots_[Home(values[i])]);
  for (size_t i = 0; i < k; ++i) {
    const uint32_t ref = slots_[FindSlot(values[i])].ref;
    probe.refs_[i] = ref;
    if (ref != kEmpty && (ref & kBlockFlag)) __builtin_prefetch(Block(ref & ~kBlockFlag));
  }
  auto bump = [&](uint32_t id, uint32_t add) {
    touched[touchedCount] = id;
    touchedCount += common[id] == 0;
    common[id] += add;
  };
  for (size_t i = 0; i < k; ++i) {
    const uint32_t ref = probe.refs_[i];
    if (ref == kEmpty) continue;
    if (!(ref & kBlockFlag)) {
      // An inline id means the list holds the value once.
      if (ref >= from) bump(ref, 1);
      continue;
    }
    const uint32_t* block = Block(ref & ~kBlockFlag);
    const uint32_t* p = block + 1;
    const uint32_t* end = p + block[0];
    // Blocks are sorted by id, so a binary search skips the ids below `from`.
    if (*p < from) p = std::lower_bound(p, end, from);
    const uint32_t wanted = probe.counts_[i];
    while (p != end) {
      // A run of one id: that list holds the value this many times.
      const uint32_t id = *p;
      const uint32_t* run = p + 1;
      while (run != end && *run == id) ++run;
      // The smaller of the two counts: a value held twice by the probe and three times by the list
      // adds 2.
      bump(id, std::min(wanted, static_cast<uint32_t>(run - p)));
      p = run;
    }
  }

  const size_t length = probe.length_;
  if (maxPercent < 0) {
    // Here First is `from` even when that list shares nothing.
    result.First = from;  // every percentage exceeds a negative maximum
  } else {
    for (size_t t = 0; t < touchedCount; ++t) {
      const uint32_t id = touched[t];
      // `touched` is in order of first hit, not of id, so only a smaller id can replace the one
      // found.
      if (result.First && id > *result.First) continue;
      if (PercentOf(common[id], lengths_[id], length) > maxPercent) result.First = id;
    }
  }
  if (result.First)
    result.FirstPercent = PercentOf(common[*result.First], lengths_[*result.First], length);
  // `from` < n, so the last list was counted if it shares anything.
  result.LastPercent = PercentOf(common[n - 1], lengths_[n - 1], length);
  // Only the entries that were hit are reset, so the cost follows the hits rather than the number
  // of lists.
  for (size_t t = 0; t < touchedCount; ++t) common[touched[t]] = 0;
  return result;
}

}  // namespace vb
