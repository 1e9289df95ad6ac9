// Template insight: a sample of 200 articles on the real 3 KB reference
// project and on a generated 300 KB template, how soon a cancel takes
// effect on the large one, and the assembly with and without the record of
// origins next to the assembly as it was before that record existed.
//
//   build/bench/velbrook-bench --benchmark_filter='Insight|AssemblySideBySide'
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "config/language_options.h"
#include "config/msg_array.h"
#include "config/program_messages.h"
#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "insight/template_insight.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_form.h"
#include "support/article_text.h"
#include "support/assembly_before.h"
#include "support/template_generator.h"
#include "text/files.h"
#include "text/strings.h"

#ifndef VELBROOK_BENCH_DIR
// The path is relative to the working folder unless the build defines it; the reference project is
// read from its reference subfolder.
#define VELBROOK_BENCH_DIR "bench"
#endif

namespace {

// Held by Project and pointed to by requests, which keep the address of Synonyms.
struct Template {
  std::string Text;
  vb::TSynonymSource Synonyms;
};

// Every file-name prompt answers with no file, so the project commands never wait on a dialog.
class NoDialogs : public vb::TProjectDialogs {
 public:
  std::optional<std::string> AskOpenFileName() override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  std::optional<std::string> AskExportFileName() override { return std::nullopt; }
};

// 0: the real 3 KB project in bench/reference; 1: a generated 300 KB template.
const Template& Project(int64_t kind) {
  // Each template is loaded on first use and kept until exit. The heap object keeps its address
  // fixed for the requests that point at its Synonyms. Any kind other than 0 selects slot 1.
  static std::unique_ptr<Template> loaded[2];
  const size_t k = kind == 0 ? 0 : 1;
  if (!loaded[k]) {
    loaded[k] = std::make_unique<Template>();
    if (k == 0) {
      const std::string file = std::string(VELBROOK_BENCH_DIR) + "/reference/self_reliance.velproj";
      vb::TMsgArray messages;
      vb::LoadProgramMessages(messages);
      vb::TProject project;
      vb::TSimpleApplication app;
      // The form wraps the project and becomes the application's main form before the commands are
      // built over it.
      vb::TProjectForm form(project, "frmMain", &app);
      app.SetMainForm(&form);
      NoDialogs dialogs;
      vb::TProjectCommands commands(form, messages, dialogs);
      if (!commands.LoadProjectFile(file) || project.ArticleLines().empty())
        throw std::runtime_error(file + ": cannot load the reference project");
      // The article lines are joined with CRLF into one template text.
      loaded[k]->Text = vb::JoinLinesCrLf(project.ArticleLines());
      loaded[k]->Synonyms = project.Synonyms().ToSynonymSource();
    } else {
      const vb::bench::GeneratedTemplate t = vb::bench::GenerateTemplate(300 * 1024, 1);
      loaded[k]->Text = t.Text;
      loaded[k]->Synonyms = vb::TSynonymSource::FromStoreLines(t.SynonymLines);
    }
  }
  return *loaded[k];
}

const vb::TLanguageWordLists& English() {
  // The folder above the executable is tried first, then the executable's own; the first file that
  // loads wins. Otherwise the benchmark's own lists are used, with the last two left empty.
  static const std::shared_ptr<const vb::TLanguageWordLists> lists = [] {
    vb::TLanguageOptions options;
    for (const std::string& folder : {vb::ExecutableFolder() + "/..", vb::ExecutableFolder()})
      if (options.LoadFile(folder + "/English.lngopt")) return options.WordLists();
    return std::make_shared<const vb::TLanguageWordLists>(
        vb::bench::kBenchStopSymbols, vb::bench::EnglishStopWords(), std::vector<std::string>{},
        std::vector<std::string>{});
  }();
  return *lists;
}

vb::TInsightRequest Request(int64_t kind) {
  const Template& t = Project(kind);
  vb::TInsightRequest r;
  r.TemplateText = t.Text;
  // Both pointers refer to static data, so the request stays valid for the whole run.
  r.Synonyms = &t.Synonyms;
  r.Languages = &English();
  r.SampleSize = 200;
  return r;
}

void BM_Insight(benchmark::State& state) {
  const vb::TInsightRequest request = Request(state.range(0));
  vb::TInsightReport report;
  for (auto _ : state) {
    report = vb::RunTemplateInsight(request);
    benchmark::DoNotOptimize(report);
  }
  state.counters["template_KB"] = static_cast<double>(request.TemplateText.size()) / 1024;
  state.counters["shingles"] = static_cast<double>(report.ShingleCount);
  state.counters["median_match"] = report.Matches.Median;
}
// The 3 KB project runs five times, and the 300 KB template runs once.
BENCHMARK(BM_Insight)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Insight)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Cancel half a second into the large insight; the time from the request to
// the return.
void BM_InsightCancel(benchmark::State& state) {
  const vb::TInsightRequest request = Request(1);
  struct Sink : vb::TProgressSink {
    std::chrono::steady_clock::time_point start, asked;
    bool cancel = false;
    int64_t reports = 0;
    void Progress(int64_t, int64_t, const std::string&) override { ++reports; }
    // This turns true at the first check more than 500 ms after start and then stays true; asked
    // records that moment.
    bool Cancelled() override {
      if (!cancel && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500)) {
        cancel = true;
        asked = std::chrono::steady_clock::now();
      }
      return cancel;
    }
  };
  double latency = 0;
  for (auto _ : state) {
    Sink sink;
    sink.start = std::chrono::steady_clock::now();
    vb::TInsightReport report = vb::RunTemplateInsight(request, &sink);
    // Latency runs from the first true answer of Cancelled to the return of the insight.
    latency =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sink.asked)
            .count();
    state.counters["sampled"] = report.Sample;
    state.counters["progress_reports"] = static_cast<double>(sink.reports);
  }
  state.counters["cancel_ms"] = latency;
}
BENCHMARK(BM_InsightCancel)->Unit(benchmark::kMillisecond)->Iterations(1);

