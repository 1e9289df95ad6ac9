// Speed of the writer's language tools with the installed dictionaries
// (hunspell-en-us, mythes-en-us; skipped when they are missing): the spell
// check of a whole template (check --spelling, the Problems list), of the
// piece the editor shows (what the spelling worker does after each pause),
// and Synonymize from the system thesaurus against a 2,000-word article.
#include <benchmark/benchmark.h>

#include "language/language_files.h"
#include "language/spell_checker.h"
#include "language/spelling_worker.h"
#include "language/template_spelling.h"
#include "language/thesaurus_search.h"
#include "project/synonym_list.h"
#include "support/article_text.h"
#include "support/runs.h"
#include "support/template_generator.h"

namespace {

std::unique_ptr<vb::TSpellChecker> EnglishChecker() {
  const auto files = vb::FindSpellingFiles("English", vb::SpellingFolders());
  return files ? std::make_unique<vb::TSpellChecker>(*files, "") : nullptr;
}

void CheckTemplate(benchmark::State& state, size_t bytes) {
  auto checker = EnglishChecker();
  if (!checker) return state.SkipWithError("no English dictionary installed");
  const std::string text = vb::bench::GenerateTemplate(bytes, 7).Text;
  vb::TSpellingReport report;
  for (auto _ : state) {
    report = vb::CheckTemplateSpelling(*checker, text, {});
    benchmark::DoNotOptimize(report);
  }
  state.counters["words"] = static_cast<double>(report.WordsChecked);
  state.counters["unknown"] = static_cast<double>(report.Issues.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void BM_SpellCheck300KBTemplate(benchmark::State& state) { CheckTemplate(state, 300'000); }
void BM_SpellCheck20MBTemplate(benchmark::State& state) { CheckTemplate(state, 20'000'000); }
BENCHMARK(BM_SpellCheck300KBTemplate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(5));
BENCHMARK(BM_SpellCheck20MBTemplate)->Unit(benchmark::kMillisecond)->Iterations(vb::bench::Runs(2));

// About 60 lines of 80 characters: a screen and the lines around it.
void BM_SpellingShownPiece(benchmark::State& state) {
  auto checker = EnglishChecker();
  if (!checker) return state.SkipWithError("no English dictionary installed");
  const std::string text = vb::bench::GenerateTemplate(5'000, 11).Text;
  for (auto _ : state) benchmark::DoNotOptimize(vb::UnknownWords(*checker, text));
}
BENCHMARK(BM_SpellingShownPiece)->Unit(benchmark::kMicrosecond);

void BM_SynonymizeFromInstalledThesaurus(benchmark::State& state) {
  const auto files = vb::FindThesaurusFiles("English", vb::ThesaurusFolders());
  if (!files) return state.SkipWithError("no English thesaurus installed");
  const vb::TLanguageWordLists lists(".,;:!?()\"", vb::bench::EnglishStopWords(), {}, {});
  const std::string article = vb::bench::MakeArticle(1, 12'000);
  size_t lines = 0;
  for (auto _ : state) {
    vb::TSynonymList list;
    const vb::TDictionarySearchRun run =
        vb::ReadThesaurus(list, lists, article, *files, {}, nullptr, "");
    lines = list.Store().Count();
    benchmark::DoNotOptimize(run);
  }
  state.counters["store_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_SynonymizeFromInstalledThesaurus)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(3));

}  // namespace
