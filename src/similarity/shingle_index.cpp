#include "similarity/shingle_index.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

#include "text/rounding.h"

namespace vb {
namespace {

constexpr uint32_t kEmpty = 0xFFFFFFFF;
constexpr uint32_t kBlockFlag = 0x80000000;
// Segment i starts with kMinSlots + i / 2 cells: the sizes stay spread over
// one growth step, so the segments grow at different times and the table as a
// whole is never all freshly grown (and half empty) at once.
constexpr size_t kMinSlots = 128;
// Ordinary pages hold 2^20 words (4 MB); a block larger than that gets a
// page of its own. Handles must stay below the block flag.
constexpr int kPageBits = 20;
constexpr size_t kPageWords = size_t{1} << kPageBits;
constexpr size_t kMaxPages = size_t{1} << (31 - kPageBits);
// A binary search in a posting block, against walking one posting.
constexpr uint64_t kSearchCost = 16;

// Blocks hold a power of two of ids, at least two, after their size word.
uint32_t CapacityFor(uint32_t size) { return std::max<uint32_t>(2, std::bit_ceil(size)); }
size_t ClassOf(uint32_t capacity) { return static_cast<size_t>(std::countr_zero(capacity)); }

// A segment holds at most nine tenths of its cells, and grows by 30 %: a
// table of tens of millions of values then costs about 10 bytes a value.
bool Crowded(size_t used, size_t cells) { return used * 10 > cells * 9; }
size_t Grown(size_t cells) { return cells + cells * 3 / 10; }

template <typename T>
size_t CapacityBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

// `out` = `list` in ascending order; `spare` is scratch. Long lists are
// sorted by their four bytes, lowest first (stable counting passes, all four
// counted in one read); short ones by comparison.
void SortValues(const TShingleList& list, std::vector<uint32_t>& out,
                std::vector<uint32_t>& spare) {
  const size_t n = list.size();
  if (n < 256) {
    out.assign(list.begin(), list.end());
    std::sort(out.begin(), out.end());
    return;
  }
  std::array<std::array<uint32_t, 256>, 4> counts{};
  for (uint32_t v : list) {
    ++counts[0][v & 0xFF];
    ++counts[1][(v >> 8) & 0xFF];
    ++counts[2][(v >> 16) & 0xFF];
    ++counts[3][v >> 24];
  }
  out.resize(n);
  spare.resize(n);
  const uint32_t* from = list.data();
  uint32_t* buffers[2] = {spare.data(), out.data()};
  for (int pass = 0; pass < 4; ++pass) {
    std::array<uint32_t, 256>& start = counts[static_cast<size_t>(pass)];
    uint32_t sum = 0;
    for (uint32_t& c : start) sum += std::exchange(c, sum);
    uint32_t* to = buffers[pass & 1];  // the last pass writes `out`
    const int shift = pass * 8;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t v = from[i];
      to[start[(v >> shift) & 0xFF]++] = v;
    }
    from = to;
  }
}

}  // namespace

