// Speed of the Compare command on 2,000 rows of about 500 words, every pair
// compared: shingle lists, the pair step by shingle index and literally, and
// the whole command; plus the size of a shingle index of 65,535 lists of 500
// entries next to the lists themselves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "compare/compare_command.h"
#include "config/msg_array.h"
#include "config/program_messages.h"
#include "similarity/compare_rows.h"
#include "similarity/shingle_index.h"
#include "support/article_text.h"
#include "support/runs.h"
#include "text/strings.h"

namespace {

// Every one of the 2,000 rows is one text in each benchmark here; with 250 bases, every base
// starts the first half of 8 rows (k, k + 250, k + 500, and so on).
constexpr size_t kRows = 2000;
constexpr size_t kBases = 250;

// Built on the first call and shared by every benchmark in the file; the last two lists are left
// empty.
const vb::TLanguageWordLists& Lists() {
  static const vb::TLanguageWordLists lists(vb::bench::kBenchStopSymbols,
                                            vb::bench::EnglishStopWords(), {}, {});
  return lists;
}

// Each CRLF becomes a space before the split on single spaces, and empty pieces from runs of
// spaces are dropped, so the result never holds an empty word.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (const std::string& piece : vb::SplitByString(vb::ReplaceAllExact(text, "\r\n", " "), " "))
    if (!piece.empty()) words.push_back(piece);
  return words;
}

// Row k: the first half of base article k mod 250 and the second half of
// another base. Rows with the same first base match by about half, the
// others by little or nothing.
const std::vector<std::string>& Rows() {
  // Built once, on the first call.
  static const std::vector<std::string> rows = [] {
    std::vector<std::vector<std::string>> bases;
    for (size_t b = 0; b < kBases; ++b)
      bases.push_back(Words(vb::bench::MakeArticle(static_cast<uint32_t>(b + 1), 3300)));
    std::vector<std::string> out;
    for (size_t k = 0; k < kRows; ++k) {
      const auto& first = bases[k % kBases];
      // Worked example: row 3 takes its second half from base (3 × 37 + 11) mod 250 = 122.
      const auto& second = bases[(k * 37 + 11) % kBases];
      std::string row;
      // Halving is integer division. A 501-word first base gives words 0..249, and a 501-word
      // second base gives words 250..500. Every word is followed by one space, so the row ends
      // with a space.
      for (size_t w = 0; w < first.size() / 2; ++w) row += first[w] + " ";
      for (size_t w = second.size() / 2; w < second.size(); ++w) row += second[w] + " ";
      out.push_back(std::move(row));
    }
    return out;
  }();
  return rows;
}

const vb::TRowShingles& RowShingles() {
  static const vb::TRowShingles shingles = [] {
    // The views point into the static rows, which live until the program ends, so they stay valid.
    std::vector<std::string_view> texts(Rows().begin(), Rows().end());
    std::vector<vb::TShingleList> built;
    // These are the same arguments as the timed build, with 0 in the position the timed benchmark
    // fills from its argument.
    vb::BuildShingleLists(Lists(), texts, 10, false, 0, built);
    vb::TRowShingles out;
    for (auto& list : built) out.emplace_back(std::move(list));
    return out;
  }();
  return shingles;
}

