// Window benchmarks on the offscreen platform: start-up to the first painted
// window with the generated 300 KB project, a keystroke in that template
// (key to repaint, highlighting included), and loading a project with
// 50,000 synonym lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <filesystem>

#include "app/app_context.h"
#include "engine/bracket_match.h"
#include "support/runs.h"
#include "support/template_generator.h"
#include "text/strings.h"
#include "ui/editor/article_editor.h"
#include "ui/insight/problems_panel.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;

struct NamedDialogs : vb::TProjectDialogs {
  std::string name;
  std::optional<std::string> AskOpenFileName() override { return name; }
  std::optional<std::string> AskSaveFileName() override { return name; }
  std::optional<std::string> AskExportFileName() override { return std::nullopt; }
};

// A project file with the generated template and `synonymLines` store lines.
std::string MakeProject(size_t bytes, size_t synonymLines) {
  const fs::path dir = fs::temp_directory_path() / "velbrook-window-bench";
  fs::create_directories(dir);
  const std::string file =
      (dir / ("p" + std::to_string(bytes) + "-" + std::to_string(synonymLines) + ".velproj"))
          .string();
  if (fs::exists(file)) return file;
  vb::bench::GeneratedTemplate generated = vb::bench::GenerateTemplate(bytes, 7);
  vb::TAppContext app;
  NamedDialogs dialogs;
  dialogs.name = file;
  app.SetDialogs(&dialogs);
  std::vector<std::string> lines = generated.SynonymLines;
  for (size_t i = lines.size(); i < synonymLines; ++i)
    lines.push_back("term" + std::to_string(i) + "||term" + std::to_string(i) + "||synonym" +
                    std::to_string(i));
  app.Project().SetArticleLines(vb::SplitLines(generated.Text));
  app.Project().Synonyms().Store().SetLines(lines);
  app.Commands().SaveProjectAs();
  app.SetDialogs(nullptr);
  return file;
}

// Answers every question of the catalogue at once (no language files in a
// scratch settings folder would otherwise stop start-up with a message box).
struct QuietPresenter : vb::TMsgPresenter {
  vb::TMsgAnswer Present(const vb::TMsgDialog&) override { return {}; }
};
QuietPresenter quiet;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The article languages the program ships, as an installed program finds them.
vb::TAppOptions ShippedLanguages() {
  vb::TAppOptions options;
  options.DataFolders = {std::string(VELBROOK_SOURCE_DIR) + "/data"};
  return options;
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  const std::string file = MakeProject(300'000, 200);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    vb::TAppContext app(ShippedLanguages());
    vb::ui::MainWindowOptions options;
    options.Arguments = {file};
    options.Presenter = &quiet;
    vb::ui::MainWindow window(app, options);
    window.show();
    window.repaint();
    Settle();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    app.Project().SetModified(false);
  }
}
BENCHMARK(BM_StartupToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(5));

