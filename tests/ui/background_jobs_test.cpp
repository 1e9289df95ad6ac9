// Long work on the real window: a job's worker never shows a window itself
// (its questions come up on the window's thread, in front of the disabled
// main window), the menus stay disabled while it runs, and whatever a
// worker throws is reported while the window goes on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <new>
#include <stdexcept>

#include "ui/dialogs/progress_window.h"
#include "ui/editor/article_editor.h"
#include "ui/insight/preview_dock.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui/platform/background_job.h"
#include "ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::RegistryFolder;

JobGuard::Show Titled(const char* status) {
  JobGuard::Show show;
  show.Status = status;
  return show;
}

TEST(BackgroundJobs, AWorkersQuestionComesUpOnTheWindowsThreadInFrontOfTheDisabledWindow) {
  RegistryFolder settings;
  TAppOptions appOptions;
  appOptions.DataFolders = {vb::testing::DataFolder()};
  TAppContext app(appOptions);
  // Real message boxes; whatever start-up might say is answered as well.
  bool armed = false;
  QTimer answerer;
  std::unique_ptr<MainWindow> made;
  MainWindow* shown = nullptr;

  struct Seen {
    bool shown = false, onGuiThread = false, overMain = false, activeModal = false;
    bool menusDisabled = false, progressHidden = false;
  } seen;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && !armed) box->buttons().front()->click();
    if (!box || !armed || seen.shown) return;
    MainWindow& window = *shown;
    seen.shown = true;
    seen.onGuiThread = box->thread() == QThread::currentThread();
    seen.overMain = box->parentWidget() == &window;
    seen.activeModal = QApplication::activeModalWidget() == box;
    seen.menusDisabled = !window.menuBar()->isEnabled() && !window.Pages().isEnabled();
    seen.progressHidden = window.Jobs().Progress() && window.Jobs().Progress()->isHidden();
    box->buttons().front()->click();
  });
  answerer.start(20);
  made = std::make_unique<MainWindow>(app, MainWindowOptions{});
  shown = made.get();
  MainWindow& window = *made;
  window.show();
  armed = true;

  auto* job = new BackgroundJob(&window);
  std::atomic<int> answer{-1};
  std::atomic<bool> askedFromWorker{false};
  QThread* gui = QThread::currentThread();
  bool ended = false;
  TMsgArray& messages = app.Messages();
  ASSERT_TRUE(window.Jobs().Run(
      *job, Titled("Working"),
      [&](TProgressSink&) {
        askedFromWorker = QThread::currentThread() != gui;
        answer = messages.ShowMsg("MsgSure");
      },
      [&](bool cancelled) {
        EXPECT_FALSE(cancelled);
        EXPECT_TRUE(window.menuBar()->isEnabled());  // given back before the ending runs
        ended = true;
      }));
  EXPECT_TRUE(window.Jobs().Busy());
  EXPECT_FALSE(window.menuBar()->isEnabled());
  ASSERT_NE(window.Jobs().Progress(), nullptr);
  EXPECT_EQ(window.Jobs().Progress()->parentWidget(), &window);
  vb::testing::AwaitJobs(window);

  EXPECT_TRUE(askedFromWorker);
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.onGuiThread);
  EXPECT_TRUE(seen.overMain);
  EXPECT_TRUE(seen.activeModal);
  EXPECT_TRUE(seen.menusDisabled);
  EXPECT_TRUE(seen.progressHidden);  // no progress window over the question
  EXPECT_GT(answer.load(), 0);       // the answer reached the worker
  EXPECT_TRUE(ended);
  EXPECT_TRUE(window.menuBar()->isEnabled());
  EXPECT_EQ(window.Jobs().Progress(), nullptr);
}

// What the map's and the preview's workers throw (a fault, a failed
// allocation) is reported through the window's error message; the window
// stays usable and makes its next map.
TEST(BackgroundJobs, WhatTheMapsAndThePreviewsWorkersThrowIsReportedAndTheWindowGoesOn) {
  RegistryFolder settings;
  vb::testing::WindowRun run;
  run.window->show();
  run.window->Editor().setText("A {small|little} template for the {map|preview}.");
  struct Case {
    const char* name;
    std::function<void()> work;
    const char* reported;
  };
  const Case throws[] = {
      {"fault", [] { throw std::runtime_error("worker fault"); }, "worker fault"},
      {"memory", [] { throw std::bad_alloc(); }, "memory"},
  };
  for (const Case& c : throws) {
    SCOPED_TRACE(c.name);
    // The map runs under the window's guard, the preview on its own.
    run.errors.clear();
    bool mapEnded = false;
    ASSERT_TRUE(run.window->Jobs().Run(
        run.window->InsightJob(), Titled("Map"), [&c](TProgressSink&) { c.work(); },
        [&](bool) { mapEnded = true; }));
    vb::testing::AwaitJobs(*run.window);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_TRUE(run.errors.front().contains(c.reported)) << run.errors.front().toStdString();
    EXPECT_FALSE(mapEnded);  // nothing to show
    EXPECT_TRUE(run.window->menuBar()->isEnabled());

    run.errors.clear();
    BackgroundJob& preview = run.window->Preview().Job();
    ASSERT_TRUE(preview.Start([&c](TProgressSink&) { c.work(); }));
    QTRY_VERIFY_WITH_TIMEOUT(!preview.Running(), 10000);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_TRUE(run.errors.front().contains(c.reported)) << run.errors.front().toStdString();
  }
  EXPECT_TRUE(run.window->isVisible());
  run.errors.clear();
  run.window->MakeUniquenessMap();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_EQ(run.window->InsightRuns(), 1);
  EXPECT_TRUE(run.errors.empty());
}

}  // namespace
}  // namespace vb::ui
