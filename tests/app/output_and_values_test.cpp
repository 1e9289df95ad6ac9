// Stored numbers turned into enums with a check, and where a run's articles
// go: the folder to make and a single output file that is one of the run's
// inputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/output_target.h"
#include "compare/compare_command.h"
#include "compare/compare_results.h"
#include "engine/assembly.h"
#include "generation/clone_options.h"
#include "support/temp_folder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

TEST(StoredValues, EveryItemAndNothingElse) {
  // -1 is "nothing selected"; one past the last item is unknown.
  for (int32_t v : {-1, 0, 1, 2, 3, 4}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(ToCompareType(v).has_value(), v >= 0 && v <= 3);
    EXPECT_EQ(ToOutputType(v).has_value(), v >= 0 && v <= 2);
    EXPECT_EQ(ToGenerationMode(v).has_value(), v >= 0 && v <= 2);
    EXPECT_EQ(ToSaveWhere(v).has_value(), v >= 0 && v <= 2);
    EXPECT_EQ(ToSaveComparison(v).has_value(), v >= 0 && v <= 2);
    if (ToCompareType(v)) {
      EXPECT_EQ(ToStored(*ToCompareType(v)), v);
    }
  }
  EXPECT_EQ(ToCompareType(3), TCompareType::RowsOfFile);
  EXPECT_EQ(ToOutputType(2), TOutputType::ProgramWindow);
  EXPECT_EQ(ToGenerationMode(1), TGenerationMode::Random);
}

class OutputTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = (dir_ / "a.velproj").string();
    std::ofstream(project_) << "x";
  }
  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
  std::string project_;
};

TEST_F(OutputTarget, EveryOutputKindNamingAnInputIsCaughtHoweverSpelled) {
  TGenerationSettings s;
  s.OutputType = ToStored(TOutputType::SingleFile);
  s.TargetFile = (dir_ / "sub" / ".." / "a.velproj").string();
  auto hit = OutputOverwrites(s, {"other.lngopt", project_});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Input, project_);
  s.TargetFile = (dir_ / "articles.txt").string();
  EXPECT_FALSE(OutputOverwrites(s, {project_}));

  // One file per article: "article<n>.<ext>" for n up to the article count.
  const std::string article1 = (dir_ / "article1.velproj").string();
  fs::copy_file(project_, article1);
  s.OutputType = ToStored(TOutputType::Files);
  s.FileExtension = "velproj";
  s.ArticleCount = 3;
  const struct {
    std::string dir, input;
    bool hit;
  } cases[] = {
      {dir_.string(), article1, true},
      {(dir_ / "x" / "..").string() + "/", article1, true},
      {dir_.string(), (dir_ / "sub" / ".." / "article3.velproj").string(), true},
      {dir_.string(), (dir_ / "article4.velproj").string(), false},  // beyond the count
      {dir_.string(), (dir_ / "article01.velproj").string(), false},
      {dir_.string(), project_, false},
      {(dir_ / "other").string(), article1, false},
  };
  for (const auto& c : cases) {
    s.TargetDir = c.dir;
    EXPECT_EQ(OutputOverwrites(s, {c.input}).has_value(), c.hit) << c.dir << " " << c.input;
  }
}

TEST_F(OutputTarget, FolderToMake) {
  TGenerationSettings s;
  s.OutputType = ToStored(TOutputType::SingleFile);
  s.TargetFile = (dir_ / "new" / "out.txt").string();
  EXPECT_EQ(OutputFolder(s), (dir_ / "new").string());
  s.OutputType = ToStored(TOutputType::Files);
  s.TargetDir = (dir_ / "many").string();
  EXPECT_EQ(OutputFolder(s), s.TargetDir);
  EXPECT_EQ(OutputDestination(s), s.TargetDir);
  for (int32_t nowhere : {ToStored(TOutputType::ProgramWindow), -1}) {
    s.OutputType = nowhere;
    EXPECT_EQ(OutputFolder(s), "");
  }

  EXPECT_EQ(MakeFolder((dir_ / "x" / "y").string()), std::nullopt);
  EXPECT_TRUE(fs::is_directory(dir_ / "x" / "y"));
  // A file stands where a folder is wanted: the reason names the folder.
  const std::optional<std::string> error = MakeFolder((dir_ / "a.velproj" / "z").string());
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind((dir_ / "a.velproj" / "z").string() + ": ", 0), 0u) << *error;
}

}  // namespace
}  // namespace vb
