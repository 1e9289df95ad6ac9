#include "ui/dialogs/load_progress.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMainWindow>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/app_context.h"
#include "support/temp_folder.h"

namespace vb::ui {
namespace {

namespace fs = std::filesystem;

// A project file whose article holds `bytes` bytes.
std::string WriteProject(const fs::path& file, size_t bytes) {
  std::ofstream out(file, std::ios::binary);
  out << "[Project.Common]\r\nArticle=" << std::string(bytes, 'a') << "\r\n";
  return file.string();
}

TEST(LoadProgress, ABigLoadShowsTheBytesReadUnderTheBusyCursorAndASmallOneNothing) {
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  const std::string big = WriteProject(dir / "big.velproj", LoadProgress::kBigFileBytes + 1000);
  const std::string small = WriteProject(dir / "small.velproj", 1000);
  TAppContext app;
  QMainWindow main;
  main.setCentralWidget(new QWidget(&main));
  main.show();
  const int cursorsBefore = QApplication::overrideCursor() ? 1 : 0;
  {
    LoadProgress progress(&main, app.Commands());
    EXPECT_EQ(app.Commands().LoadProgress(), &progress);
    ASSERT_TRUE(app.Commands().LoadProjectFile(big));
    ASSERT_NE(progress.Window(), nullptr);
    ProgressWindow& window = progress.Window()->Window();
    EXPECT_TRUE(window.isVisible());
    const auto size = static_cast<int64_t>(fs::file_size(big));
    EXPECT_EQ(window.Label()->text(), BytesReadText(size, size));
    EXPECT_EQ(window.Bar()->value(), window.Bar()->maximum());
    EXPECT_FALSE(main.centralWidget()->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(app.Commands().LoadProgress(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor() ? 1 : 0, cursorsBefore);
  EXPECT_TRUE(main.centralWidget()->isEnabled());
  {
    LoadProgress progress(&main, app.Commands());
    ASSERT_TRUE(app.Commands().LoadProjectFile(small));
    EXPECT_EQ(progress.Window(), nullptr);
  }
  EXPECT_EQ(app.Project().ArticleLines(), std::vector<std::string>{std::string(1000, 'a')});
}

}  // namespace
}  // namespace vb::ui
