// Multiply runs on the two reference projects: the generated 3 KB template
// (spin blocks and 200 synonym lines) and the real one in bench/reference (a
// 3 KB public-domain essay with some passages protected, synonyms from
// Debian's English thesaurus through `velbrook-cli synonymize`). "Random",
// Compare on, shingle length 10, maximum match 20, output to the program
// window, one or two workers. Reports kept articles per second and the cost
// per article (wall and processor time) for 1,000 to 65,535 requested
// articles with each similarity method, and the peak memory of a run that
// keeps 65,535 articles against the bytes of the articles and their shingle
// lists. bench/run_multiply.sh runs them and prints the table.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "config/language_options.h"
#include "config/msg_array.h"
#include "config/program_messages.h"
#include "generation/multiply_run.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_form.h"
#include "support/article_text.h"
#include "support/template_generator.h"
#include "text/strings.h"

#ifndef VELBROOK_BENCH_DIR
#define VELBROOK_BENCH_DIR "bench"
#endif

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

class NoDialogs : public vb::TProjectDialogs {
 public:
  std::optional<std::string> AskOpenFileName() override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  std::optional<std::string> AskExportFileName() override { return std::nullopt; }
};

// The real-data project as the program loads it: its article and synonyms.
// VELBROOK_REAL_PROJECT names another .velproj.
void LoadRealProject(ReferenceProject& p) {
  const char* named = std::getenv("VELBROOK_REAL_PROJECT");
  const std::string file =
      named ? named : std::string(VELBROOK_BENCH_DIR) + "/reference/self_reliance.velproj";
  vb::TProject project;
  vb::TSimpleApplication app;
  vb::TProjectForm form(project, "frmMain", &app);
  app.SetMainForm(&form);
  NoDialogs dialogs;
  vb::TProjectCommands commands(form, p.Messages, dialogs);
  if (!commands.LoadProjectFile(file) || project.ArticleLines().empty())
    throw std::runtime_error(file + ": cannot load the reference project");
  p.Text = vb::JoinLinesCrLf(project.ArticleLines());
  p.Synonyms = project.Synonyms().ToSynonymSource();
}

// 0: the generated template; 1: the real-data project.
enum ProjectKind : int64_t { kGenerated = 0, kReal = 1 };

const ReferenceProject& Project(int64_t kind) {
  static const ReferenceProject* projects[2] = {};
  const size_t k = kind == kReal ? 1 : 0;
  if (!projects[k]) {
    auto* p = new ReferenceProject;
    vb::LoadProgramMessages(p->Messages);
    if (k == 1) {
      LoadRealProject(*p);
    } else {
      const vb::bench::GeneratedTemplate t = vb::bench::GenerateTemplate(3000, 1);
      p->Text = t.Text;
      p->Synonyms = vb::TSynonymSource::FromStoreLines(t.SynonymLines);
    }
    p->Languages = EnglishLists();
    projects[k] = p;
  }
  return *projects[k];
}

