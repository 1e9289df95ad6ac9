// Multiply runs on the generated 3 KB reference project: "Random", Compare on,
// shingle length 10, maximum match 20, output to the program window, two
// workers. Reports kept articles per second (and processor time per article)
// for 1,000 and 10,000 requested articles with each similarity method, and
// the peak memory of a run that keeps 65,535 articles against the bytes of
// the articles and their shingle lists. bench/run_multiply.sh runs them and
// works out the ratios.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>

#include "config/language_options.h"
#include "config/msg_array.h"
#include "generation/multiply_run.h"
#include "support/article_text.h"
#include "support/template_generator.h"

namespace {

struct ReferenceProject {
  std::string Text;
  vb::TSynonymSource Synonyms;
  std::shared_ptr<const vb::TLanguageWordLists> Languages;
  vb::TMsgArray Messages;
};

// The English word lists the program ships, as the window would load them;
// the benchmark's own list when the file is not beside the build.
std::shared_ptr<const vb::TLanguageWordLists> EnglishLists() {
  vb::TLanguageOptions options;
  for (const std::string& folder : {vb::ExecutableFolder() + "/..", vb::ExecutableFolder()}) {
    if (options.LoadFile(folder + "/English.lngopt")) return options.WordLists();
  }
  return std::make_shared<const vb::TLanguageWordLists>(
      vb::bench::kBenchStopSymbols, vb::bench::EnglishStopWords(),
      std::vector<std::string>{"able", "al", "est", "er", "ful"},
      std::vector<std::string>{"s", "es", "ed", "ing", "ion"});
}

const ReferenceProject& Project() {
  static const ReferenceProject* project = [] {
    auto* p = new ReferenceProject;
    const vb::bench::GeneratedTemplate t = vb::bench::GenerateTemplate(3000, 1);
    p->Text = t.Text;
    p->Synonyms = vb::TSynonymSource::FromStoreLines(t.SynonymLines);
    p->Languages = EnglishLists();
    vb::LoadProgramMessages(p->Messages);
    return p;
  }();
  return *project;
}

vb::TMultiplyRequest Request(int32_t articles) {
  const ReferenceProject& project = Project();
  vb::TMultiplyRequest request;
  request.TemplateText = project.Text;
  request.Synonyms = &project.Synonyms;
  request.Languages = project.Languages.get();
  request.Mode = vb::gmRandom;
  vb::TCloneOptions& o = request.Options;
  o.ArticleCount = articles;
  o.MaxIterations = 500000;
  o.Compare = true;
  o.ShingleLength = 10;
  o.MaxMatch = 20;
  o.OutputType = vb::otProgramWindow;
  return request;
}

struct Measured {
  vb::TMultiplyResult Result;
  double ArticleBytes = 0;
  double CpuSeconds = 0;  // of the whole process during the run
};

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Measured RunOnce(int32_t articles, vb::TSimilarityMethod method) {
  const double cpuBefore = ProcessCpuSeconds();
  vb::TMultiplyRunOptions options;
  options.WorkerCount = 2;
  options.Seed = 20261212;
  options.Similarity = method;
  vb::TGeneratedArticles generated;
  Measured m;
  m.Result = vb::TMultiplyRun(generated, Project().Messages, nullptr, options)
                 .Execute(Request(articles));
  m.CpuSeconds = ProcessCpuSeconds() - cpuBefore;
  vb::TGeneratedArticles::TReadAccess list(generated);
  for (const vb::TVariantItem* item : *list) m.ArticleBytes += static_cast<double>(item->Text.size());
  return m;
}

void Report(benchmark::State& state, const Measured& m, vb::TSimilarityMethod method) {
  const auto& r = m.Result;
  state.counters["articles"] = r.Articles;
  state.counters["iterations"] = r.Iterations;
  state.counters["articles/s"] = benchmark::Counter(r.Articles, benchmark::Counter::kIsRate);
  state.counters["us/article"] = benchmark::Counter(
      r.Articles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Processor time per article, all threads: less sensitive to other load.
  state.counters["cpu_us/article"] = r.Articles ? m.CpuSeconds * 1e6 / r.Articles : 0;
  state.SetLabel(std::string(vb::RunOutcomeName(r.Outcome)) + ", " +
                 vb::SimilarityMethodName(method));
}

// Method argument: 0 the inverted index, 1 the literal comparison with every
// accepted list.
vb::TSimilarityMethod MethodOf(int64_t arg) {
  return arg == 1 ? vb::TSimilarityMethod::Literal : vb::TSimilarityMethod::Index;
}

void BM_Multiply(benchmark::State& state) {
  const auto articles = static_cast<int32_t>(state.range(0));
  const auto method = MethodOf(state.range(1));
  Project();
  Measured m;
  for (auto _ : state) m = RunOnce(articles, method);
  Report(state, m, method);
}
// Args: requested articles, method.
BENCHMARK(BM_Multiply)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Resident memory of this process now and at its peak (kB), and a reset of
// the peak to the current size.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// 65,535 kept articles in the program window: the peak growth of resident
// memory during the run, against the bytes of the articles plus their
// shingle lists (4 bytes per shingle).
void BM_MultiplyMemory(benchmark::State& state) {
  const auto method = MethodOf(state.range(0));
  Project();
  double peakGrowth = 0;
  Measured m;
  for (auto _ : state) {
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    m = RunOnce(65535, method);  // the kept articles live until it returns
    peakGrowth = static_cast<double>(StatusKb("VmHWM:") - before) * 1024.0;
  }
  Report(state, m, method);
  const double shingleBytes = static_cast<double>(m.Result.ShingleEntries) * 4.0;
  state.counters["peak_MB"] = peakGrowth / 1048576.0;
  state.counters["articles_MB"] = m.ArticleBytes / 1048576.0;
  state.counters["shingles_MB"] = shingleBytes / 1048576.0;
  state.counters["index_MB"] = static_cast<double>(m.Result.SimilarityBytes) / 1048576.0;
  state.counters["peak_ratio"] = peakGrowth / (m.ArticleBytes + shingleBytes);
}
BENCHMARK(BM_MultiplyMemory)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Only the project set-up: the resident baseline for whole-process figures.
void BM_MultiplyBaseline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Project().Text.data());
  state.counters["rss_MB"] = static_cast<double>(StatusKb("VmRSS:")) / 1024.0;
}
BENCHMARK(BM_MultiplyBaseline)->Iterations(1);

}  // namespace
