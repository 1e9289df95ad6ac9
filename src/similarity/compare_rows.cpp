/*
 * Builds shingle lists on several threads and compares rows pairwise. TRowMatches keeps the lists,
 * an optional index and a progress mark (completeRows_, partialEnd_), so MatchesOf recomputes
 * exactly the pairs CompareAllPairs reached. Before any CompareAllPairs both marks are 0 and
 * MatchesOf gives nothing.
 */
#include "similarity/compare_rows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vb {

void BuildShingleLists(const TLanguageWordLists& lists, const std::vector<std::string_view>& texts,
                       int shingleLength, bool pseudoLemma, unsigned threads,
                       std::vector<TShingleList>& out) {
  out.assign(texts.size(), {});
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  // The thread count is capped at the number of texts; with no texts it becomes 0 and the serial
  // path does nothing.
  threads = static_cast<unsigned>(std::min<size_t>(threads, texts.size()));
  if (threads <= 1) {
    for (size_t k = 0; k < texts.size(); ++k)
      out[k] = BuildShingles(lists, texts[k], shingleLength, pseudoLemma);
    return;
  }

  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    try {
      // The shared counter hands each index to exactly one thread, so each out[k] has a single
      // writer and needs no lock.
      for (size_t k; (k = next.fetch_add(1)) < texts.size();)
        out[k] = BuildShingles(lists, texts[k], shingleLength, pseudoLemma);
    } catch (...) {
      std::lock_guard<std::mutex> lock(failureLock);
      // Only the first exception is kept. Pushing next to the end makes every other worker stop
      // after the text it is building.
      if (!failure) failure = std::current_exception();
      next = texts.size();  // the others stop too
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  // The calling thread is one of the workers, so only threads - 1 helpers are started.
  work();
  for (auto& helper : helpers) helper.join();
  // The exception is rethrown only after every join, so no thread still writes into out.
  if (failure) std::rethrow_exception(failure);
}

TRowMatches::TRowMatches(TRowShingles rows, TCompareMethod method)
    : rows_(std::move(rows)), method_(method) {
  if (method_ != TCompareMethod::Index) return;
  index_ = std::make_unique<TShingleIndex>();
  size_t entries = 0;
  for (const auto& row : rows_) entries += row ? row->size() : 0;
  index_->Reserve(rows_.size(), entries);
  // Ids are row numbers: a row without a list is indexed empty.
  const TShingleList none;
  for (const auto& row : rows_) index_->Add(row ? *row : none);
}

bool TRowMatches::PairCompared(size_t i, size_t j) const {
  // Example: after a cancel during row 3 with partialEnd_ 7, this accepts every pair of rows 0 to
  // 2, plus (3, 4), (3, 5) and (3, 6).
  return i < completeRows_ || (i == completeRows_ && j < partialEnd_);
}

namespace {

// One row's running figures while the pairs are compared; the averages are
// worked out once at the end.
struct TRowSum {
  int32_t max = 0, min = 0, count = 0;
  int64_t total = 0;
  void Add(int32_t percent) {
    // With count 0, the first percentage sets both max and min.
    if (count == 0 || percent > max) max = percent;
    if (count == 0 || percent < min) min = percent;
    ++count;
    total += percent;
  }
};

}  // namespace

bool TRowMatches::CompareAllPairs(std::vector<TCompareStat>& stats,
                                  const TComparePairsHooks& hooks) {
  const size_t n = rows_.size();
  // The check runs before any member changes, so a mismatch leaves the object as it was.
  if (stats.size() != n) throw std::invalid_argument("CompareAllPairs: one record per row needed");
  completeRows_ = 0;
  partialEnd_ = 0;
  std::vector<TRowSum> sums(n);
  auto finish = [&] {
    for (size_t r = 0; r < n; ++r)
      stats[r].AddResults(TValueStat{sums[r].max, sums[r].min, 0, sums[r].count, sums[r].total});
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    // Set before comparing, so a cancel inside row i marks every earlier row as complete.
    completeRows_ = i;
    partialEnd_ = 0;
    if (i % 10 == 0 && hooks.RowStarted) hooks.RowStarted(i);
    if (!rows_[i]) continue;
    if (method_ == TCompareMethod::Index) {
      // ShingleMatchPercent is symmetric, so the index's (row j, row i)
      // equals the literal (row i, row j).
      query_.Assign(*rows_[i]);
      // The query covers the ids after row i, so percents_[j - i - 1] holds row j's result; for i
      // = 2 and j = 5 that is percents_[2].
      index_->Percentages(query_, static_cast<TShingleListId>(i + 1),
                          static_cast<TShingleListId>(n), percents_);
    }
    TRowSum& own = sums[i];
    for (size_t j = i + 1; j < n; ++j) {
      if (!rows_[j]) continue;
      const int percent = method_ == TCompareMethod::Index
                              ? percents_[j - i - 1]
                              : ShingleMatchPercent(*rows_[i], *rows_[j]);
      own.Add(percent);
      sums[j].Add(percent);
      // Cancellation is polled after the pair is recorded, so partialEnd_ = j + 1 includes it, and
      // finish still writes the partial sums.
      if (hooks.Cancelled && hooks.Cancelled()) {
        partialEnd_ = j + 1;
        finish();
        return false;
      }
    }
  }
  // Setting completeRows_ to n marks every pair as compared.
  completeRows_ = n;
  finish();
  return true;
}

void TRowMatches::MatchesOf(size_t row, std::vector<TRowMatch>& out) const {
  out.clear();
  const size_t n = rows_.size();
  if (row >= n || !rows_[row]) return;
  if (method_ == TCompareMethod::Index) {
    query_.Assign(*rows_[row]);
    // Querying from id 0 lets percents_ be indexed directly by row number.
    index_->Percentages(query_, 0, static_cast<TShingleListId>(n), percents_);
  }
  for (size_t other = 0; other < n; ++other) {
    if (other == row || !rows_[other]) continue;
    // Pairs are checked as (smaller, larger) to match the i < j order of CompareAllPairs.
    const size_t i = std::min(row, other), j = std::max(row, other);
    if (!PairCompared(i, j)) continue;
    const int percent = method_ == TCompareMethod::Index
                            ? percents_[other]
                            : ShingleMatchPercent(*rows_[i], *rows_[j]);
    out.push_back(TRowMatch{static_cast<int32_t>(other + 1), percent});
  }
}

bool CompareAllPairs(const TRowShingles& rows, std::vector<TCompareStat>& stats,
                     TCompareMethod method, const TComparePairsHooks& hooks) {
  // The rows are copied into the temporary object, because its constructor takes them by value.
  TRowMatches matches(rows, method);
  return matches.CompareAllPairs(stats, hooks);
}

}  // namespace vb