void TShingleQuery::Assign(const TShingleList& list) {
  lookedUpIn_ = nullptr;
  length_ = list.size();
  SortValues(list, sorted_, values_);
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

TShingleIndex::TShingleIndex() { Clear(); }

TShingleIndex::~TShingleIndex() = default;

void TShingleIndex::Clear() {
  for (size_t i = 0; i < segments_.size(); ++i) {
    Segment& segment = segments_[i];
    segment.cells.Release();
    segment.cells.Resize(kMinSlots + i / 2);
    segment.cells.Fill(Slot{0, kEmpty});
    segment.used = 0;
  }
  rehash_.Release();
  ++layout_;
  pages_.clear();
  pages_.shrink_to_fit();
  pageWords_ = {};
  pageUsed_ = 0;
  pageLast_ = 0;
  for (auto& freed : free_) freed = {};
  lengths_ = {};
  entries_ = 0;
  shortest_ = 0;
  prepared_ = {};
}

void TShingleIndex::Reserve(size_t lists, size_t entries) {
  lengths_.reserve(std::min(lists, kMaxLists));
  // Distinct values are at most the entries; lists share some, so make room
  // for about half of them, three quarters full.
  const size_t share = (entries / 2) >> kSegmentBits;
  for (Segment& segment : segments_) {
    const size_t cells = (segment.used + share) * 4 / 3 + kMinSlots;
    if (cells > segment.cells.size()) Resize(segment, cells);
  }
}

int TShingleIndex::PercentOf(uint64_t common, size_t firstLength, size_t secondLength) {
  if (firstLength == 0 || secondLength == 0) return 0;
  const auto total = static_cast<double>(firstLength + secondLength);
  return static_cast<int>(RoundHalfEven(static_cast<double>(common * 200) / total));
}

uint64_t TShingleIndex::CommonNeeded(int maxPercent, uint64_t totalLength) {
  if (maxPercent < 0) return 0;
  // 200c/T rounds above M when 400c > (2M+1)T, or when it is the half M+0.5
  // and M is odd (halves go to the even neighbour). Exact in doubles too: a
  // quotient that is not a half lies at least 1/(2T) away from one.
  const uint64_t scaled = (2 * static_cast<uint64_t>(maxPercent) + 1) * totalLength;
  uint64_t c = scaled / 400 + 1;
  if (scaled % 400 == 0 && maxPercent % 2 == 1) --c;
  return c;
}

size_t TShingleIndex::MemoryBytes() const {
  size_t bytes =
      sizeof(*this) + CapacityBytes(pages_) + CapacityBytes(pageWords_) + CapacityBytes(lengths_);
  for (const Segment& segment : segments_) bytes += segment.cells.MemoryBytes();
  bytes += rehash_.MemoryBytes();
  for (size_t words : pageWords_) bytes += words * sizeof(uint32_t);
  for (const auto& freed : free_) bytes += CapacityBytes(freed);
  const TShingleQuery& q = prepared_;
  bytes += CapacityBytes(q.values_) + CapacityBytes(q.counts_) + CapacityBytes(q.sorted_) +
           CapacityBytes(q.common_) + CapacityBytes(q.touched_) + CapacityBytes(q.refs_) +
           CapacityBytes(q.skip_) + CapacityBytes(q.skipped_);
  return bytes;
}

uint32_t TShingleIndex::Mix(uint32_t value) {
  // A bijective mix: its top bits pick the segment, the rest the home slot.
  value ^= value >> 16;
  value *= 0x7FEB352Du;
  value ^= value >> 15;
  value *= 0x846CA68Bu;
  value ^= value >> 16;
  return value;
}

namespace {

// The home slot of a mixed value in a segment of `cells` cells: the low bits
// scaled to the segment's size, which need not be a power of two.
size_t HomeIn(uint32_t mixed, size_t cells, int lowBits) {
  const uint64_t low = mixed & ((uint32_t{1} << lowBits) - 1);
  return static_cast<size_t>((low * cells) >> lowBits);
}

}  // namespace

const TShingleIndex::Slot* TShingleIndex::HomeSlot(uint32_t value) const {
  const uint32_t h = Mix(value);
  const Segment& segment = segments_[h >> kLowBits];
  return segment.cells.data() + HomeIn(h, segment.cells.size(), kLowBits);
}

const TShingleIndex::Slot* TShingleIndex::FindSlot(uint32_t value) const {
  const uint32_t h = Mix(value);
  const Segment& segment = segments_[h >> kLowBits];
  const Slot* cells = segment.cells.data();
  const size_t n = segment.cells.size();
  size_t i = HomeIn(h, n, kLowBits);
  while (cells[i].ref != kEmpty && cells[i].value != value)
    if (++i == n) i = 0;
  return cells + i;
}

TShingleIndex::Slot* TShingleIndex::FindSlot(uint32_t value) {
  return const_cast<Slot*>(std::as_const(*this).FindSlot(value));
}

void TShingleIndex::Resize(Segment& segment, size_t slotCount) {
  // The occupied cells go to the scratch array, in order; the segment grows
  // in place and takes them back at their new homes.
  ++layout_;
  // The copy writes one cell past the last one it keeps.
  if (rehash_.size() <= segment.used) rehash_.ResizeDiscarding(segment.used + 1);
  Slot* kept = rehash_.data();
  size_t keptCount = 0;
  const Slot* old = segment.cells.data();
  for (size_t i = 0, n = segment.cells.size(); i < n; ++i) {
    kept[keptCount] = old[i];
    keptCount += old[i].ref != kEmpty;
  }
  segment.cells.ResizeDiscarding(slotCount);
  segment.cells.Fill(Slot{0, kEmpty});
  Slot* cells = segment.cells.data();
  for (size_t k = 0; k < keptCount; ++k) {
    const Slot& slot = kept[k];
    size_t i = HomeIn(Mix(slot.value), slotCount, kLowBits);
    while (cells[i].ref != kEmpty)
      if (++i == slotCount) i = 0;
    cells[i] = slot;
  }
}

size_t TShingleIndex::GrownSize(const Segment& segment) const {
  const size_t cells = segment.cells.size();
  const size_t step = Grown(cells);
  // Lists added so far; the one being added counts as well.
  const size_t lists = lengths_.size() + 1;
  // A projection from a handful of lists says little.
  constexpr size_t kProjectFrom = 32;
  if (expectedLists_ <= lists || lists < kProjectFrom) return step;
  // Distinct values grow at most linearly with the lists; aim at 85 % full
  // at the end, below the growth threshold.
  const double projected = static_cast<double>(segment.used) * static_cast<double>(expectedLists_) /
                           static_cast<double>(lists);
  const auto wanted = static_cast<size_t>(projected / 0.85);
  return std::max(step, std::min(wanted, cells * 2));
}

uint32_t* TShingleIndex::Block(uint32_t handle) const {
  return pages_[handle >> kPageBits].get() + (handle & (kPageWords - 1));
}

uint32_t TShingleIndex::Allocate(uint32_t capacity) {
  auto& freed = free_[ClassOf(capacity)];
  if (!freed.empty()) {
    const uint32_t handle = freed.back();
    freed.pop_back();
    return handle;
  }
  const size_t words = size_t{capacity} + 1;
  const bool newPage = words > kPageWords || pageLast_ == 0 || pageUsed_ + words > kPageWords;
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

void TShingleIndex::Release(uint32_t handle, uint32_t capacity) {
  free_[ClassOf(capacity)].push_back(handle);
}

void TShingleIndex::Insert(uint32_t value, TShingleListId id, uint32_t count, const void* hint,
                           uint64_t hintLayout) {
  Segment& segment = segments_[Mix(value) >> kLowBits];
  if (Crowded(segment.used + 1, segment.cells.size())) Resize(segment, GrownSize(segment));
  // Cells never empty again and only move when the layout changes: a hinted
  // slot that is still free is where the value goes (every cell from its home
  // up to there was taken at the look-up), and one holding the value is its.
  Slot* slot =
      hint && hintLayout == layout_ ? static_cast<Slot*>(const_cast<void*>(hint)) : nullptr;
  if (!slot || (slot->ref != kEmpty && slot->value != value)) slot = FindSlot(value);
  const uint32_t ref = slot->ref;
  if (ref == kEmpty && count == 1) {
    *slot = Slot{value, id};
    ++segment.used;
    return;
  }
  uint32_t size = 0;
  uint32_t* block = nullptr;
  if (ref == kEmpty) {
    ++segment.used;
  } else if (ref & kBlockFlag) {
    block = Block(ref & ~kBlockFlag);
    size = block[0];
  } else {
    size = 1;  // the id held in the slot
  }
  if (count > UINT32_MAX / 2 - size)
    throw std::length_error("Shingle index: posting list too long");
  const uint32_t newSize = size + count;
  uint32_t handle = block ? ref & ~kBlockFlag : 0;
  if (!block || CapacityFor(newSize) > CapacityFor(size)) {
    // Pages never move, so the old block stays readable while it is copied.
    const uint32_t moved = Allocate(CapacityFor(newSize));
    uint32_t* target = Block(moved);
    if (block) {
      std::copy_n(block + 1, size, target + 1);
      Release(handle, CapacityFor(size));
    } else if (size == 1) {
      target[1] = ref;
    }
    block = target;
    handle = moved;
  }
  std::fill_n(block + 1 + size, count, id);
  block[0] = newSize;
  *slot = Slot{value, handle | kBlockFlag};
}

TShingleListId TShingleIndex::AddPrepared(const TShingleQuery& list) {
  if (lengths_.size() >= kMaxLists) throw std::length_error("Shingle index: too many lists");
  if (list.Length() > UINT32_MAX) throw std::length_error("Shingle index: list too long");
  const auto id = static_cast<TShingleListId>(lengths_.size());
  const size_t k = list.values_.size();
  const bool hinted =
      list.lookedUpIn_ == this && list.lookedUpLayout_ == layout_ && list.slots_.size() == k;
  if (hinted) {
    for (const void* slot : list.slots_) __builtin_prefetch(slot);
  } else {
    for (uint32_t value : list.values_) __builtin_prefetch(HomeSlot(value));
  }
  for (size_t i = 0; i < k; ++i)
    Insert(list.values_[i], id, list.counts_[i], hinted ? list.slots_[i] : nullptr,
           list.lookedUpLayout_);
  lengths_.push_back(static_cast<uint32_t>(list.Length()));
  entries_ += list.Length();
  const auto length = static_cast<uint32_t>(list.Length());
  if (length != 0 && (shortest_ == 0 || length < shortest_)) shortest_ = length;
  return id;
}

TShingleListId TShingleIndex::Add(const TShingleList& list) {
  prepared_.Assign(list);
  return AddPrepared(prepared_);
}

int TShingleIndex::Percent(const TShingleQuery& query, TShingleListId id) const {
  if (id >= Size()) throw std::out_of_range("Shingle index: no list with this id");
  if (query.length_ == 0 || lengths_[id] == 0) return 0;
  uint64_t common = 0;
  for (size_t k = 0; k < query.values_.size(); ++k) {
    const uint32_t ref = FindSlot(query.values_[k])->ref;
    if (ref == kEmpty) continue;
    if (!(ref & kBlockFlag)) {
      common += ref == id;
      continue;
    }
    const uint32_t* block = Block(ref & ~kBlockFlag);
    const auto [first, last] = std::equal_range(block + 1, block + 1 + block[0], id);
    common += std::min<uint64_t>(query.counts_[k], static_cast<uint64_t>(last - first));
  }
  return PercentOf(common, lengths_[id], query.length_);
}

std::optional<int> TShingleIndex::PercentWithLast(const TShingleQuery& query) const {
  if (lengths_.empty()) return std::nullopt;
  return Percent(query, static_cast<TShingleListId>(lengths_.size() - 1));
}

// Inlined into its callers, so that a constant `bounded` takes the range
// tests out of the loops: they slow an unbounded probe by several percent.
void TShingleIndex::LookUp(TShingleQuery& query) const {
  const auto& values = query.values_;
  const size_t k = values.size();
  query.refs_.resize(k);
  query.slots_.resize(k);
  query.lookedUpIn_ = this;
  query.lookedUpLayout_ = layout_;
  // The cells and blocks lie all over memory: ask for each cell a fixed
  // distance ahead of its use, so the fetches overlap and are still in the
  // cache when read.
  constexpr size_t kAhead = 24;
  for (size_t i = 0; i < std::min(k, kAhead); ++i) __builtin_prefetch(HomeSlot(values[i]));
  for (size_t i = 0; i < k; ++i) {
    if (i + kAhead < k) __builtin_prefetch(HomeSlot(values[i + kAhead]));
    const Slot* slot = FindSlot(values[i]);
    const uint32_t ref = slot->ref;
    query.slots_[i] = slot;
    query.refs_[i] = ref;
    if (ref != kEmpty && (ref & kBlockFlag)) __builtin_prefetch(Block(ref & ~kBlockFlag));
  }
}

uint32_t TShingleIndex::PostingLength(uint32_t ref) const {
  if (ref == kEmpty) return 0;
  if (!(ref & kBlockFlag)) return 1;
  return Block(ref & ~kBlockFlag)[0];
}

uint32_t TShingleIndex::Occurrences(uint32_t ref, TShingleListId id) const {
  if (ref == kEmpty) return 0;
  if (!(ref & kBlockFlag)) return ref == id ? 1 : 0;
  const uint32_t* block = Block(ref & ~kBlockFlag);
  const uint32_t* begin = block + 1;
  const uint32_t* end = begin + block[0];
  // The most recent lists sit at the end: look there first.
  if (end[-1] < id) return 0;
  const auto [first, last] = std::equal_range(begin, end, id);
  return static_cast<uint32_t>(last - first);
}

[[gnu::always_inline]] inline size_t TShingleIndex::CountCommon(TShingleQuery& query,
                                                                TShingleListId from,
                                                                TShingleListId to, bool bounded,
                                                                bool skipping,
                                                                size_t touchedBefore) const {
  const size_t n = lengths_.size();
  if (query.common_.size() < n) query.common_.resize(n, 0);
  // Every id is written to the next place of `touched`, which only advances
  // when the id is new: no branch per posting.
  if (query.touched_.size() < n + 1) query.touched_.resize(n + 1);
  uint32_t* common = query.common_.data();
  TShingleListId* touched = query.touched_.data();
  size_t touchedCount = touchedBefore;
  const size_t k = query.values_.size();
  if (!skipping) LookUp(query);
  auto bump = [&](TShingleListId id, uint32_t add) {
    touched[touchedCount] = id;
    touchedCount += common[id] == 0;
    common[id] += add;
  };
  for (size_t i = 0; i < k; ++i) {
    const uint32_t ref = query.refs_[i];
    if (ref == kEmpty || (skipping && query.skip_[i])) continue;
    if (!(ref & kBlockFlag)) {
      if (ref >= from && (!bounded || ref < to)) bump(ref, 1);
      continue;
    }
    const uint32_t* block = Block(ref & ~kBlockFlag);
    const uint32_t* p = block + 1;
    const uint32_t* end = p + block[0];
    if (*p < from) p = std::lower_bound(p, end, from);
    if (bounded && end[-1] >= to) end = std::lower_bound(p, end, to);
    const uint32_t wanted = query.counts_[i];
    while (p != end) {
      // A run of one id: that list holds the value this many times.
      const TShingleListId id = *p;
      const uint32_t* run = p + 1;
      while (run != end && *run == id) ++run;
      bump(id, std::min(wanted, static_cast<uint32_t>(run - p)));
      p = run;
    }
  }
  return touchedCount;
}

void TShingleIndex::ResetCounts(TShingleQuery& query, size_t touched) {
  for (size_t t = 0; t < touched; ++t) query.common_[query.touched_[t]] = 0;
}

TProbeResult TShingleIndex::Probe(TShingleQuery& query, int maxPercent, TShingleListId from) const {
  TProbeResult result;
  const size_t n = lengths_.size();
  if (from >= n) return result;
  const size_t touched = CountCommon(query, from, static_cast<TShingleListId>(n), false);
  const uint32_t* common = query.common_.data();
  const TShingleListId* ids = query.touched_.data();
  const size_t length = query.length_;
  if (maxPercent < 0) {
    result.First = from;  // every percentage exceeds a negative maximum
  } else {
    for (size_t t = 0; t < touched; ++t) {
      const TShingleListId id = ids[t];
      if (result.First && id > *result.First) continue;
      if (PercentOf(common[id], lengths_[id], length) > maxPercent) result.First = id;
    }
  }
  if (result.First)
    result.FirstPercent = PercentOf(common[*result.First], lengths_[*result.First], length);
  result.LastPercent = PercentOf(common[n - 1], lengths_[n - 1], length);
  ResetCounts(query, touched);
  return result;
}

TProbeResult TShingleIndex::ProbeFiltered(TShingleQuery& query, int maxPercent,
                                          TShingleListId from) const {
  const size_t n = lengths_.size();
  const size_t length = query.length_;
  if (from >= n) return {};
  const auto last = static_cast<TShingleListId>(n - 1);
  // A negative maximum is exceeded by any list, and no list exceeds 100 or
  // shares anything with an empty query: no count is needed.
  if (maxPercent < 0 || maxPercent >= 100 || length == 0 || shortest_ == 0) {
    TProbeResult result;
    if (maxPercent < 0) {
      result.First = from;
      result.FirstPercent = Percent(query, from);
    }
    result.LastPercent = Percent(query, last);
    return result;
  }
  // Every list that is not empty has at least `shortest_` entries, so needs
  // at least `least` common entries to exceed the maximum.
  const uint64_t least = CommonNeeded(maxPercent, length + shortest_);
  LookUp(query);
  const size_t k = query.values_.size();
  const uint32_t* counts = query.counts_.data();

  // Leave out the values held by the most lists, longest first, while the
  // entries they hold stay within half of `least`: a list must then bring
  // at least the other half from the counted values to be checked. Short
  // postings cost less to walk than to search for every candidate, so they
  // are always counted.
  const size_t longPostings = std::max<size_t>(32, n / 64);
  query.skip_.assign(k, 0);
  query.skipped_.clear();
  for (size_t i = 0; i < k; ++i)
    if (PostingLength(query.refs_[i]) >= longPostings)
      query.skipped_.push_back(static_cast<uint32_t>(i));
  std::sort(query.skipped_.begin(), query.skipped_.end(), [&](uint32_t a, uint32_t b) {
    return PostingLength(query.refs_[a]) > PostingLength(query.refs_[b]);
  });
  uint64_t leftOut = 0;
  size_t kept = 0;
  for (uint32_t i : query.skipped_) {
    if (leftOut + counts[i] > least / 2) continue;
    leftOut += counts[i];
    query.skip_[i] = 1;
    query.skipped_[kept++] = i;
  }
  query.skipped_.resize(kept);

  size_t touched = CountCommon(query, from, static_cast<TShingleListId>(n), false, true);
  uint32_t* common = query.common_.data();
  if (!query.skipped_.empty()) {
    // When many lists remain to be checked, searching the left-out postings
    // for each costs more than walking them once: count them after all.
    size_t checks = 0;
    for (size_t t = 0; t < touched; ++t) {
      const TShingleListId id = query.touched_[t];
      checks += common[id] + leftOut >= CommonNeeded(maxPercent, lengths_[id] + length);
    }
    uint64_t walk = 0;
    for (uint32_t i : query.skipped_) walk += PostingLength(query.refs_[i]);
    if (checks * query.skipped_.size() * kSearchCost > walk) {
      for (uint8_t& skip : query.skip_) skip ^= 1;
      touched = CountCommon(query, from, static_cast<TShingleListId>(n), false, true, touched);
      query.skipped_.clear();
      leftOut = 0;
    }
  }
  // The exact common entries of list `id`: the counted ones plus its part of
  // the values left out.
  auto exact = [&](TShingleListId id) {
    uint64_t c = common[id];
    for (uint32_t i : query.skipped_) c += std::min(counts[i], Occurrences(query.refs_[i], id));
    return c;
  };
  TProbeResult result;
  for (size_t t = 0; t < touched; ++t) {
    const TShingleListId id = query.touched_[t];
    if (result.First && id > *result.First) continue;
    const size_t total = lengths_[id] + length;
    if (common[id] + leftOut < CommonNeeded(maxPercent, total)) continue;
    ++result.CheckedLists;
    const int percent = PercentOf(exact(id), lengths_[id], length);
    if (percent > maxPercent) {
      result.First = id;
      result.FirstPercent = percent;
    }
  }
  result.LastPercent = PercentOf(exact(last), lengths_[last], length);
  result.LeftOutValues = static_cast<uint32_t>(query.skipped_.size());
  ResetCounts(query, touched);
  return result;
}

void TShingleIndex::Percentages(TShingleQuery& query, TShingleListId from, TShingleListId to,
                                std::vector<int>& out) const {
  to = static_cast<TShingleListId>(std::min<size_t>(to, Size()));
  out.assign(from < to ? to - from : 0, 0);
  if (out.empty()) return;
  const size_t touched =
      to < Size() ? CountCommon(query, from, to, true) : CountCommon(query, from, to, false);
  for (size_t t = 0; t < touched; ++t) {
    const TShingleListId id = query.touched_[t];
    out[id - from] = PercentOf(query.common_[id], lengths_[id], query.length_);
  }
  ResetCounts(query, touched);
}

void TShingleIndex::SharingPercentages(TShingleQuery& query, TShingleListId from, TShingleListId to,
                                       std::vector<std::pair<TShingleListId, int>>& out) const {
  out.clear();
  to = static_cast<TShingleListId>(std::min<size_t>(to, Size()));
  if (from >= to) return;
  const size_t touched =
      to < Size() ? CountCommon(query, from, to, true) : CountCommon(query, from, to, false);
  out.reserve(touched);
  for (size_t t = 0; t < touched; ++t) {
    const TShingleListId id = query.touched_[t];
    out.emplace_back(id, PercentOf(query.common_[id], lengths_[id], query.length_));
  }
  ResetCounts(query, touched);
}

}  // namespace vb