// The assembly of a Random Multiply's articles: 0 as before origins could be
// recorded, 1 with the record off (what a run does), 2 with it on.
void BM_Assembly(benchmark::State& state, int64_t kind, int variant) {
  const Template& t = Project(kind);
  // The template is parsed once, before the loop; every iteration advances these same blocks.
  vb::TParsedTemplate parse = vb::ParseTemplateCopy(t.Text, t.Synonyms);
  vb::TLocalRandom random(1);
  std::string article;
  vb::TArticleOrigins origins;
  for (auto _ : state) {
    vb::AdvanceTemplate(parse.Blocks, vb::TGenerationMode::Random, random);
    if (variant == 0)
      vb::bench::before::AssembleArticle(parse.Blocks, parse.TemplateText, article, random);
    else if (variant == 1)
      vb::AssembleArticle(parse.Blocks, parse.TemplateText, article, random);
    else
      vb::AssembleArticle(parse.Blocks, parse.TemplateText, article, origins, random);
    benchmark::DoNotOptimize(article.data());
  }
  state.counters["articles_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The three side by side: rounds of 64 articles of each in turn, on this
// thread's processor time, so that a change of load on the machine falls on
// all three alike. Counters: articles per second of each, and the ratios
// to the assembly as it was before.
double ThreadSeconds() {
  // CLOCK_THREAD_CPUTIME_ID counts only this thread's processor time; for example, 2 s and
  // 500,000,000 ns give 2.5.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_AssemblySideBySide(benchmark::State& state) {
  const Template& t = Project(state.range(0));
  vb::TParsedTemplate parse = vb::ParseTemplateCopy(t.Text, t.Synonyms);
  vb::TLocalRandom random(1);
  std::string article;
  vb::TArticleOrigins origins;
  double seconds[3] = {0, 0, 0};
  int64_t articles = 0;
  for (auto _ : state) {
    // The three variants take turns within each round and share one generator and one block state.
    for (int variant = 0; variant < 3; ++variant) {
      const double start = ThreadSeconds();
      for (int i = 0; i < 64; ++i) {
        vb::AdvanceTemplate(parse.Blocks, vb::TGenerationMode::Random, random);
        if (variant == 0)
          vb::bench::before::AssembleArticle(parse.Blocks, parse.TemplateText, article, random);
        else if (variant == 1)
          vb::AssembleArticle(parse.Blocks, parse.TemplateText, article, random);
        else
          vb::AssembleArticle(parse.Blocks, parse.TemplateText, article, origins, random);
        benchmark::DoNotOptimize(article.data());
      }
      // Each variant's time is summed separately, so a slow spell on the machine falls on
      // whichever variant was running then.
      seconds[variant] += ThreadSeconds() - start;
    }
    // Each variant made 64 articles this round, so one count serves all three.
    articles += 64;
  }
  const auto n = static_cast<double>(articles);
  state.counters["before_per_s"] = n / seconds[0];
  state.counters["off_per_s"] = n / seconds[1];
  state.counters["on_per_s"] = n / seconds[2];
  // The ratio is the before time over this variant's time, so above 1 means faster than before;
  // for example, 2.0 s before against 2.5 s gives 0.8.
  state.counters["off_to_before"] = seconds[0] / seconds[1];
  state.counters["on_to_before"] = seconds[0] / seconds[2];
}
BENCHMARK(BM_AssemblySideBySide)->Arg(0)->MinTime(3)->Unit(benchmark::kMillisecond);
// The 300 KB template gets a longer minimum time than the 3 KB project.
BENCHMARK(BM_AssemblySideBySide)->Arg(1)->MinTime(10)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Assembly, Before_Real3KB, 0, 0);
BENCHMARK_CAPTURE(BM_Assembly, OriginsOff_Real3KB, 0, 1);
BENCHMARK_CAPTURE(BM_Assembly, OriginsOn_Real3KB, 0, 2);
// The 3 KB cases keep the default unit, while the 300 KB cases report in microseconds.
BENCHMARK_CAPTURE(BM_Assembly, Before_Generated300KB, 1, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Assembly, OriginsOff_Generated300KB, 1, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Assembly, OriginsOn_Generated300KB, 1, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
