// Work-page benchmarks on the offscreen platform, with the demo project:
// showing the results page after a run of 65,535 articles, and a Multiply
// run started from the window against the same run driven as the command
// line drives it (one worker, same seed, same settings).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>

#include "app/app_context.h"
#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "support/runs.h"
#include "ui/dialogs/compare_results_window.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui/pages/generation_page.h"
#include "ui/pages/results_page.h"

namespace {

namespace fs = std::filesystem;

// Builds the demo project's path from the source directory that the build provides, so the
// benchmarks read the project from the source tree.
std::string DemoProject() { return std::string(VELBROOK_SOURCE_DIR) + "/data/demo/garden.velproj"; }

// Only the data folders are set, and they point at the source tree's data folder; every other
// option keeps its default.
vb::TAppOptions Options() {
  vb::TAppOptions options;
  options.DataFolders = {std::string(VELBROOK_SOURCE_DIR) + "/data"};
  return options;
}

// Writes the run settings into the context's generation settings in place, so each benchmark calls
// it on app.Generation() before starting a run; the two Multiply benchmarks pass the same values
// so they run the same job.
void ProgramWindowRun(vb::TGenerationSettings& s, int count, int maxIterations, bool compare) {
  s.ArticleCount = count;
  s.MaxIterations = maxIterations;
  s.OutputType = vb::ToStored(vb::TOutputType::ProgramWindow);
  s.Compare = compare;
  s.GenerationType = 1;
}

// Messages and errors are answered without a window.
vb::TScriptedMsgPresenter quiet;

// Shared by the window and command-line benchmarks, so both run with one worker and seed 11 and
// differ only in the path that starts the run.
const vb::TMultiplyRunOptions kOneWorker{.WorkerCount = 1, .Seed = 11};

// The run is made once, before the timed loop, so only showing its results is measured; without
// 65,535 articles the benchmark stops with an error rather than time a shorter list.
void BM_ShowResultsFor65535Articles(benchmark::State& state) {
  vb::TAppContext app(Options());
  vb::ui::MainWindowOptions options;
  options.Arguments = {DemoProject()};
  options.Presenter = &quiet;
  vb::ui::MainWindow window(app, options);
  window.show();
  ProgramWindowRun(app.Generation(), 65535, 500000, false);
  app.RunMultiply(app.Generation(), nullptr, kOneWorker);
  if (!app.LastRun() || app.LastRun()->Articles != 65535) {
    state.SkipWithError("the run did not make 65,535 articles");
    return;
  }
  // Each iteration times the whole step: filling the results page, switching to it, focusing the
  // article list and a forced repaint.
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    window.ResPage().ShowRun();
    window.Pages().setCurrentWidget(&window.ResPage());
    window.ResPage().Articles()->setFocus();
    window.repaint();
    // Manual time in seconds: for example, 12,000,000 ns elapsed gives 0.012 s.
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
  }
  // Read after the last iteration, so it reports how many items the list held at the end.
  state.counters["articles"] = window.ResPage().Articles()->count();
}
BENCHMARK(BM_ShowResultsFor65535Articles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(5));

// Both Multiply benchmarks use this count, so their articles_per_s counters can be compared
// directly.
constexpr int kRunArticles = 3000;

// From the window: the Multiply button with its progress window.
void BM_MultiplyFromWindow(benchmark::State& state) {
  vb::TAppContext app(Options());
  vb::ui::MainWindowOptions options;
  options.Arguments = {DemoProject()};
  options.Presenter = &quiet;
  vb::ui::MainWindow window(app, options);
  window.show();
  // Set before any Multiply, so the window's run uses the same worker count and seed as the
  // command-line benchmark.
  window.GenPage().SetRunOptions(kOneWorker);
  ProgramWindowRun(app.Generation(), kRunArticles, 500000, true);
  // Called after the settings are written into the context, so the page is shown with the run
  // settings above.
  window.GenPage().ShowSettings();
  double articles = 0, seconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    window.GenPage().Multiply();
    // The loop waits until the job guard is no longer busy, handling events and sleeping 1 ms
    // between checks, so the time covers the whole run and its progress window, not just the
    // start.
    while (window.Jobs().Busy()) {
      QApplication::processEvents();
      QThread::msleep(1);
    }
    const double s = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    state.SetIterationTime(s);
    seconds += s;
    // A missing run adds nothing. articles_per_s is total articles over total seconds: 3 runs of
    // 3,000 articles in 1.5 s gives 6,000.
    articles += app.LastRun() ? app.LastRun()->Articles : 0;
  }
  state.counters["articles_per_s"] = articles / seconds;
}
BENCHMARK(BM_MultiplyFromWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(3));

