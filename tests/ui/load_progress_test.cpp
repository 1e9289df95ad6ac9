// Loading a project on the real window: the file is read on a worker under
// the wait cursor while the window is disabled; the project shown changes
// only once it has been read.
#include "ui/dialogs/load_progress.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMenuBar>
#include <filesystem>
#include <fstream>

#include "ui/editor/article_editor.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace vb::ui {
namespace {

namespace fs = std::filesystem;

// A project file whose article holds `bytes` bytes.
std::string WriteProject(const fs::path& file, size_t bytes) {
  std::ofstream out(file, std::ios::binary);
  out << "[Project.Common]\r\nArticle=" << std::string(bytes, 'a') << "\r\n";
  return file.string();
}

TEST(LoadProgress, ABigProjectLoadsOnAWorkerUnderTheBusyCursorWithTheWindowDisabled) {
  vb::testing::RegistryFolder settings;
  const vb::testing::TempDir temp;
  const std::string big =
      WriteProject(temp.Path() / "big.velproj", kLoadProgressBigFileBytes + 1000);
  vb::testing::WindowRun run;
  run.window->show();
  const int cursorsBefore = QApplication::overrideCursor() ? 1 : 0;
  run.window->OpenRecentProject(big);
  EXPECT_TRUE(run.window->Jobs().Busy());
  EXPECT_FALSE(run.window->menuBar()->isEnabled());
  EXPECT_FALSE(run.window->Pages().isEnabled());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_NE(run.app->Project().LastProject(), big);  // nothing changed while reading

  vb::testing::AwaitJobs(*run.window);
  EXPECT_EQ(run.app->Project().LastProject(), big);
  EXPECT_EQ(run.window->Editor().length(), static_cast<int>(kLoadProgressBigFileBytes + 1000));
  EXPECT_EQ(QApplication::overrideCursor() ? 1 : 0, cursorsBefore);
  EXPECT_TRUE(run.window->menuBar()->isEnabled());
  EXPECT_TRUE(run.errors.empty());

  // A file that is no project: reported, and the project stays.
  const std::string text = temp.Path() / "plain.velproj";
  std::ofstream(text, std::ios::binary) << "just text";
  run.window->OpenRecentProject(text);
  vb::testing::AwaitJobs(*run.window);
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_TRUE(run.errors.front().contains("not a project file"))
      << run.errors.front().toStdString();
  EXPECT_EQ(run.app->Project().LastProject(), big);
}

TEST(LoadProgress, BytesReadAreShownInMegabytes) {
  EXPECT_EQ(BytesReadText(1024 * 1024 * 3 / 2, 50 * 1024 * 1024), "1.5 MB of 50.0 MB read");
}

}  // namespace
}  // namespace vb::ui
