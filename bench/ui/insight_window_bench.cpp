// Template insight in the window (offscreen): the preview from the end of
// typing to the painted article on a generated 3 KB template, and the
// uniqueness map of the generated 300 KB template from the command to the
// painted map and dock.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "app/app_context.h"
#include "support/runs.h"
#include "support/template_generator.h"
#include "text/strings.h"
#include "ui/editor/article_editor.h"
#include "ui/insight/preview_dock.h"
#include "ui/main_window.h"

namespace {

struct Quiet : vb::TMsgPresenter {
  vb::TMsgAnswer Present(const vb::TMsgDialog&) override { return {}; }
};
Quiet quiet;

// A window holding the generated template of `bytes` (project not saved).
struct Window {
  explicit Window(size_t bytes) {
    vb::ui::MainWindowOptions options;
    options.Presenter = &quiet;
    window = std::make_unique<vb::ui::MainWindow>(app, options);
    window->resize(1000, 700);
    window->show();
    const vb::bench::GeneratedTemplate generated = vb::bench::GenerateTemplate(bytes, 7);
    app.Project().SetArticleLines(vb::SplitLines(generated.Text));
    app.Project().Synonyms().Store().SetLines(generated.SynonymLines);
    window->Editor().SetLines(app.Project().ArticleLines());
    QApplication::processEvents();
  }
  ~Window() { app.Project().SetModified(false); }
  vb::TAppContext app;
  std::unique_ptr<vb::ui::MainWindow> window;
};

void BM_PreviewRefreshOn3KB(benchmark::State& state) {
  Window w(3'000);
  vb::ui::PreviewDock& preview = w.window->Preview();
  preview.show();
  vb::ui::ArticleEditor& editor = w.window->Editor();
  editor.setFocus();
  editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  for (auto _ : state) {
    QTest::keyClick(&editor, Qt::Key_A);
    // The end of typing: the quiet time has passed.
    const int made = preview.Made();
    QElapsedTimer timer;
    timer.start();
    preview.Timer().stop();
    preview.Refresh(false);
    while (preview.Made() == made) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    preview.Article().viewport()->repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_PreviewRefreshOn3KB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(vb::bench::Runs(50));

void BM_UniquenessMapOf300KB(benchmark::State& state) {
  Window w(300'000);
  for (auto _ : state) {
    const int runs = w.window->InsightRuns();
    QElapsedTimer timer;
    timer.start();
    w.window->MakeUniquenessMap();
    // Sleeps until an event comes, as the window's own loop does (the timed
    // overload would spin and take a processor from the insight's workers).
    while (w.window->InsightRuns() == runs)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w.window->Editor().viewport()->repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_UniquenessMapOf300KB)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(vb::bench::Runs(2));

}  // namespace