// Start-up with a big template to the painted window; peak memory is best
// read with /usr/bin/time -v on a run of this benchmark alone.
void StartupWithTemplate(benchmark::State& state, size_t bytes) {
  const std::string file = MakeProject(bytes, 200);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    vb::TAppContext app(ShippedLanguages());
    vb::ui::MainWindowOptions options;
    options.Arguments = {file};
    options.Presenter = &quiet;
    vb::ui::MainWindow window(app, options);
    window.show();
    window.repaint();
    Settle();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    app.Project().SetModified(false);
  }
}
void BM_StartupWith20MBTemplate(benchmark::State& state) { StartupWithTemplate(state, 20'000'000); }
void BM_StartupWith50MBTemplate(benchmark::State& state) { StartupWithTemplate(state, 50'000'000); }
BENCHMARK(BM_StartupWith20MBTemplate)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StartupWith50MBTemplate)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void KeystrokeIn(benchmark::State& state, size_t synonyms) {
  const std::string file = MakeProject(300'000, synonyms);
  vb::TAppContext app;
  vb::ui::MainWindowOptions options;
  options.Arguments = {file};
  options.Presenter = &quiet;
  vb::ui::MainWindow window(app, options);
  window.resize(1000, 700);
  window.show();
  Settle();
  vb::ui::ArticleEditor& editor = window.Editor();
  editor.setFocus();
  // Typing at the end of the template, the worst place for restyling.
  editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  Settle();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&editor, Qt::Key_A);
    editor.viewport()->repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
  app.Project().SetModified(false);
}
void BM_KeystrokeIn300KB(benchmark::State& state) { KeystrokeIn(state, 200); }
void BM_KeystrokeIn300KBWith50000Synonyms(benchmark::State& state) { KeystrokeIn(state, 50'000); }
BENCHMARK(BM_KeystrokeIn300KB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(200));
BENCHMARK(BM_KeystrokeIn300KBWith50000Synonyms)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(200));

void BM_LoadProjectWith50000Synonyms(benchmark::State& state) {
  const std::string file = MakeProject(300'000, 50'000);
  vb::TAppContext app(ShippedLanguages());
  vb::ui::MainWindowOptions options;
  options.Presenter = &quiet;
  vb::ui::MainWindow window(app, options);
  window.show();
  Settle();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    window.OpenRecentProject(file);
    while (window.Jobs().Busy()) {
      QApplication::processEvents();
      QThread::msleep(1);
    }
    window.repaint();
    Settle();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    app.Project().SetModified(false);
  }
}
BENCHMARK(BM_LoadProjectWith50000Synonyms)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(5));

// The worker's job at the end of the 300 KB template: the scans run back
// through the whole text.
void BM_BracketMatchAtEndOf300KB(benchmark::State& state) {
  const vb::bench::GeneratedTemplate generated = vb::bench::GenerateTemplate(300'000, 7);
  const std::vector<std::string> lines = vb::SplitLines(generated.Text);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  const int lastLine = static_cast<int>(lines.size());
  const int lastColumn = static_cast<int>(lines.back().size()) + 1;
  for (auto _ : state) benchmark::DoNotOptimize(vb::MatchBrackets(text, lastColumn, lastLine));
}
BENCHMARK(BM_BracketMatchAtEndOf300KB)->Unit(benchmark::kMillisecond);

// Selecting another word in the Synonyms list with 50,000 store lines: the
// editor's selected-word highlighting is rebuilt and repainted.
void BM_SelectAnotherSynonymWith50000Lines(benchmark::State& state) {
  const std::string file = MakeProject(300'000, 50'000);
  vb::TAppContext app;
  vb::ui::MainWindowOptions options;
  options.Arguments = {file};
  options.Presenter = &quiet;
  vb::ui::MainWindow window(app, options);
  window.resize(1000, 700);
  window.show();
  Settle();
  QListView& list = window.SynonymWords();
  int row = 0;
  for (auto _ : state) {
    row = (row + 7919) % list.model()->rowCount();
    QElapsedTimer timer;
    timer.start();
    list.setCurrentIndex(list.model()->index(row, 0));
    window.Editor().viewport()->repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
  app.Project().SetModified(false);
}
// "Check template" on the generated 300 KB project: from the command
// (snapshot of the text and synonyms) to the Problems list painted.
void BM_CheckTemplate300KB(benchmark::State& state) {
  const std::string file = MakeProject(300'000, 200);
  vb::TAppContext app;
  vb::ui::MainWindowOptions options;
  options.Arguments = {file};
  options.Presenter = &quiet;
  vb::ui::MainWindow window(app, options);
  window.resize(1000, 700);
  window.show();
  Settle();
  vb::ui::ProblemsPanel& problems = window.Problems();
  for (auto _ : state) {
    const int before = problems.Checks();
    QElapsedTimer timer;
    timer.start();
    window.CheckTemplate();
    while (problems.Checks() == before)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    problems.List().viewport()->repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_CheckTemplate300KB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(BM_SelectAnotherSynonymWith50000Lines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(30));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // Settings go to a scratch folder, never the user's.
  const fs::path settings = fs::temp_directory_path() / "velbrook-window-bench" / "settings";
  fs::create_directories(settings);
  setenv("VELBROOK_CONFIG_DIR", settings.c_str(), 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