// As the command line: the context's run with a sink that shows nothing.
void BM_MultiplyAsCommandLine(benchmark::State& state) {
  vb::TAppContext app(Options());
  // Settings are loaded and the project opened through StartUp, as the command line does; the
  // window benchmark passes the project through the window options instead.
  app.LoadSettings();
  app.StartUp({DemoProject()});
  ProgramWindowRun(app.Generation(), kRunArticles, 500000, true);
  double articles = 0, seconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // No sink and no event loop. The time is read right after this call returns.
    app.RunMultiply(app.Generation(), nullptr, kOneWorker);
    const double s = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    state.SetIterationTime(s);
    seconds += s;
    articles += app.LastRun() ? app.LastRun()->Articles : 0;
  }
  state.counters["articles_per_s"] = articles / seconds;
}
BENCHMARK(BM_MultiplyAsCommandLine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(3));

}  // namespace

namespace {

// 2,000 compared texts, each with a match against every other.
const std::vector<vb::TCompareStat>& TwoThousandResults() {
  // Built once on first call and shared by both compare benchmarks. Each pair i<j adds the same
  // percent to both texts, so every text gets 1,999 results; for example, i=2, j=5 gives
  // (62+85)%101 = 46.
  static const std::vector<vb::TCompareStat> stats = [] {
    std::vector<vb::TCompareStat> s;
    s.reserve(2000);
    for (int i = 0; i < 2000; ++i)
      s.emplace_back(
          vb::TTextItem{"text " + std::to_string(i), "/tmp/text" + std::to_string(i) + ".txt"});
    for (int i = 0; i < 2000; ++i)
      for (int j = i + 1; j < 2000; ++j) {
        const int p = (i * 31 + j * 17) % 101;
        s[static_cast<size_t>(i)].AddResult(p);
        s[static_cast<size_t>(j)].AddResult(p);
      }
    return s;
  }();
  return stats;
}

// The same pair matches, computed when a row asks for them.
const vb::TRowMatchSource& PairMatches() {
  // Computes each row's matches on demand, using the same formula with i as the smaller and j as
  // the larger index so that it agrees with the stats. Keys are 1-based: row 5 lists row 2 as key
  // 3 with 46.
  struct Formula : vb::TRowMatchSource {
    void MatchesOf(size_t row, std::vector<vb::TRowMatch>& out) const override {
      out.clear();
      const int r = static_cast<int>(row);
      for (int o = 0; o < 2000; ++o)
        if (o != r) {
          const int i = std::min(r, o), j = std::max(r, o);
          out.push_back({o + 1, (i * 31 + j * 17) % 101});
        }
    }
  };
  static const Formula formula;
  return formula;
}

// A fresh window is built and shown in each iteration, so construction, the first event handling
// and a paint are all timed.
void BM_OpenCompareResults2000(benchmark::State& state) {
  const auto& stats = TwoThousandResults();
  vb::TMsgArray messages;
  vb::LoadProgramMessages(messages);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    vb::ui::CompareWindowPlace place;
    vb::ui::CompareResultsWindow window(stats, PairMatches(), messages, place, {}, nullptr);
    window.show();
    QApplication::processEvents();
    window.repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
  }
}
BENCHMARK(BM_OpenCompareResults2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(5));

// The window is built and shown once, outside the loop, so only selecting a row and repainting are
// timed.
void BM_SelectCompareRow2000(benchmark::State& state) {
  const auto& stats = TwoThousandResults();
  vb::TMsgArray messages;
  vb::LoadProgramMessages(messages);
  vb::ui::CompareWindowPlace place;
  vb::ui::CompareResultsWindow window(stats, PairMatches(), messages, place, {}, nullptr);
  window.show();
  QApplication::processEvents();
  int row = 1;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    window.SelectRow(row);
    window.repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    // Steps through rows spread over 0..1999: 1, then 20, 153, 1084, and so on.
    row = (row * 7 + 13) % 2000;
  }
}
BENCHMARK(BM_SelectCompareRow2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(vb::bench::Runs(50));

}  // namespace
