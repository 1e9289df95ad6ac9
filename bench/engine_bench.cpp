// Template engine: parsing generated templates of 3 KB and 300 KB, and one
// iteration of a random-mode run (advance + assemble) on the 3 KB template.
#include <benchmark/benchmark.h>

#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "engine/template_report.h"
#include "support/template_generator.h"

namespace {

// Both templates are generated on the first call, with the same second argument 1, and kept until
// exit. Any size up to 3 KB returns the small one; anything larger returns the 300 KB one.
const vb::bench::GeneratedTemplate& Template(size_t bytes) {
  static const vb::bench::GeneratedTemplate small = vb::bench::GenerateTemplate(3 * 1024, 1);
  static const vb::bench::GeneratedTemplate large = vb::bench::GenerateTemplate(300 * 1024, 1);
  return bytes <= 3 * 1024 ? small : large;
}

// The spin counter sums the Choice, PickList, Shuffle and None kinds; the synonym counter counts
// Synonym blocks alone.
void AddBlockCounters(benchmark::State& state, const vb::TSentenceList& blocks) {
  vb::TTemplateReport report = vb::AnalyzeBlocks(blocks);
  state.counters["blocks"] = static_cast<double>(report.TotalBlocks());
  state.counters["spin"] =
      static_cast<double>(report.BlocksByKind[vb::ToStored(vb::TSentenceKind::Choice)] +
                          report.BlocksByKind[vb::ToStored(vb::TSentenceKind::PickList)] +
                          report.BlocksByKind[vb::ToStored(vb::TSentenceKind::Shuffle)] +
                          report.BlocksByKind[vb::ToStored(vb::TSentenceKind::None)]);
  state.counters["synonym"] =
      static_cast<double>(report.BlocksByKind[vb::ToStored(vb::TSentenceKind::Synonym)]);
}

void BM_ParseTemplate(benchmark::State& state, size_t bytes) {
  const auto& t = Template(bytes);
  // The synonym source is built once from the generated store lines, outside the timed loop.
  const vb::TSynonymSource store = vb::TSynonymSource::FromStoreLines(t.SynonymLines);
  for (auto _ : state) {
    // The copy is made inside the loop, so its cost is timed along with each parse.
    std::string text = t.Text;
    vb::TSentenceList blocks = vb::ParseTemplate(text, store);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(t.Text.size()));
  // One more untimed parse after the loop supplies the block counts.
  std::string text = t.Text;
  AddBlockCounters(state, vb::ParseTemplate(text, store));
  state.counters["bytes"] = static_cast<double>(t.Text.size());
}
BENCHMARK_CAPTURE(BM_ParseTemplate, 3KB, 3 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseTemplate, 300KB, 300 * 1024)->Unit(benchmark::kMillisecond);

// One iteration of a worker with a generator of its own.
void BM_AdvanceAssembleRandom3KB(benchmark::State& state) {
  const auto& t = Template(3 * 1024);
  vb::TParsedTemplate parsed =
      vb::ParseTemplateCopy(t.Text, vb::TSynonymSource::FromStoreLines(t.SynonymLines));
  // Seed 7 makes the sequence of draws repeat from run to run.
  vb::TLocalRandom random(7);
  std::string article;
  for (auto _ : state) {
    // Advance changes the choices held in parsed.Blocks, and assembly then reads those blocks, so
    // the calls stay in this order.
    vb::AdvanceTemplate(parsed.Blocks, vb::TGenerationMode::Random, random);
    vb::AssembleArticle(parsed.Blocks, parsed.TemplateText, article, random);
    benchmark::DoNotOptimize(article.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  AddBlockCounters(state, parsed.Blocks);
  state.counters["article_bytes"] = static_cast<double>(article.size());
}
BENCHMARK(BM_AdvanceAssembleRandom3KB)->Unit(benchmark::kMicrosecond);

// The same with the process-wide generator, whose draws take a lock.
void BM_AdvanceAssembleRandom3KBGlobalRandom(benchmark::State& state) {
  const auto& t = Template(3 * 1024);
  vb::TParsedTemplate parsed =
      vb::ParseTemplateCopy(t.Text, vb::TSynonymSource::FromStoreLines(t.SynonymLines));
  std::string article;
  for (auto _ : state) {
    // Unlike the case above, no block counters are reported here; only the rate per iteration is.
    vb::AdvanceTemplate(parsed.Blocks, vb::TGenerationMode::Random);
    vb::AssembleArticle(parsed.Blocks, parsed.TemplateText, article);
    benchmark::DoNotOptimize(article.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AdvanceAssembleRandom3KBGlobalRandom)->Unit(benchmark::kMicrosecond);

}  // namespace
