// The checks both front ends make before a Multiply run: a refused run
// changes nothing on disk, and an accepted one finds its folder made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/run_preparation.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder holding p.velproj, which the tests pass to
// PrepareRunOutput as an input of the run.
class RunChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = Path("p.velproj");
    std::ofstream(project_) << "[Article]\n";
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static TGenerationSettings Single(const std::string& file) {
    TGenerationSettings s;
    s.OutputType = ToStored(TOutputType::SingleFile);
    s.TargetFile = file;
    return s;
  }
  // The extension velproj lets an article name in the output folder coincide with an input. For
  // example, Files(Path("new/..")) resolves to the folder holding article2.velproj, and that case
  // is refused for naming it.
  static TGenerationSettings Files(const std::string& folder) {
    TGenerationSettings s;
    s.OutputType = ToStored(TOutputType::Files);
    s.TargetDir = folder;
    s.FileExtension = "velproj";
    return s;
  }
  vb::testing::TempDir temp_;
  // dir_ is initialised from temp_, so temp_ must stay declared above it and be constructed first.
  fs::path dir_ = temp_.Path();
  std::string project_;
};

TEST_F(RunChecks, RefusedRunsNameTheProblemAndMakeNothing) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  std::ofstream(Path("plain.txt")) << "keep";
  std::ofstream(Path("ro.txt")) << "keep";
  fs::permissions(Path("ro.txt"), fs::perms::owner_read);
  // A second input, article2.velproj, is passed to every PrepareRunOutput call in this test.
  fs::copy_file(project_, Path("article2.velproj"));

  // Sequential type with two workers gives a refusal with Usage true. The prefix "%s. " with the
  // counter option checked gives a format refusal with Usage false.
  TGenerationSettings sequential = Files(Path("new/a"));
  sequential.GenerationType = ToStored(TGenerationMode::Sequential);
  TGenerationSettings badPrefix = Files(Path("new/b"));
  badPrefix.ArticlePrefix = "%s. ";
  badPrefix.OutputOptions.SetChecked(static_cast<size_t>(TOutputOption::AddCounter), true);

  const struct {
    TGenerationSettings settings;
    int32_t workers;
    bool usage;
    std::string says;
  } cases[] = {
      {sequential, 2, true, "needs the multiply type \"Random\""},
      {badPrefix, 0, false, "Article prefix: format \"%s. \""},
      {Single(project_), 0, true, "one of the run's inputs (" + project_ + ")"},
      {Single(Path("x/../p.velproj")), 0, true, "one of the run's inputs"},
      {Files(Path("new/..")), 0, true, "article2.velproj' is one of the run's inputs"},
      {Single(""), 0, false, "No target file is set"},
      {Files(""), 0, false, "No target folder is set"},
      {Files(Path("plain.txt/sub")), 0, false, Path("plain.txt") + ": it is not a folder"},
      {Single(Path("fifo")), 0, false, Path("fifo") + ": it is a FIFO, not a regular file"},
      {Single(dir_.string()), 0, false, ": it is a folder, not a regular file"},
      {Single(Path("ro.txt")), 0, false, Path("ro.txt") + ": the file is read-only"},
  };
  // "new" is made before the loop and must still be empty afterwards. This proves that no refused
  // case created new/a, new/b or any other folder.
  fs::create_directory(Path("new"));
  for (const auto& c : cases) {
    const auto refusal =
        PrepareRunOutput(c.settings, {project_, Path("article2.velproj")}, c.workers);
    ASSERT_TRUE(refusal) << c.says;
    EXPECT_EQ(refusal->Usage, c.usage) << c.says;
    EXPECT_NE(refusal->Message.find(c.says), std::string::npos) << refusal->Message;
  }
  EXPECT_TRUE(fs::is_empty(Path("new")));
  // The FIFO and the read-only file must both be left exactly as they were.
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  std::ifstream ro(Path("ro.txt"));
  std::string kept;
  ro >> kept;
  EXPECT_EQ(kept, "keep");
}

// Missing folders are made at every depth: m/n for folder output, and o/p as the parent of a
// single target file. The single-file case is run with 4 workers.
TEST_F(RunChecks, AcceptedRunsFindTheirFolderMade) {
  EXPECT_FALSE(PrepareRunOutput(Files(Path("m/n")), {project_}, 0));
  EXPECT_TRUE(fs::is_directory(Path("m/n")));
  EXPECT_FALSE(PrepareRunOutput(Single(Path("o/p/all.txt")), {project_}, 4));
  EXPECT_TRUE(fs::is_directory(Path("o/p")));
  // An existing regular file is written in place, so its folder need not be
  // writable; the program window needs nothing.
  TGenerationSettings window;
  window.OutputType = ToStored(TOutputType::ProgramWindow);
  EXPECT_FALSE(PrepareRunOutput(window, {project_}, 0));
}

// Run through RunUnprivileged, a folder with only owner read and execute bits blocks making
// locked/deeper. The message is the folder's path followed by the system text for EACCES.
TEST_F(RunChecks, FolderThisUserMayNotWriteIsRefusedBeforeTheRun) {
  vb::testing::RunUnprivileged({dir_}, [this] {
    fs::create_directory(Path("locked"));
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const auto refusal = PrepareRunOutput(Files(Path("locked/deeper")), {project_}, 0);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Message, Path("locked") + ": " + std::strerror(EACCES));
    // Nothing was created inside the locked folder.
    EXPECT_TRUE(fs::is_empty(Path("locked")));
  });
}

}  // namespace
}  // namespace vb
