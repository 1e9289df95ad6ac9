#include "ui/dialogs/progress_window.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

namespace vb::ui {
namespace {

TEST(ProgressWindow, CancelSetsTheCallersFlagOnceAndKeepsTheWindow) {
  QMainWindow main;
  main.resize(800, 600);
  main.show();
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
  EXPECT_GE(label->height(), label->heightForWidth(label->width()));
  EXPECT_LE(label->geometry().right(), progress.width());
}

TEST(ProgressWindow, WithoutAFlagCancelOnlyDisablesTheButton) {
  ProgressWindow progress(nullptr);
  progress.Start("Working", 0);
  QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(progress.CancelButton()->isEnabled());
}

TEST(ProgressWindow, SinkDisablesTheWindowContentsAndReportsCancel) {
  QMainWindow main;
  auto* central = new QWidget(&main);
  main.setCentralWidget(central);
  main.show();
  {
    ProgressWindowSink sink(&main, "Comparing", 1'000'000'000'000LL);
    EXPECT_FALSE(central->isEnabled());
    EXPECT_TRUE(sink.Window().isEnabled());
    sink.Progress(500'000'000'000LL, 1'000'000'000'000LL, "half");
    EXPECT_EQ(sink.Window().Bar()->value() * 2, sink.Window().Bar()->maximum());
    EXPECT_FALSE(sink.Cancelled());
    QTest::mouseClick(sink.Window().CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(sink.Cancelled());
  }
  EXPECT_TRUE(central->isEnabled());
}

}  // namespace
}  // namespace vb::ui
