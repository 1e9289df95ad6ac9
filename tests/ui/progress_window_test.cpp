/*
 * Drives ProgressWindow and JobGuard through real Qt events and checks what a user sees. Cancel
 * writes to an atomic flag the caller hands over, disables the button and leaves closing to the
 * caller. A JobGuard runs one BackgroundJob at a time, disables the main window's contents and
 * menus, and feeds the worker's progress and status to its progress window. After a cancel, the
 * window is re-enabled before the ending callback runs, and the progress window is then deleted.
 */
#include "ui/dialogs/progress_window.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <chrono>
#include <optional>
#include <thread>

#include "ui/jobs/job_guard.h"
#include "ui/platform/background_job.h"

namespace vb::ui {
namespace {

TEST(ProgressWindow, CancelSetsTheCallersFlagOnceAndKeepsTheWindow) {
  QMainWindow main;
  main.resize(800, 600);
  main.show();
  // Shared with the window through SetCancelFlag; the click is expected to set it.
  std::atomic<bool> stop{false};
  ProgressWindow progress(&main);
  progress.SetCancelFlag(&stop);
  progress.Start("Working", 100);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_TRUE(progress.CancelButton()->isVisible());
  ASSERT_TRUE(progress.CancelButton()->isEnabled());
  // Centred over the owner.
  EXPECT_NEAR(progress.geometry().center().x(), main.frameGeometry().center().x(), 2);

  QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
  EXPECT_TRUE(stop.load());
  EXPECT_FALSE(progress.CancelButton()->isEnabled());  // a second click is impossible
  EXPECT_TRUE(progress.isVisible());                   // the caller closes it

  progress.SetStatus("100% done");
  EXPECT_EQ(progress.Label()->text(), "100% done");
}

// A Multiply status is long; with the chart it still shows whole.
TEST(ProgressWindow, ALongStatusBreaksIntoLinesInsteadOfBeingCut) {
  ProgressWindow progress(nullptr);
  progress.ShowTallyChart();
  progress.Start("...", 100);
  progress.SetStatus("Processing (iteration: 131875 of 1000000, article: 837 of 1000)");
  QCoreApplication::processEvents();
  QLabel* label = progress.Label();
  EXPECT_TRUE(label->wordWrap());
  // The label must be at least as tall as its wrapped text needs at its width, and must not reach
  // past the window.
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  EXPECT_LE(label->geometry().right(), progress.width());
}

TEST(ProgressWindow, WithoutAFlagCancelOnlyDisablesTheButton) {
  ProgressWindow progress(nullptr);
  // With no cancel flag set, the click is expected only to disable the button.
  progress.Start("Working", 0);
  QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(progress.CancelButton()->isEnabled());
}

// A job under the guard: the window's contents and menus are disabled, the
// progress window follows the worker's figures, Cancel stops the work, and
// the window is given back before the job's ending runs.
TEST(JobGuard, DisablesTheWindowShowsTheJobsProgressAndCancelStopsIt) {
  QMainWindow main;
  auto* central = new QWidget(&main);
  main.setCentralWidget(central);
  main.menuBar()->addMenu("&File");
  main.show();
  JobGuard guard(main);
  BackgroundJob job;
  std::optional<bool> endedCancelled;
  bool enabledAtEnd = false;
  JobGuard::Show show;
  show.Status = "Comparing";
  ASSERT_TRUE(guard.Run(
      job, show,
      [](TProgressSink& sink) {
        // Both figures are past the 32-bit range; half of them must come out as exactly half of
        // the bar's maximum.
        sink.Progress(500'000'000'000LL, 1'000'000'000'000LL, "half");
        while (!sink.Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      },
      [&](bool cancelled) {
        endedCancelled = cancelled;
        // Sampled inside the ending, so it proves the window was given back before the ending ran.
        enabledAtEnd = central->isEnabled() && main.menuBar()->isEnabled();
      }));
  EXPECT_TRUE(guard.Busy());
  // A second Run is refused while a job is busy.
  EXPECT_FALSE(guard.Run(job, {}, [](TProgressSink&) {}, {}));  // one job at a time
  EXPECT_FALSE(central->isEnabled());
  EXPECT_FALSE(main.menuBar()->isEnabled());
  ProgressWindow* progress = guard.Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_TRUE(progress->isEnabled());
  EXPECT_EQ(progress->Label()->text(), "Comparing");
  // The status reaches the label asynchronously, so it is polled for up to 5000 ms.
  QTRY_COMPARE_WITH_TIMEOUT(progress->Label()->text(), QString("half"), 5000);
  EXPECT_EQ(progress->Bar()->value() * 2, progress->Bar()->maximum());

  QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
  // The job ends some time after the click, so the check polls for it.
  QTRY_VERIFY_WITH_TIMEOUT(!guard.Busy(), 5000);
  EXPECT_EQ(endedCancelled, true);
  EXPECT_TRUE(enabledAtEnd);
  EXPECT_EQ(guard.Progress(), nullptr);
  EXPECT_EQ(main.findChild<ProgressWindow*>(), nullptr);
}

}  // namespace
}  // namespace vb::ui
