// TShingleIndex: an inverted index of many shingle lists (value -> the lists
// holding it), so that one list is compared with all indexed lists in a
// single pass over its distinct values instead of once per indexed list.
// Every percentage it gives equals ShingleMatchPercent(indexed, query).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "similarity/shingles.h"

namespace vb {

// Identifier of an indexed list: 0, 1, 2, ... in order of addition.
using TShingleListId = uint32_t;

// A list prepared for queries (its distinct values, ascending, with their
// counts) together with the caller's scratch counters. One object belongs to
// one thread at a time; keep it and reuse it for the next list.
class TShingleQuery {
 public:
  TShingleQuery() = default;
  explicit TShingleQuery(const TShingleList& list) { Assign(list); }

  void Assign(const TShingleList& list);
  // Entries of the list, repeats counted.
  size_t Length() const { return length_; }

 private:
  friend class TShingleIndex;

  std::vector<uint32_t> values_;  // distinct, ascending
  std::vector<uint32_t> counts_;  // occurrences of values_[k] in the list
  size_t length_ = 0;
  std::vector<uint32_t> sorted_;  // scratch of Assign
  // Scratch of the last count: common entries by list id (zero outside
  // `touched_`), and the ids that share something, in no particular order.
  std::vector<uint32_t> common_;
  std::vector<TShingleListId> touched_;
};

// Memory: a value held by one list costs one 8-byte table slot (the table is
// at most four fifths full); every further occurrence about 5 bytes in a
// posting block. Lists are not kept, only their lengths.
// Threads: Add, Reserve and Clear change the index and need exclusive access.
// Every const method only reads it; any number of threads may run them at
// the same time (under the shared side of a reader-writer lock, say), each
// with its own TShingleQuery.
class TShingleIndex {
 public:
  // Ids must stay below the flag bit of a slot reference.
  static constexpr size_t kMaxLists = 0x7FFFFFFF;

  TShingleIndex();

  // Indexes a copy of `list` under the next id and returns that id. Empty
  // lists are indexed too (they share nothing). Throws std::length_error when
  // the index is full.
  TShingleListId Add(const TShingleList& list);
  // Makes room for `lists` lists holding `entries` entries in all.
  void Reserve(size_t lists, size_t entries);
  void Clear();

  // Number of indexed lists; the next id.
  size_t Size() const { return lengths_.size(); }
  size_t ListLength(TShingleListId id) const { return lengths_.at(id); }
  // Bytes held by the index (capacity, not just use).
  size_t MemoryBytes() const;

  // ShingleMatchPercent(list `id`, query).
  int Percent(const TShingleQuery& query, TShingleListId id) const;
  // The percentage with the most recently added list; none while empty.
  std::optional<int> PercentWithLast(const TShingleQuery& query) const;
  // The first list, among ids from `from` on in order of addition, whose
  // percentage with the query exceeds `maxPercent`; none when no list does.
  std::optional<TShingleListId> FirstExceeding(TShingleQuery& query, int maxPercent,
                                               TShingleListId from = 0) const;
  // out[k] = percentage of the query with list `from` + k, for every id in
  // [from, to) (`to` is clamped to Size()); lists sharing nothing give 0.
  void Percentages(TShingleQuery& query, TShingleListId from, TShingleListId to,
                   std::vector<int>& out) const;

  // The percentage for `common` shared entries of lists of these lengths,
  // computed exactly as ShingleMatchPercent does.
  static int PercentOf(uint64_t common, size_t firstLength, size_t secondLength);

 private:
  // One value of the table. `ref` is kEmpty for a free slot, the list id
  // itself when one list holds the value once, else kBlockFlag | the arena
  // offset of a posting block: [size][ids ascending, repeated once per
  // occurrence][spare capacity].
  struct Slot {
    uint32_t value;
    uint32_t ref;
  };
  static constexpr uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr uint32_t kBlockFlag = 0x80000000;

  size_t Home(uint32_t value) const;
  const Slot* Find(uint32_t value) const;
  // The ids of a slot's postings, as a range.
  void Postings(const Slot& slot, const uint32_t*& begin, const uint32_t*& end) const;
  void Insert(uint32_t value, TShingleListId id, uint32_t count);
  void Rehash(size_t slotCount);
  uint32_t Allocate(uint32_t capacity);
  // Rewrites the arena without the space of moved blocks.
  void Compact();
  // Fills query.common_ and query.touched_ for the lists in [from, to).
  void CountCommon(TShingleQuery& query, TShingleListId from, TShingleListId to) const;
  static void ResetCounts(TShingleQuery& query);

  std::vector<Slot> slots_;        // open addressing, linear probing
  size_t used_ = 0;
  std::vector<uint32_t> arena_;    // posting blocks
  size_t holes_ = 0;               // arena words left behind by moved blocks
  std::vector<uint32_t> lengths_;  // entries of every list, by id
  std::vector<uint32_t> sorted_;   // scratch of Add
};

}  // namespace vb
