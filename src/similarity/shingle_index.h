// TShingleIndex: an inverted index of many shingle lists (value -> the lists
// holding it), so that one list is compared with all indexed lists in a
// single pass over its distinct values instead of once per indexed list.
// Sized for tens of thousands of lists: each distinct value holds the ids of
// the lists that contain it, ascending and repeated once per occurrence, in a
// block of a paged store whose pages never move; a value held once by a
// single list keeps that id in its table slot. Every percentage it gives
// equals ShingleMatchPercent(indexed list, query).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "similarity/remap_array.h"
#include "similarity/shingles.h"

namespace vb {

// Identifier of an indexed list: 0, 1, 2, ... in order of addition.
using TShingleListId = uint32_t;

// A list prepared for the index (its distinct values, ascending, with their
// counts) together with the caller's scratch counters. It is both what a
// query passes and what Add takes. One object belongs to one thread at a
// time; keep it and reuse it for the next list.
class TShingleQuery {
 public:
  TShingleQuery() = default;
  explicit TShingleQuery(const TShingleList& list) { Assign(list); }

  void Assign(const TShingleList& list);
  // Entries of the list, repeats counted.
  size_t Length() const { return length_; }
  const std::vector<uint32_t>& Values() const { return values_; }  // distinct, ascending
  const std::vector<uint32_t>& Counts() const { return counts_; }  // occurrences of Values()[k]

 private:
  friend class TShingleIndex;

  std::vector<uint32_t> values_;
  std::vector<uint32_t> counts_;
  size_t length_ = 0;
  std::vector<uint32_t> sorted_;  // scratch of Assign
  // Scratch of a count: common entries by list id (zero outside the ids
  // touched), the ids that share something, and the slot of each value.
  std::vector<uint32_t> common_;
  std::vector<TShingleListId> touched_;
  std::vector<uint32_t> refs_;
  // Where the last look-up found each value (its slot, or the free slot where
  // it would go), valid while that index's cells have not moved: adding the
  // list then writes there without searching again.
  std::vector<const void*> slots_;
  const class TShingleIndex* lookedUpIn_ = nullptr;
  uint64_t lookedUpLayout_ = 0;
  // Scratch of a filtered probe: whether each value is left out of the
  // count, and the left-out values by position.
  std::vector<uint8_t> skip_;
  std::vector<uint32_t> skipped_;
};

// Multiset common entries of two prepared lists (values ascending, counts
// alongside).
uint64_t CommonEntries(const std::vector<uint32_t>& values1, const std::vector<uint32_t>& counts1,
                       const std::vector<uint32_t>& values2, const std::vector<uint32_t>& counts2);

// What one Probe finds.
struct TProbeResult {
  std::optional<TShingleListId> First;  // first list, from the probe's start on, above the maximum
  int FirstPercent = 0;                 // its percentage
  int LastPercent = 0;                  // percentage with the most recently added list
  // ProbeFiltered only: the query's values left out of the count, and the
  // lists checked exactly.
  uint32_t LeftOutValues = 0;
  uint32_t CheckedLists = 0;
};

// Memory: a value held by one list costs one 8-byte table slot (the table is
// at most 90 % full; it is cut into 64 parts by hash, each growing by 30 %
// on its own and at its own time, so a growth never copies much at once and
// the table as a whole stays about 80 % full); further
// occurrences 4 bytes each in a posting block of a power-of-two capacity.
// Lists are not kept, only their lengths.
// Threads: Add, Reserve and Clear change the index and need exclusive access.
// Every const method only reads it; any number of threads may run them at
// the same time (under the shared side of a reader-writer lock, say), each
// with its own TShingleQuery.
class TShingleIndex {
 public:
  // Ids must stay below the flag bit of a slot reference.
  static constexpr size_t kMaxLists = 0x7FFFFFFF;

  TShingleIndex();
  ~TShingleIndex();
  TShingleIndex(const TShingleIndex&) = delete;
  TShingleIndex& operator=(const TShingleIndex&) = delete;

  // Indexes a list under the next id and returns that id. Empty lists are
  // indexed too (they share nothing). Throws std::length_error when the index
  // cannot hold it.
  TShingleListId Add(const TShingleList& list);
  // The same for a list already prepared (as for a query): no sorting.
  TShingleListId AddPrepared(const TShingleQuery& list);
  // Makes room for `lists` lists holding `entries` entries in all.
  void Reserve(size_t lists, size_t entries);
  // How many lists the caller expects to add in all (0: unknown). A part of
  // the table that fills up then grows towards what it will need at the end
  // at the rate seen so far, at most doubling at a time, instead of by the
  // usual small step: fewer growths, each moving the cells once.
  void ExpectLists(size_t lists) { expectedLists_ = lists; }
  void Clear();

  // Number of indexed lists; the next id.
  size_t Size() const { return lengths_.size(); }
  size_t ListLength(TShingleListId id) const { return lengths_.at(id); }
  // Entries of all indexed lists together.
  uint64_t Entries() const { return entries_; }
  // Bytes held by the index (capacities, not just use).
  size_t MemoryBytes() const;

