// What the desktop program reads at start: its command line (the bytes of
// file names kept) and a settings file it could not read, shown once.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QToolButton>
#include <filesystem>

#include "ui/platform/command_line.h"
#include "ui/platform/qt_text.h"
#include "ui/widgets/notice_bar.h"
#include "ui_test_support.h"

namespace vb::ui {
namespace {

using testing::RegistryFolder;
using testing::TempDir;
using testing::WindowRun;
using testing::WriteFileBytes;

TEST(DesktopCommandLine, KeepsTheBytesOfFileNamesAndTakesEveryOption) {
  const struct {
    std::vector<const char*> argv;
    bool help, version, collect;
    std::vector<std::string> positional;
    bool error;
  } cases[] = {
      // A Windows-1251 name under a UTF-8 locale: the bytes as they were.
      {{"velbrook", "ru\xCF\xF0.velproj"}, false, false, false, {"ru\xCF\xF0.velproj"}, false},
      {{"velbrook", "a.velproj", "\xFF", "b"},
       false,
       false,
       false,
       {"a.velproj", "\xFF", "b"},
       false},
      {{"velbrook", "--collect-untranslated"}, false, false, true, {}, false},
      {{"velbrook", "--collect-untranslated", "out.lng"}, false, false, true, {"out.lng"}, false},
      // An option after the file is still an option, not the file.
      {{"velbrook", "--collect-untranslated", "--help"}, true, false, true, {}, false},
      {{"velbrook", "-h"}, true, false, false, {}, false},
      {{"velbrook", "--version", "x"}, false, true, false, {"x"}, false},
      {{"velbrook", "--", "--help"}, false, false, false, {"--help"}, false},
      {{"velbrook", "--no-such"}, false, false, false, {}, true},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    SCOPED_TRACE(c.argv.back());
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.collect, c.collect);
    EXPECT_EQ(line.positional, c.positional);
    EXPECT_EQ(line.error.isEmpty(), !c.error);
  }
}

TEST(DesktopStartUp, ANonUtf8FileNameOpensItsProject) {
  RegistryFolder registry;
  const std::string file = registry.Dir().File("ru\xCF\xF0.velproj");
  std::filesystem::copy_file(testing::DataFolder() + "/demo/garden.velproj", file);
  const char* argv[] = {"velbrook", file.c_str()};
  WindowRun run(ParseCommandLine(2, argv).positional);
  EXPECT_TRUE(run.errors.empty());
  EXPECT_EQ(run.app->Project().LastProject(), file);
  EXPECT_FALSE(run.app->Project().ArticleText().empty());
}

TEST(DesktopStartUp, ASettingsFileThatWasNotReadIsShownAboveThePagesUntilClosed) {
  RegistryFolder registry;
  WriteFileBytes(registry.UserFile(), "damaged");
  WindowRun run;
  // Its own place: the status bar's panels cannot paint over it.
  EXPECT_TRUE(run.window->statusBar()->currentMessage().isEmpty());
  const QString shown = run.window->Notice().Text();
  EXPECT_TRUE(shown.startsWith("Settings file \"" + PathToQt(registry.UserFile()) +
                               "\" was not read: it is damaged"))
      << shown.toStdString();
  EXPECT_EQ(shown.toStdString(), run.window->Startup().SettingsProblem);
  EXPECT_TRUE(run.errors.empty());
  run.window->Notice().CloseButton().click();
  EXPECT_TRUE(run.window->Notice().Text().isEmpty());
}

}  // namespace
}  // namespace vb::ui
