/*
 * Holds the shingle lists of accepted articles and decides whether a new list matches any of them
 * by more than a maximum percent. Test compares against all of them under a shared lock and, for
 * the index methods, prepares scratch.Query. AddIfDistinct reads that same query, re-tests under
 * the exclusive lock only the lists added since Test, and stores the new list if it is still
 * distinct. The index methods keep the latest 32 queries whole, so short re-tests skip the index.
 * NoteKept records each list's highest match under its own mutex.
 */
#include "generation/accepted_shingles.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace vb {
namespace {

// Recently accepted lists kept whole: a worker's re-test on adding compares
// with them directly instead of going through the index again.
constexpr size_t kRecentLists = 32;

// probe.First is the first list above the maximum, and Tested counts the lists checked through it,
// so id 4 gives 5. With no hit, all `count` lists were checked.
TSimilarityVerdict FromProbe(const TProbeResult& probe, size_t count) {
  if (probe.First) return TSimilarityVerdict{true, probe.FirstPercent, size_t{*probe.First} + 1};
  return TSimilarityVerdict{false, probe.LastPercent, count};
}

}  // namespace

const char* SimilarityMethodName(TSimilarityMethod method) {
  switch (method) {
    case TSimilarityMethod::Index:
      return "Index";
    case TSimilarityMethod::FullIndex:
      return "Full index";
    case TSimilarityMethod::Literal:
      return "Literal";
  }
  // Reached only for a value outside the enumerators.
  return "Unknown";
}

TAcceptedShingles::TAcceptedShingles(TSimilarityMethod method) : method_(method) {}

TAcceptedShingles::~TAcceptedShingles() = default;

// Callers must hold lock_. The index methods count the lists in the index; the literal method
// counts lists_.
size_t TAcceptedShingles::CountLocked() const {
  switch (method_) {
    case TSimilarityMethod::Index:
    case TSimilarityMethod::FullIndex:
      return index_.Size();
    case TSimilarityMethod::Literal:
      break;
  }
  return lists_.size();
}

void TAcceptedShingles::ExpectLists(size_t lists) {
  std::unique_lock lock(lock_);
  index_.ExpectLists(lists);
}

size_t TAcceptedShingles::Count() const {
  std::shared_lock lock(lock_);
  return CountLocked();
}

uint64_t TAcceptedShingles::Entries() const {
  std::shared_lock lock(lock_);
  uint64_t entries = index_.Entries();
  for (const TShingleList& list : lists_) entries += list.size();
  return entries;
}

size_t TAcceptedShingles::MemoryBytes() const {
  std::shared_lock lock(lock_);
  // An estimate from capacities, not from what the allocator actually holds.
  size_t bytes = index_.MemoryBytes() + lists_.capacity() * sizeof(TShingleList);
  for (const TRecentList& r : recent_)
    bytes += sizeof r + (r.Values.capacity() + r.Counts.capacity()) * sizeof(uint32_t);
  for (const TShingleList& list : lists_) bytes += list.capacity() * sizeof(uint32_t);
  return bytes;
}

TSimilarityVerdict TAcceptedShingles::TestFrom(const TShingleList& list, int32_t maxMatch,
                                               size_t from, const TSimilarityVerdict& before,
                                               TSimilarityScratch& scratch) const {
  const size_t count = CountLocked();
  // Nothing was added since the earlier test, so its verdict stands, with Tested brought up to the
  // count.
  if (from >= count) return TSimilarityVerdict{before.Rejected, before.Match, count};

  switch (method_) {
    case TSimilarityMethod::Index:
    case TSimilarityMethod::FullIndex: {
      TShingleQuery& query = scratch.Query;
      if (count - from <= recent_.size()) {
        // Only a few lists are new: compare with them directly.
        TSimilarityVerdict verdict = before;
        for (size_t id = from; id < count; ++id) {
          // recent_ holds the newest lists in order of addition, so list id sits count - id places
          // from its end. With count 100 and from 98, ids 98 and 99 map to recent_[size-2] and
          // recent_[size-1].
          const TRecentList& r = recent_[recent_.size() - (count - id)];
          verdict.Match = TShingleIndex::PercentOf(
              CommonEntries(r.Values, r.Counts, query.Values(), query.Counts()), r.Length,
              query.Length());
          verdict.Tested = id + 1;
          if (verdict.Match > maxMatch) {
            verdict.Rejected = true;
            return verdict;
          }
        }
        return verdict;
      }
      const auto start = static_cast<TShingleListId>(from);
      // Index uses the filtered probe and FullIndex the plain one, both starting at list `from`.
      return FromProbe(method_ == TSimilarityMethod::Index
                           ? index_.ProbeFiltered(query, maxMatch, start)
                           : index_.Probe(query, maxMatch, start),
                       count);
    }
    case TSimilarityMethod::Literal:
      break;
  }

  // The literal method: every accepted list in turn, the accepted one
  // first, the new one second; stop at the first match above the maximum.
  TSimilarityVerdict verdict = before;
  for (size_t id = from; id < count; ++id) {
    verdict.Match = ShingleMatchPercent(lists_[id], list);
    verdict.Tested = id + 1;
    if (verdict.Match > maxMatch) {
      verdict.Rejected = true;
      return verdict;
    }
  }
  return verdict;
}

