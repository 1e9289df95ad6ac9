#include "similarity/shingle_index.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "text/rounding.h"

namespace vb {
namespace {

constexpr size_t kMinSlots = 16;
constexpr uint32_t kMaxArenaWords = 0x7FFFFFFF;

// Posting blocks grow through capacities 2, 3, 4, 6, 8, 12, 16, 24, ...
// (powers of two and three quarters of them), which keeps the spare room of
// a block at a quarter of its size on average.
uint32_t CapacityFor(uint32_t size) {
  if (size <= 2) return 2;
  const uint32_t power = std::bit_ceil(size);
  const uint32_t threeQuarters = power / 2 + power / 4;
  return size <= threeQuarters ? threeQuarters : power;
}

// The table holds at most four fifths of its slots and grows by half.
bool Crowded(size_t used, size_t slots) { return used * 5 > slots * 4; }

}  // namespace

void TShingleQuery::Assign(const TShingleList& list) {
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

TShingleIndex::TShingleIndex() { Clear(); }

void TShingleIndex::Clear() {
  slots_.assign(kMinSlots, Slot{0, kEmpty});
  slots_.shrink_to_fit();
  used_ = 0;
  arena_ = {};
  holes_ = 0;
  lengths_ = {};
  sorted_ = {};
}

void TShingleIndex::Reserve(size_t lists, size_t entries) {
  lengths_.reserve(lists);
  // Distinct values are at most the entries; shared values need fewer slots
  // and some arena, so make room for about half of each.
  const size_t values = entries / 2;
  if (Crowded(values, slots_.size())) Rehash(values * 5 / 4 + 1);
  arena_.reserve(std::min<size_t>(entries / 2, kMaxArenaWords));
}

size_t TShingleIndex::MemoryBytes() const {
  return sizeof(*this) + slots_.capacity() * sizeof(Slot) + arena_.capacity() * sizeof(uint32_t) +
         lengths_.capacity() * sizeof(uint32_t) + sorted_.capacity() * sizeof(uint32_t);
}

size_t TShingleIndex::Home(uint32_t value) const {
  // Scatter the value over 32 bits, then scale it to the table's size.
  const uint64_t mixed = static_cast<uint32_t>(value * 0x9E3779B1u);
  return static_cast<size_t>((mixed * slots_.size()) >> 32);
}

const TShingleIndex::Slot* TShingleIndex::Find(uint32_t value) const {
  const size_t count = slots_.size();
  for (size_t i = Home(value);;) {
    const Slot& slot = slots_[i];
    if (slot.ref == kEmpty) return nullptr;
    if (slot.value == value) return &slot;
    if (++i == count) i = 0;
  }
}

void TShingleIndex::Postings(const Slot& slot, const uint32_t*& begin,
                             const uint32_t*& end) const {
  if (slot.ref & kBlockFlag) {
    const uint32_t* block = arena_.data() + (slot.ref & ~kBlockFlag);
    begin = block + 1;
    end = begin + block[0];
  } else {
    begin = &slot.ref;
    end = begin + 1;
  }
}

void TShingleIndex::Rehash(size_t slotCount) {
  if (slotCount > (size_t{1} << 32)) throw std::length_error("Shingle index: too many values");
  std::vector<Slot> old(std::max(slotCount, kMinSlots), Slot{0, kEmpty});
  old.swap(slots_);
  const size_t count = slots_.size();
  for (const Slot& slot : old) {
    if (slot.ref == kEmpty) continue;
    size_t i = Home(slot.value);
    while (slots_[i].ref != kEmpty)
      if (++i == count) i = 0;
    slots_[i] = slot;
  }
}

uint32_t TShingleIndex::Allocate(uint32_t capacity) {
  const size_t offset = arena_.size();
  const size_t end = offset + 1 + capacity;
  if (end > kMaxArenaWords) throw std::length_error("Shingle index: the posting store is full");
  // Grow by half rather than double: the arena is most of the index.
  if (end > arena_.capacity())
    arena_.reserve(std::min<size_t>(std::max(end, arena_.capacity() + arena_.capacity() / 2),
                                    kMaxArenaWords));
  arena_.resize(end);
  return static_cast<uint32_t>(offset);
}

void TShingleIndex::Compact() {
  std::vector<uint32_t> packed;
  packed.reserve(arena_.size() - holes_);
  for (Slot& slot : slots_) {
    if (slot.ref == kEmpty || !(slot.ref & kBlockFlag)) continue;
    const uint32_t* block = arena_.data() + (slot.ref & ~kBlockFlag);
    const uint32_t size = block[0];
    const auto offset = static_cast<uint32_t>(packed.size());
    packed.insert(packed.end(), block, block + 1 + size);
    packed.resize(packed.size() + (CapacityFor(size) - size));
    slot.ref = offset | kBlockFlag;
  }
  arena_.swap(packed);
  holes_ = 0;
}

void TShingleIndex::Insert(uint32_t value, TShingleListId id, uint32_t count) {
  if (Crowded(used_ + 1, slots_.size())) Rehash(slots_.size() + slots_.size() / 2);
  const size_t slotCount = slots_.size();
  size_t i = Home(value);
  while (slots_[i].ref != kEmpty && slots_[i].value != value)
    if (++i == slotCount) i = 0;

  uint32_t size = 0;    // ids already held
  uint32_t offset = 0;  // their block, when there is one
  const uint32_t ref = slots_[i].ref;
  const bool hadBlock = ref != kEmpty && (ref & kBlockFlag);
  if (ref == kEmpty) {
    ++used_;
    if (count == 1) {
      slots_[i] = Slot{value, id};
      return;
    }
  } else if (hadBlock) {
    offset = ref & ~kBlockFlag;
    size = arena_[offset];
  } else {
    size = 1;  // the id held inline
  }

  if (count > UINT32_MAX - size) throw std::length_error("Shingle index: posting list too long");
  const uint32_t newSize = size + count;
  if (!hadBlock || CapacityFor(newSize) > CapacityFor(size)) {
    // Allocate may move the arena: work with offsets only. The old block is
    // left behind as a hole until the next compaction.
    const uint32_t moved = Allocate(CapacityFor(newSize));
    if (hadBlock) {
      std::copy_n(arena_.begin() + offset + 1, size, arena_.begin() + moved + 1);
      holes_ += 1 + CapacityFor(size);
    } else if (size == 1) {
      arena_[moved + 1] = ref;
    }
    offset = moved;
  }
  std::fill_n(arena_.begin() + offset + 1 + size, count, id);
  arena_[offset] = newSize;
  slots_[i] = Slot{value, offset | kBlockFlag};
}

TShingleListId TShingleIndex::Add(const TShingleList& list) {
  if (lengths_.size() >= kMaxLists) throw std::length_error("Shingle index: too many lists");
  if (list.size() > UINT32_MAX) throw std::length_error("Shingle index: list too long");
  const auto id = static_cast<TShingleListId>(lengths_.size());
  sorted_.assign(list.begin(), list.end());
  std::sort(sorted_.begin(), sorted_.end());
  for (size_t i = 0; i < sorted_.size();) {
    size_t j = i + 1;
    while (j < sorted_.size() && sorted_[j] == sorted_[i]) ++j;
    Insert(sorted_[i], id, static_cast<uint32_t>(j - i));
    i = j;
  }
  if (holes_ * 4 > arena_.size()) Compact();
  lengths_.push_back(static_cast<uint32_t>(list.size()));
  return id;
}

int TShingleIndex::PercentOf(uint64_t common, size_t firstLength, size_t secondLength) {
  if (firstLength == 0 || secondLength == 0) return 0;
  const auto total = static_cast<double>(firstLength + secondLength);
  return static_cast<int>(RoundHalfEven(static_cast<double>(common * 200) / total));
}

int TShingleIndex::Percent(const TShingleQuery& query, TShingleListId id) const {
  if (id >= Size()) throw std::out_of_range("Shingle index: no list with this id");
  if (query.length_ == 0 || lengths_[id] == 0) return 0;
  uint64_t common = 0;
  for (size_t k = 0; k < query.values_.size(); ++k) {
    const Slot* slot = Find(query.values_[k]);
    if (!slot) continue;
    const uint32_t *begin, *end;
    Postings(*slot, begin, end);
    const auto [first, last] = std::equal_range(begin, end, id);
    common += std::min<uint64_t>(query.counts_[k], static_cast<uint64_t>(last - first));
  }
  return PercentOf(common, lengths_[id], query.length_);
}

std::optional<int> TShingleIndex::PercentWithLast(const TShingleQuery& query) const {
  if (lengths_.empty()) return std::nullopt;
  return Percent(query, static_cast<TShingleListId>(lengths_.size() - 1));
}

void TShingleIndex::CountCommon(TShingleQuery& query, TShingleListId from,
                                TShingleListId to) const {
  if (query.common_.size() < lengths_.size()) query.common_.resize(lengths_.size(), 0);
  query.touched_.clear();
  if (from >= to) return;
  uint32_t* common = query.common_.data();
  for (size_t k = 0; k < query.values_.size(); ++k) {
    const Slot* slot = Find(query.values_[k]);
    if (!slot) continue;
    const uint32_t *p, *end;
    Postings(*slot, p, end);
    if (*p < from) p = std::lower_bound(p, end, from);
    const uint32_t wanted = query.counts_[k];
    while (p != end && *p < to) {
      // A run of equal ids: that list holds the value this many times.
      const uint32_t id = *p;
      const uint32_t* run = p + 1;
      while (run != end && *run == id) ++run;
      const auto held = static_cast<uint32_t>(run - p);
      if (common[id] == 0) query.touched_.push_back(id);
      common[id] += std::min(wanted, held);
      p = run;
    }
  }
}

void TShingleIndex::ResetCounts(TShingleQuery& query) {
  for (TShingleListId id : query.touched_) query.common_[id] = 0;
  query.touched_.clear();
}

std::optional<TShingleListId> TShingleIndex::FirstExceeding(TShingleQuery& query, int maxPercent,
                                                            TShingleListId from) const {
  if (from >= Size()) return std::nullopt;
  // Lists sharing nothing give 0, which exceeds only a negative maximum.
  if (maxPercent < 0) return from;
  CountCommon(query, from, static_cast<TShingleListId>(Size()));
  std::optional<TShingleListId> found;
  for (TShingleListId id : query.touched_) {
    if (found && id > *found) continue;
    if (PercentOf(query.common_[id], lengths_[id], query.length_) > maxPercent) found = id;
  }
  ResetCounts(query);
  return found;
}

void TShingleIndex::Percentages(TShingleQuery& query, TShingleListId from, TShingleListId to,
                                std::vector<int>& out) const {
  to = static_cast<TShingleListId>(std::min<size_t>(to, Size()));
  out.assign(from < to ? to - from : 0, 0);
  if (out.empty()) return;
  CountCommon(query, from, to);
  for (TShingleListId id : query.touched_)
    out[id - from] = PercentOf(query.common_[id], lengths_[id], query.length_);
  ResetCounts(query);
}

}  // namespace vb
