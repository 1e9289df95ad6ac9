#include "generation/accepted_shingles.h"

#include <mutex>

namespace vb {
namespace {

// Recently accepted lists kept whole: a worker's re-test on adding compares
// with them directly instead of going through the index again.
constexpr size_t kRecentLists = 32;

TSimilarityVerdict FromProbe(const TProbeResult& probe, size_t count) {
  if (probe.First) return TSimilarityVerdict{true, probe.FirstPercent, size_t{*probe.First} + 1};
  return TSimilarityVerdict{false, probe.LastPercent, count};
}

}  // namespace

const char* SimilarityMethodName(TSimilarityMethod method) {
  switch (method) {
    case TSimilarityMethod::Index: return "Index";
    case TSimilarityMethod::GeneralIndex: return "GeneralIndex";
    case TSimilarityMethod::Literal: return "Literal";
  }
  return "Unknown";
}

TAcceptedShingles::TAcceptedShingles(TSimilarityMethod method) : method_(method) {}

TAcceptedShingles::~TAcceptedShingles() = default;

size_t TAcceptedShingles::CountLocked() const {
  switch (method_) {
    case TSimilarityMethod::Index: return compact_.Size();
    case TSimilarityMethod::GeneralIndex: return general_.Size();
    case TSimilarityMethod::Literal: break;
  }
  return lists_.size();
}

size_t TAcceptedShingles::Count() const {
  std::shared_lock lock(lock_);
  return CountLocked();
}

uint64_t TAcceptedShingles::Entries() const {
  std::shared_lock lock(lock_);
  uint64_t entries = compact_.Entries();
  for (size_t id = 0; id < general_.Size(); ++id)
    entries += general_.ListLength(static_cast<TShingleListId>(id));
  for (const TShingleList& list : lists_) entries += list.size();
  return entries;
}

size_t TAcceptedShingles::MemoryBytes() const {
  std::shared_lock lock(lock_);
  size_t bytes = compact_.MemoryBytes() + general_.MemoryBytes() +
                 lists_.capacity() * sizeof(TShingleList);
  for (const TRecentList& r : recent_)
    bytes += sizeof r + (r.Values.capacity() + r.Counts.capacity()) * sizeof(uint32_t);
  for (const TShingleList& list : lists_) bytes += list.capacity() * sizeof(uint32_t);
  return bytes;
}

TSimilarityVerdict TAcceptedShingles::TestFrom(const TShingleList& list, int32_t maxMatch,
                                               size_t from, const TSimilarityVerdict& before,
                                               TSimilarityScratch& scratch) const {
  const size_t count = CountLocked();
  if (from >= count) return TSimilarityVerdict{before.Rejected, before.Match, count};

  switch (method_) {
    case TSimilarityMethod::Index: {
      TShingleProbe& probe = scratch.Probe;
      if (count - from <= recent_.size()) {
        // Only a few lists are new: compare with them directly.
        TSimilarityVerdict verdict = before;
        for (size_t id = from; id < count; ++id) {
          const TRecentList& r = recent_[recent_.size() - (count - id)];
          verdict.Match = TCompactShingleIndex::PercentOf(
              CommonEntries(r.Values, r.Counts, probe.Values(), probe.Counts()), r.Length,
              probe.Length());
          verdict.Tested = id + 1;
          if (verdict.Match > maxMatch) {
            verdict.Rejected = true;
            return verdict;
          }
        }
        return verdict;
      }
      return FromProbe(compact_.Probe(probe, maxMatch, static_cast<uint32_t>(from)), count);
    }
    case TSimilarityMethod::GeneralIndex: {
      TShingleQuery& query = scratch.Query;
      const auto id = static_cast<TShingleListId>(from);
      if (auto first = general_.FirstExceeding(query, maxMatch, id))
        return TSimilarityVerdict{true, general_.Percent(query, *first), size_t{*first} + 1};
      return TSimilarityVerdict{
          false, general_.Percent(query, static_cast<TShingleListId>(count - 1)), count};
    }
    case TSimilarityMethod::Literal: break;
  }

  // The described method: every accepted list in turn, the accepted one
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
  if (method_ == TSimilarityMethod::Index) scratch.Probe.Assign(list);
  if (method_ == TSimilarityMethod::GeneralIndex) scratch.Query.Assign(list);
  std::shared_lock lock(lock_);
  return TestFrom(list, maxMatch, 0, TSimilarityVerdict{}, scratch);
}

TSimilarityVerdict TAcceptedShingles::AddIfDistinct(TShingleList list, int32_t maxMatch,
                                                    const TSimilarityVerdict& earlier,
                                                    TSimilarityScratch& scratch) {
  if (earlier.Rejected) return earlier;
  std::unique_lock lock(lock_);
  const TSimilarityVerdict verdict = TestFrom(list, maxMatch, earlier.Tested, earlier, scratch);
  if (verdict.Rejected) return verdict;
  switch (method_) {
    case TSimilarityMethod::Index: {
      const TShingleProbe& probe = scratch.Probe;
      compact_.Add(probe);
      // Reuse the storage of the oldest recent list.
      TRecentList recent;
      if (recent_.size() == kRecentLists) {
        recent = std::move(recent_.front());
        recent_.pop_front();
      }
      recent.Values.assign(probe.Values().begin(), probe.Values().end());
      recent.Counts.assign(probe.Counts().begin(), probe.Counts().end());
      recent.Length = probe.Length();
      recent_.push_back(std::move(recent));
      break;
    }
    case TSimilarityMethod::GeneralIndex: general_.Add(list); break;
    case TSimilarityMethod::Literal: lists_.push_back(std::move(list)); break;
  }
  return verdict;
}

}  // namespace vb
