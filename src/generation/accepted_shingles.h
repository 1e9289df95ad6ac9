// TAcceptedShingles: the shingle lists of the articles a multiply run has
// accepted, in order of acceptance, and the similarity test of a new article
// against them. Readers test together; a worker adds alone, and re-tests the
// new list against whatever was accepted since its own test, so that no
// accepted article ever exceeds the maximum match with an earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "similarity/shingle_index.h"
#include "similarity/shingles.h"

namespace vb {

// How a new list is compared with the accepted ones. All give the same
// verdicts and match values.
enum class TSimilarityMethod : uint8_t {
  Index,      // an inverted index of the accepted lists; only the lists that
              // could exceed the maximum are counted out (the default)
  FullIndex,  // the same index, every posting of every value counted
  Literal,    // ShingleMatchPercent with every accepted list in turn
};

// "Index", "Full index", "Literal".
const char* SimilarityMethodName(TSimilarityMethod method);

// The outcome of testing one list.
struct TSimilarityVerdict {
  bool Rejected = false;
  // The match kept for the statistics: for a rejected list the first value
  // above the maximum, in order of acceptance; otherwise the match with the
  // most recently accepted list (0 when there is none).
  int32_t Match = 0;
  // How many accepted lists the test covered.
  size_t Tested = 0;
};

// What one worker keeps between its test and its addition: the prepared list
// and the counters of the index.
struct TSimilarityScratch {
  TShingleQuery Query;
  std::vector<std::pair<TShingleListId, int>> Sharing;  // scratch of NoteKept
};

class TAcceptedShingles {
 public:
  explicit TAcceptedShingles(TSimilarityMethod method = TSimilarityMethod::Index);
  ~TAcceptedShingles();
  TAcceptedShingles(const TAcceptedShingles&) = delete;
  TAcceptedShingles& operator=(const TAcceptedShingles&) = delete;

  TSimilarityMethod Method() const { return method_; }

  // Tests `list` against every list accepted so far, holding the store for
  // reading: the list is rejected at the first accepted list whose match
  // exceeds `maxMatch`. `scratch` is the caller's own; it keeps the list
  // prepared for AddIfDistinct.
  TSimilarityVerdict Test(const TShingleList& list, int32_t maxMatch,
                          TSimilarityScratch& scratch) const;

  // Holding the store alone: tests `list` against the lists accepted after
  // `earlier` was found, and adds it unless one of them is too close. The
  // result is the verdict over all accepted lists; for a list that is added,
  // its match is taken with the list accepted just before it. `earlier` and
  // `scratch` must come from the Test of this same list.
  TSimilarityVerdict AddIfDistinct(TShingleList list, int32_t maxMatch,
                                   const TSimilarityVerdict& earlier, TSimilarityScratch& scratch);

  // Whether NoteKept records anything (it does unless turned off). Call
  // before the workers start.
  void RecordHighestMatches(bool on) { recordHighest_ = on; }
  // Records that the list accepted as number `id` (0-based, in order of
  // acceptance; the Tested of its AddIfDistinct verdict) was kept: every
  // match between it and the lists accepted before it raises the
  // highest match of both. `scratch` must still hold that list prepared.
  // Any number of workers may call it together.
  void NoteKept(size_t id, TSimilarityScratch& scratch);
  // The highest match of every accepted list with any other one, by
  // acceptance number (0 for lists that share nothing). A list accepted
  // when the run's count was already reached by another worker, and so not
  // kept, is still among the others.
  std::vector<int32_t> HighestMatches() const;

  // How many lists the run means to accept in all: the store grows towards
  // that size in fewer, larger steps. Call before the workers start.
  void ExpectLists(size_t lists);

  size_t Count() const;
  // Entries of all accepted lists together.
  uint64_t Entries() const;
  // Bytes held by the store (capacities, not just use).
  size_t MemoryBytes() const;

 private:
  // A recently accepted list, kept whole for the re-test on adding.
  struct TRecentList {
    std::vector<uint32_t> Values, Counts;
    size_t Length = 0;
  };

  // The verdict over accepted lists [from, Count()), given the verdict over
  // [0, from). The caller holds the lock; the list is prepared in `scratch`.
  TSimilarityVerdict TestFrom(const TShingleList& list, int32_t maxMatch, size_t from,
                              const TSimilarityVerdict& before, TSimilarityScratch& scratch) const;
  size_t CountLocked() const;

  const TSimilarityMethod method_;
  mutable std::shared_mutex lock_;
  TShingleIndex index_;              // Index, FullIndex
  std::deque<TRecentList> recent_;   // Index, FullIndex: the last lists accepted
  std::vector<TShingleList> lists_;  // Literal
  // NoteKept: the highest match by acceptance number, under its own lock.
  mutable std::mutex highestLock_;
  std::vector<int32_t> highest_;
  bool recordHighest_ = true;
};

}  // namespace vb