void BM_CompareBuildShingles(benchmark::State& state) {
  std::vector<std::string_view> texts(Rows().begin(), Rows().end());
  std::vector<vb::TShingleList> built;
  for (auto _ : state) {
    // range(0) is 1 for one thread, or 0, which the label below calls all processors; built is
    // reused across iterations.
    vb::BuildShingleLists(Lists(), texts, 10, false, static_cast<unsigned>(state.range(0)), built);
    benchmark::DoNotOptimize(built.data());
  }
  size_t words = 0;
  // Each word is followed by exactly one space, so counting spaces counts words; this runs outside
  // the timed loop.
  for (const std::string& row : Rows())
    words += static_cast<size_t>(std::count(row.begin(), row.end(), ' '));
  state.counters["words_per_row"] = static_cast<double>(words) / static_cast<double>(kRows);
  state.SetLabel(state.range(0) == 1 ? "2000 rows, 1 thread" : "2000 rows, all processors");
}
BENCHMARK(BM_CompareBuildShingles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ComparePairs(benchmark::State& state) {
  const auto method = static_cast<vb::TCompareMethod>(state.range(0));
  const vb::TRowShingles& rows = RowShingles();
  size_t entries = 0, nonZero = 0;
  // This is the total of shingle entries over all rows, for the entries_per_row counter.
  for (const auto& row : rows) entries += row->size();
  for (auto _ : state) {
    // Results and matches are rebuilt in every iteration, so each timed pass starts empty; their
    // construction is timed too.
    std::vector<vb::TCompareStat> stats(rows.size());
    vb::TRowMatches matches(rows, method);
    matches.CompareAllPairs(stats);
    // Counting nonzero matches is kept out of the timing; only the pass over all pairs and its
    // set-up are measured.
    state.PauseTiming();
    nonZero = 0;
    std::vector<vb::TRowMatch> row;
    for (size_t r = 0; r < rows.size(); ++r) {
      matches.MatchesOf(r, row);
      // The comparison yields 0 or 1, so this counts the pairs with any match at all.
      for (const vb::TRowMatch& m : row) nonZero += m.Match != 0;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(stats.data());
  }
  state.SetLabel(method == vb::TCompareMethod::Index ? "2000 rows, all pairs, index"
                                                     : "2000 rows, all pairs, literal");
  state.counters["entries_per_row"] =
      static_cast<double>(entries) / static_cast<double>(rows.size());
  state.counters["nonzero_matches"] = static_cast<double>(nonZero);
}
BENCHMARK(BM_ComparePairs)
    ->Arg(static_cast<int>(vb::TCompareMethod::Index))
    ->Arg(static_cast<int>(vb::TCompareMethod::Literal))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The whole command for "Several articles (one per row)".
void BM_CompareCommandRows(benchmark::State& state) {
  vb::TMsgArray messages;
  vb::LoadProgramMessages(messages);
  vb::TCompareTab tab;
  tab.CompareType = vb::ToStored(vb::TCompareType::Rows);
  // Rows are joined with CRLF, one article per line, as the Rows compare type reads them; this is
  // built once, outside the loop.
  for (const std::string& row : Rows()) tab.Articles += row + "\r\n";
  for (auto _ : state) {
    auto outcome = vb::RunCompare(tab, Lists(), messages, nullptr);
    benchmark::DoNotOptimize(outcome.Stats.data());
  }
  state.SetLabel("2000 rows of ~500 words, index, all processors");
}
BENCHMARK(BM_CompareCommandRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(vb::bench::Runs(3));

// 65,535 lists of 500 entries: half from a pool shared by all lists, half
// their own. Reports the index's bytes per entry against the 4 of a list.
void BM_ShingleIndexMemory(benchmark::State& state) {
  // Worked numbers: 65,535 × 500 = 32,767,500 entries; the pool holds 2^20 = 1,048,576 values.
  constexpr size_t kLists = 65535, kLength = 500, kPool = 1 << 20;
  uint32_t seed = 12345;
  // This is a linear congruential step on uint32_t, where multiplication and addition wrap modulo
  // 2^32. The fixed seed makes every run build the same lists.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  std::vector<uint32_t> pool(kPool);
  for (auto& v : pool) v = next();
  size_t bytes = 0;
  for (auto _ : state) {
    vb::TShingleIndex index;
    vb::TShingleList list(kLength);
    for (size_t k = 0; k < kLists; ++k) {
      // Odd positions draw from the shared pool and even ones take a fresh value. The same list
      // buffer is fully overwritten before each Add.
      for (size_t e = 0; e < kLength; ++e) list[e] = e % 2 ? pool[next() % kPool] : next();
      index.Add(list);
    }
    // The size is read while the index is alive; the index is destroyed at the end of each
    // iteration.
    bytes = index.MemoryBytes();
    benchmark::DoNotOptimize(bytes);
  }
  const double entries = static_cast<double>(kLists * kLength);
  state.counters["index_MB"] = static_cast<double>(bytes) / 1048576.0;
  // A plain list holds 4 bytes per entry: 32,767,500 × 4 / 1,048,576 ≈ 125 MB.
  state.counters["lists_MB"] = entries * 4 / 1048576.0;
  state.counters["bytes_per_entry"] = static_cast<double>(bytes) / entries;
  state.SetLabel("65535 lists x 500, half shared");
}
BENCHMARK(BM_ShingleIndexMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
