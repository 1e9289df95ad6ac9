#include "similarity/compare_rows.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "similarity/shingle_index.h"

namespace vb {

void BuildShingleLists(const TLanguageWordLists& lists, const std::vector<std::string_view>& texts,
                       int shingleLength, bool pseudoLemma, unsigned threads,
                       std::vector<TShingleList>& out) {
  out.assign(texts.size(), {});
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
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
      for (size_t k; (k = next.fetch_add(1)) < texts.size();)
        out[k] = BuildShingles(lists, texts[k], shingleLength, pseudoLemma);
    } catch (...) {
      std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
      next = texts.size();  // the others stop too
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (auto& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

namespace {

// Records one pair and reports whether to stop.
bool Record(std::vector<TCompareStat>& stats, size_t i, size_t j, int percent,
            const TComparePairsHooks& hooks) {
  stats[i].AddResult(percent, static_cast<int32_t>(j));
  stats[j].AddResult(percent, static_cast<int32_t>(i));
  return hooks.Cancelled && hooks.Cancelled();
}

}  // namespace

bool CompareAllPairs(const TRowShingles& rows, std::vector<TCompareStat>& stats,
                     TCompareMethod method, const TComparePairsHooks& hooks) {
  const size_t n = rows.size();
  if (stats.size() != n) throw std::invalid_argument("CompareAllPairs: one record per row needed");
  if (n < 2) return true;

  TShingleIndex index;
  if (method == TCompareMethod::Index) {
    size_t entries = 0;
    for (const auto& row : rows) entries += row ? row->size() : 0;
    index.Reserve(n, entries);
    // Ids are row numbers: a row without a list is indexed empty.
    const TShingleList none;
    for (const auto& row : rows) index.Add(row ? *row : none);
  }

  TShingleQuery query;
  std::vector<int> percents;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (i % 10 == 0 && hooks.RowStarted) hooks.RowStarted(i);
    if (!rows[i]) continue;
    if (method == TCompareMethod::Index) {
      // ShingleMatchPercent is symmetric, so the index's (row j, row i)
      // equals the literal (row i, row j).
      query.Assign(*rows[i]);
      index.Percentages(query, static_cast<TShingleListId>(i + 1),
                        static_cast<TShingleListId>(n), percents);
    }
    for (size_t j = i + 1; j < n; ++j) {
      if (!rows[j]) continue;
      const int percent = method == TCompareMethod::Index ? percents[j - i - 1]
                                                          : ShingleMatchPercent(*rows[i], *rows[j]);
      if (Record(stats, i, j, percent, hooks)) return false;
    }
  }
  return true;
}

}  // namespace vb
