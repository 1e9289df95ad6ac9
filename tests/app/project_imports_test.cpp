// Taking synonyms and links over from another project through the
// application, as both front ends do it: the file comes from the front end's
// dialogs, and only an import that added or extended something wants saving.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/project_updates.h"
#include "support/temp_folder.h"

namespace vb {
namespace {

// Answers only the open-file question, with whatever path `open` holds. Save and export are always
// answered with no file, and the second test resets `open` so that the open question also comes
// back unanswered.
struct OpenDialogs : TProjectDialogs {
  std::optional<std::string> open;
  std::optional<std::string> AskOpenFileName() override { return open; }
  std::optional<std::string> AskSaveFileName() override { return std::nullopt; }
  std::optional<std::string> AskExportFileName() override { return std::nullopt; }
};

class ProjectImports : public ::testing::Test {
 protected:
  // Both registry files are set in the options before TAppContext is built, because the context
  // receives its options only through its constructor.
  void SetUp() override {
    TAppOptions options;
    options.Registry = TRegistryLocations{};
    options.Registry->userFile = temp_.File("user.reg");
    options.Registry->machineFile = temp_.File("machine.reg");
    app_ = std::make_unique<TAppContext>(options);
    // The dialogs are handed over before any import runs, since each import takes the other
    // project's path from AskOpenFileName.
    app_->SetDialogs(&dialogs_);
    ASSERT_TRUE(app_->Commands().LoadProjectFile(
        Write("this.velproj", "shop||shop||store", "/old.html [old]")));
    // Inside one value, %0D%0A separates entries. Against the loaded project this gives one new
    // link (/new.html), one new synonym line (garden) and one extended line (shop gains outlet).
    other_ = Write("other.velproj", "shop||shop||outlet%0D%0Agarden||garden||yard",
                   "/old.html [old]%0D%0A/new.html [new]");
  }
  std::string Write(const std::string& name, const std::string& synonyms,
                    const std::string& links) {
    const std::string path = temp_.File(name);
    std::ofstream(path, std::ios::binary)
        << "[Project.Common]\r\nArticle=shop garden\r\nSynonymies=" << synonyms
        << "\r\nLinks=" << links << "\r\n";
    return path;
  }

  vb::testing::TempDir temp_;
  OpenDialogs dialogs_;
  std::unique_ptr<TAppContext> app_;
  std::string other_;
};

// The steps run in order on one context, so each repeat sees what the step before it added. A
// repeat adds and extends nothing, and then Changed is false.
TEST_F(ProjectImports, OnlyWhatAddsOrExtendsWantsSaving) {
  dialogs_.open = other_;
  const struct {
    const char* what;
    bool links;
    size_t added, extended;
    bool changed;
  } steps[] = {
      {"links: one new", true, 1, 0, true},
      {"links again: none new", true, 0, 0, false},
      {"synonyms: one new line, one extended", false, 1, 1, true},
      {"synonyms again: nothing new", false, 0, 0, false},
  };
  for (const auto& step : steps) {
    const TImportSummary summary =
        step.links ? ImportLinksFromProject(*app_)
                   : ImportSynonymsFromProject(*app_, TSynonymImport::AllSynonyms);
    EXPECT_TRUE(summary.Result.Done) << step.what;
    EXPECT_EQ(summary.Result.Added, step.added) << step.what;
    EXPECT_EQ(summary.Result.Extended, step.extended) << step.what;
    EXPECT_EQ(summary.Changed, step.changed) << step.what;
  }
  // Two links remain: the original /old.html and the /new.html taken over once.
  EXPECT_EQ(app_->Project().Links().Count(), 2u);
}

TEST_F(ProjectImports, ACancelledQuestionChangesNothing) {
  dialogs_.open.reset();
  for (const TImportSummary& summary :
       {ImportLinksFromProject(*app_),
        ImportSynonymsFromProject(*app_, TSynonymImport::ExistingWords)}) {
    EXPECT_FALSE(summary.Result.Done);
    EXPECT_FALSE(summary.Changed);
  }
  // Neither cancelled import marked the loaded project as modified.
  EXPECT_FALSE(app_->Project().Modified());
}

}  // namespace
}  // namespace vb