TSimilarityVerdict TAcceptedShingles::Test(const TShingleList& list, int32_t maxMatch,
                                           TSimilarityScratch& scratch) const {
  // Preparing the list needs no lock.
  if (method_ != TSimilarityMethod::Literal) scratch.Query.Assign(list);
  std::shared_lock lock(lock_);
  return TestFrom(list, maxMatch, 0, TSimilarityVerdict{}, scratch);
}

TSimilarityVerdict TAcceptedShingles::AddIfDistinct(TShingleList list, int32_t maxMatch,
                                                    const TSimilarityVerdict& earlier,
                                                    TSimilarityScratch& scratch) {
  // A rejected verdict is final, and no lock is taken.
  if (earlier.Rejected) return earlier;
  // Holding the exclusive lock across the re-test and the addition keeps two workers from both
  // adding near-identical lists. Only lists from earlier.Tested on are compared again. On
  // acceptance, Tested equals the number of lists held before the addition.
  std::unique_lock lock(lock_);
  const TSimilarityVerdict verdict = TestFrom(list, maxMatch, earlier.Tested, earlier, scratch);
  if (verdict.Rejected) return verdict;
  switch (method_) {
    case TSimilarityMethod::Index:
    case TSimilarityMethod::FullIndex: {
      const TShingleQuery& query = scratch.Query;
      index_.AddPrepared(query);
      // Reuse the storage of the oldest recent list.
      TRecentList recent;
      // Once 32 lists are kept, the oldest gives up its storage and its place, so recent_ never
      // grows beyond that.
      if (recent_.size() == kRecentLists) {
        recent = std::move(recent_.front());
        recent_.pop_front();
      }
      recent.Values.assign(query.Values().begin(), query.Values().end());
      recent.Counts.assign(query.Counts().begin(), query.Counts().end());
      recent.Length = query.Length();
      recent_.push_back(std::move(recent));
      break;
    }
    case TSimilarityMethod::Literal:
      lists_.push_back(std::move(list));
      break;
  }
  return verdict;
}

void TAcceptedShingles::NoteKept(size_t id, TSimilarityScratch& scratch) {
  if (!recordHighest_) return;
  // Matches with the earlier lists only: a later list notes its own.
  std::vector<std::pair<TShingleListId, int>>& found = scratch.Sharing;
  found.clear();
  {
    std::shared_lock lock(lock_);
    if (id >= CountLocked()) return;
    switch (method_) {
      case TSimilarityMethod::Index:
      case TSimilarityMethod::FullIndex:
        // scratch.Query is read as the query of list id, and only lists 0 to id - 1 are searched.
        index_.SharingPercentages(scratch.Query, 0, static_cast<TShingleListId>(id), found);
        break;
      case TSimilarityMethod::Literal:
        for (size_t earlier = 0; earlier < id; ++earlier)
          if (const int percent = ShingleMatchPercent(lists_[earlier], lists_[id]); percent > 0)
            found.emplace_back(static_cast<TShingleListId>(earlier), percent);
        break;
    }
  }
  // The shared lock is already released here, so lock_ and highestLock_ are never held together.
  std::lock_guard lock(highestLock_);
  if (highest_.size() <= id) highest_.resize(id + 1, 0);
  int32_t& own = highest_[id];
  // Both sides of each pair get the percent. List 5 matching list 2 by 40 raises highest_[5] and
  // highest_[2] to at least 40, and earlier ids are below id, so they fit the resized vector.
  for (const auto& [earlier, percent] : found) {
    own = std::max<int32_t>(own, percent);
    highest_[earlier] = std::max<int32_t>(highest_[earlier], percent);
  }
}

std::vector<int32_t> TAcceptedShingles::HighestMatches() const {
  std::lock_guard lock(highestLock_);
  return highest_;
}

}  // namespace vb
