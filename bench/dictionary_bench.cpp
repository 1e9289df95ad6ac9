// Speed of the dictionary search: a whole dictionary streamed against a
// 2,000-word article, as "Synonymize article" runs it. The thesauri come
// from bench/make_thesaurus.sh (thesaurus_en.txt, thesaurus_ru.txt in
// VELBROOK_THESAURUS_DIR or the current folder); a synthetic 10 MB
// dictionary is always there. Counters: store lines made, near matches,
// dictionary size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "config/language_options.h"
#include "project/dictionary_search.h"
#include "project/synonym_list.h"
#include "support/article_text.h"
#include "support/thesaurus.h"

namespace {

constexpr size_t kArticleWords = 2000;

// The shipped language file, found next to the executable, one folder up
// (the build copies it to the top of the build folder) or where it is
// installed; lists of the same kind when it is nowhere.
std::shared_ptr<const vb::TLanguageWordLists> Language(const std::string& file) {
  std::vector<std::string> folders = vb::ProgramDataFolders();
  folders.insert(folders.begin() + 1,
                 (std::filesystem::path(vb::ExecutableFolder()) / "..").string());
  for (const std::string& folder : folders) {
    vb::TLanguageOptions options;
    if (options.LoadFile((std::filesystem::path(folder) / file).string()))
      return options.WordLists();
  }
  return std::make_shared<const vb::TLanguageWordLists>(
      vb::bench::kBenchStopSymbols, vb::bench::EnglishStopWords(),
      std::vector<std::string>{"est", "er", "ful"}, std::vector<std::string>{"es", "ing", "s"});
}

struct Workload {
  std::string dictionary;
  std::shared_ptr<const vb::TLanguageWordLists> lists;
  std::string article;
};

Workload MakeWorkload(int which) {
  Workload w;
  switch (which) {
    case 0:
      w.dictionary = vb::bench::FindThesaurus("thesaurus_en.txt");
      w.lists = Language("English.lngopt");
      break;
    case 1:
      w.dictionary = vb::bench::FindThesaurus("thesaurus_ru.txt");
      w.lists = Language("Russian.lngopt");
      break;
    default:
      w.dictionary = vb::bench::SyntheticDictionary(10u << 20, 3);
      w.lists = Language("English.lngopt");
      break;
  }
  if (w.dictionary.empty()) return w;
  const auto words = vb::bench::SampleHeadwords(w.dictionary, 1500, 5);
  w.article = vb::bench::MakeWordArticle(words, w.lists->StopWords(), kArticleWords, 9);
  return w;
}

const char* kNames[] = {"English thesaurus", "Russian thesaurus", "synthetic 10 MB"};

void RunSearch(benchmark::State& state, bool literal) {
  const int which = static_cast<int>(state.range(0));
  const Workload w = MakeWorkload(which);
  if (w.dictionary.empty()) {
    state.SkipWithError(
        "thesaurus not found: run bench/make_thesaurus.sh, set VELBROOK_THESAURUS_DIR");
    return;
  }
  vb::TDictionarySearchOptions options;
  options.LiteralScan = literal;
  vb::TDictionarySearchStats stats;
  size_t lines = 0;
  for (auto _ : state) {
    vb::TSynonymList list;
    stats = vb::SearchDictionary(list, *w.lists, w.article, w.dictionary, options);
    lines = list.Store().Count();
    benchmark::DoNotOptimize(lines);
  }
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(w.dictionary));
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["store_lines"] = static_cast<double>(lines);
  state.counters["near"] = static_cast<double>(stats.NearMatches);
  state.counters["dict_lines"] = static_cast<double>(stats.LinesRead);
  state.counters["dict_MB"] = static_cast<double>(bytes) / (1 << 20);
  state.SetLabel(std::string(kNames[which]) + (literal ? ", word-by-word scan" : ""));
}

void BM_DictionarySearch(benchmark::State& state) { RunSearch(state, false); }
BENCHMARK(BM_DictionarySearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The reference scan, for comparison (slow: once).
void BM_DictionarySearchScan(benchmark::State& state) { RunSearch(state, true); }
BENCHMARK(BM_DictionarySearchScan)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