vb::TMultiplyRequest Request(int64_t kind, int32_t articles) {
  const ReferenceProject& project = Project(kind);
  vb::TMultiplyRequest request;
  request.TemplateText = project.Text;
  request.Synonyms = &project.Synonyms;
  request.Languages = project.Languages.get();
  request.Mode = vb::ToStored(vb::TGenerationMode::Random);
  vb::TCloneOptions& o = request.Options;
  o.ArticleCount = articles;
  o.MaxIterations = 500000;
  o.Compare = true;
  o.ShingleLength = 10;
  o.MaxMatch = 20;
  o.OutputType = vb::ToStored(vb::TOutputType::ProgramWindow);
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

Measured RunOnce(int64_t kind, int32_t articles, vb::TSimilarityMethod method, int32_t workers,
                 bool maxMatches = false) {
  const double cpuBefore = ProcessCpuSeconds();
  vb::TMultiplyRunOptions options;
  options.MaxMatches = maxMatches;
  options.WorkerCount = workers;
  options.Seed = 20261212;
  options.Similarity = method;
  vb::TGeneratedArticles generated;
  Measured m;
  m.Result = vb::TMultiplyRun(generated, Project(kind).Messages, nullptr, options)
                 .Execute(Request(kind, articles));
  m.CpuSeconds = ProcessCpuSeconds() - cpuBefore;
  vb::TGeneratedArticles::TReadAccess list(generated);
  for (const vb::TVariantItem* item : *list)
    m.ArticleBytes += static_cast<double>(item->Text.size());
  return m;
}

void Report(benchmark::State& state, const Measured& m, vb::TSimilarityMethod method) {
  const auto& r = m.Result;
  state.counters["articles"] = r.Articles;
  state.counters["iterations"] = r.Iterations;
  state.counters["articles/s"] = benchmark::Counter(r.Articles, benchmark::Counter::kIsRate);
  state.counters["us/article"] =
      benchmark::Counter(r.Articles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Processor time per article, all threads: less sensitive to other load.
  state.counters["cpu_us/article"] = r.Articles ? m.CpuSeconds * 1e6 / r.Articles : 0;
  state.SetLabel(std::string(vb::RunOutcomeName(r.Outcome)) + ", " +
                 vb::SimilarityMethodName(method));
}

// Method argument: 0 the index as runs use it (filtered count), 1 the
// literal comparison with every accepted list, 2 the index with every
// posting counted (the way before the filter).
vb::TSimilarityMethod MethodOf(int64_t arg) {
  switch (arg) {
    case 1:
      return vb::TSimilarityMethod::Literal;
    case 2:
      return vb::TSimilarityMethod::FullIndex;
    default:
      return vb::TSimilarityMethod::Index;
  }
}

void BM_Multiply(benchmark::State& state) {
  const int64_t kind = state.range(0);
  const auto articles = static_cast<int32_t>(state.range(1));
  const auto method = MethodOf(state.range(2));
  const auto workers = static_cast<int32_t>(state.range(3));
  Project(kind);
  Measured m;
  for (auto _ : state) m = RunOnce(kind, articles, method, workers);
  Report(state, m, method);
}
// Args: project (0 generated, 1 real), requested articles, method, workers.
// The literal method only at 1,000 and 10,000 (it is quadratic).
void MultiplyArgs(benchmark::internal::Benchmark* b) {
  for (int64_t kind : {kGenerated, kReal})
    for (int64_t workers : {1, 2}) {
      for (int64_t articles : {1000, 10000, 40000})
        for (int64_t method : {0, 2}) b->Args({kind, articles, method, workers});
      for (int64_t articles : {1000, 10000}) b->Args({kind, articles, 1, workers});
    }
  for (int64_t method : {0, 2}) b->Args({kReal, 65535, method, 2});
}
BENCHMARK(BM_Multiply)
    ->Apply(MultiplyArgs)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The kept articles' highest matches recorded or not, side by side in one
// run: project, requested articles, record (1) or not (0); one worker.
void BM_MultiplyHighestMatches(benchmark::State& state) {
  const int64_t kind = state.range(0);
  const auto articles = static_cast<int32_t>(state.range(1));
  Project(kind);
  Measured m;
  for (auto _ : state)
    m = RunOnce(kind, articles, vb::TSimilarityMethod::Index, 1, state.range(2) != 0);
  Report(state, m, vb::TSimilarityMethod::Index);
}
BENCHMARK(BM_MultiplyHighestMatches)
    ->Args({kReal, 10000, 0})
    ->Args({kReal, 10000, 1})
    ->Args({kGenerated, 10000, 0})
    ->Args({kGenerated, 10000, 1})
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
  const int64_t kind = state.range(0);
  const auto method = MethodOf(state.range(1));
  Project(kind);
  double peakGrowth = 0;
  Measured m;
  for (auto _ : state) {
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    m = RunOnce(kind, 65535, method, 2);  // the kept articles live until it returns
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
// Args: project, method.
BENCHMARK(BM_MultiplyMemory)
    ->Args({kGenerated, 0})
    ->Args({kReal, 0})
    ->Args({kGenerated, 2})
    ->Args({kReal, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Only the project set-up: the resident baseline for whole-process figures.
void BM_MultiplyBaseline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Project(state.range(0)).Text.data());
  state.counters["rss_MB"] = static_cast<double>(StatusKb("VmRSS:")) / 1024.0;
}
BENCHMARK(BM_MultiplyBaseline)->Arg(kGenerated)->Arg(kReal)->Iterations(1);

}  // namespace