  // ShingleMatchPercent(list `id`, query). Throws std::out_of_range for an id
  // not indexed.
  int Percent(const TShingleQuery& query, TShingleListId id) const;
  // The percentage with the most recently added list; none while empty.
  std::optional<int> PercentWithLast(const TShingleQuery& query) const;
  // Counts the query's common entries with the lists [from, Size()) and
  // returns the first of them whose percentage exceeds `maxPercent` (a
  // negative maximum is exceeded by any list, sharing or not) and the
  // percentage with the last list. Nothing is found, and both percentages
  // are 0, when `from` is not below Size().
  TProbeResult Probe(TShingleQuery& query, int maxPercent, TShingleListId from) const;
  // The same result as Probe, with work that depends on the lists that could
  // exceed the maximum rather than on every list that shares a value. The
  // values held by the most lists (a passage every article repeats) are left
  // out of the count as long as, all together, they hold fewer of the
  // query's entries than any list needs to exceed the maximum: a list that
  // exceeds it then shares at least one counted value. Only the lists whose
  // count could still reach their own need are checked exactly, their part
  // of the left-out values found by binary search in those posting blocks.
  TProbeResult ProbeFiltered(TShingleQuery& query, int maxPercent, TShingleListId from) const;
  // out[k] = percentage of the query with list `from` + k, for every id in
  // [from, to) (`to` is clamped to Size()); lists sharing nothing give 0.
  void Percentages(TShingleQuery& query, TShingleListId from, TShingleListId to,
                   std::vector<int>& out) const;
  // The lists in [from, to) that share something with the query, each with
  // its percentage, in no particular order (`to` is clamped to Size()).
  void SharingPercentages(TShingleQuery& query, TShingleListId from, TShingleListId to,
                          std::vector<std::pair<TShingleListId, int>>& out) const;

  // The percentage for `common` shared entries of lists of these lengths,
  // computed exactly as ShingleMatchPercent does.
  static int PercentOf(uint64_t common, size_t firstLength, size_t secondLength);
  // The fewest common entries that make PercentOf exceed `maxPercent` for
  // two lists of `totalLength` entries together (0 for a negative maximum).
  static uint64_t CommonNeeded(int maxPercent, uint64_t totalLength);

 private:
  // `ref`: kEmpty for a free slot; a list id when one list holds the value
  // once; otherwise kBlockFlag | the handle of a block [size][ids].
  struct Slot {
    uint32_t value;
    uint32_t ref;
  };

  // One part of the table: open addressing, linear probing. Its cells grow
  // in place, so a growth neither copies them nor touches fresh memory for
  // the part already held.
  struct Segment {
    TRemapArray<Slot> cells;
    size_t used = 0;
  };
  static constexpr int kSegmentBits = 6;
  static constexpr int kLowBits = 32 - kSegmentBits;

  static uint32_t Mix(uint32_t value);
  const Slot* HomeSlot(uint32_t value) const;
  const Slot* FindSlot(uint32_t value) const;  // the slot holding `value`, or a free one
  Slot* FindSlot(uint32_t value);
  void Resize(Segment& segment, size_t slotCount);
  // The new cell count of a segment that is full.
  size_t GrownSize(const Segment& segment) const;
  // `hint`: where a look-up under the layout `hintLayout` found the value,
  // or null.
  void Insert(uint32_t value, TShingleListId id, uint32_t count, const void* hint,
              uint64_t hintLayout);
  uint32_t* Block(uint32_t handle) const;
  uint32_t Allocate(uint32_t capacity);
  void Release(uint32_t handle, uint32_t capacity);
  // Finds the slot reference of every value of the query (query.refs_).
  void LookUp(TShingleQuery& query) const;
  // Adds the query's common entries with the lists [from, to) to
  // query.common_ and lists the ids touched in query.touched_; returns how
  // many. The caller reads the counts and then clears them with ResetCounts.
  // Unless `bounded`, `to` is taken to be Size() whatever it says. With
  // `skipping`, the values marked in query.skip_ are left out; the refs must
  // have been looked up then. `touchedBefore` ids are already counted (a
  // second pass over other values adds to them).
  size_t CountCommon(TShingleQuery& query, TShingleListId from, TShingleListId to, bool bounded,
                     bool skipping = false, size_t touchedBefore = 0) const;
  // Entries of list `id` holding the value of the slot reference `ref`.
  uint32_t Occurrences(uint32_t ref, TShingleListId id) const;
  // Entries of the posting block or slot behind `ref`, all lists together.
  uint32_t PostingLength(uint32_t ref) const;
  static void ResetCounts(TShingleQuery& query, size_t touched);

  std::array<Segment, size_t{1} << kSegmentBits> segments_;  // by the top bits of Mix(value)
  TRemapArray<Slot> rehash_;  // scratch of Resize: the cells of the segment being grown
  uint64_t layout_ = 0;       // changes whenever cells move (a segment grows, a clear)
  // Pages of posting blocks; a handle is (page << kPageBits) | offset.
  std::vector<std::unique_ptr<uint32_t[]>> pages_;
  std::vector<size_t> pageWords_;
  size_t pageUsed_ = 0;                         // words used in the last ordinary page
  size_t pageLast_ = 0;                         // index of that page + 1 (0: none yet)
  std::array<std::vector<uint32_t>, 32> free_;  // released blocks by log2(capacity)
  std::vector<uint32_t> lengths_;               // entries of every list, by id
  uint64_t entries_ = 0;
  size_t expectedLists_ = 0;  // ExpectLists
  uint32_t shortest_ = 0;     // entries of the shortest list that is not empty (0: none)
  TShingleQuery prepared_;    // scratch of Add for a list not prepared
};

}  // namespace vb
