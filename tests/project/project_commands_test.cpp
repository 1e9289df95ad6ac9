// The project commands without a window: the save question before New, Load
// and the recent list, the state after "New project", Save and Save as, the
// recent-projects list and the Modified rules of the project itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/wreg.h"
#include "project/project_commands.h"
#include "project_test_support.h"

namespace vb {
namespace {

using testing::ProjectFixture;
using testing::ReadBytes;
using testing::WriteBytes;

// Each test gets its own ProjectFixture: the project, its commands, a scripted presenter, queued
// file dialog answers and File paths. Cases that need a fresh state build another ProjectFixture
// of their own.
class ProjectCommandsTest : public ::testing::Test, public ProjectFixture {
 protected:
  // A modified project with synonyms, links and cleared options.
  void MakeChanges() {
    // EditArticle marks the project modified, so NewProject afterwards asks the save question. The
    // two options are cleared because a new project turns them back on.
    project.EditArticle({"changed"});
    project.Synonyms().Store().SetLines({"a||a"});
    project.Links().SetEntries({"/a [a]"});
    project.SetOption(TProjectOption::InsertSpaces, false);
    project.SetOption(TProjectOption::WordWrap, false);
  }
  // These are the values a new project has: everything empty, every option checked, not modified
  // and with no file name.
  bool IsEmptyNewProject() const {
    return project.ArticleLines().empty() && project.Synonyms().Store().Empty() &&
           project.Synonyms().Empty() && project.Links().Empty() && project.WordWrap() &&
           project.CleanupFlags().DeleteSpaces && project.CleanupFlags().DeleteExtraSpaces &&
           project.CleanupFlags().CapitalizeSentences && project.CleanupFlags().InsertSpaces &&
           !project.Modified() && project.LastProject().empty();
  }
};

// NewProject shows the save question once, then acts on the answer. Cancel stops it; No clears
// without writing. Yes writes to LastProject when there is one, and otherwise asks the save dialog
// first; if that dialog is cancelled, nothing is cleared.
TEST_F(ProjectCommandsTest, NewProjectAnswersToTheSaveQuestion) {
  struct Case {
    const char* answer;
    bool hasFile;
    std::optional<std::string> saveDialog;  // the dialog's answer when it is shown
    bool cleared;
    bool written;
    int saveDialogs;
  };
  const Case cases[] = {
      {"CANCEL", true, {}, false, false, 0},
      {"NO", true, {}, true, false, 0},
      {"YES", true, {}, true, true, 0},               // saved to LastProject, no dialog
      {"YES", false, "new.velproj", true, true, 1},   // no file yet: the dialog asks
      {"YES", false, std::nullopt, false, false, 1},  // dialog cancelled: nothing is discarded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.hasFile ? " with file" : " without file"));
    ProjectFixture f;
    // When there is no dialog answer, the path falls back to "old.velproj", which is only written
    // in the hasFile cases.
    const std::string path = f.File(c.saveDialog.value_or("old.velproj"));
    // This first save takes the queued path, so LastProject is set and a later Yes can save
    // without asking.
    if (c.hasFile) {
      f.dialogs.save.push_back(path);
      ASSERT_TRUE(f.commands.SaveProject());
    }
    const std::string before = ReadBytes(path);
    f.project.EditArticle({"changed"});
    f.presenter.PressButton(c.answer);
    // This queues the answer for the dialog that may follow Yes. In the hasFile cases it stays
    // unused, which saveDialogs checks as 0.
    f.dialogs.save.push_back(c.saveDialog ? std::optional<std::string>(path) : std::nullopt);
    const int dialogsBefore = f.dialogs.saveAsked;

    EXPECT_EQ(f.commands.NewProject(), c.cleared);
    EXPECT_EQ(f.presenter.Shown().size(), 1u);
    EXPECT_EQ(f.presenter.Shown()[0].Identifier, "MsgSave");
    EXPECT_EQ(f.dialogs.saveAsked - dialogsBefore, c.saveDialogs);
    EXPECT_EQ(f.project.ArticleLines().empty(), c.cleared);
    // The file counts as written only when its bytes changed, so a save must put the edited
    // article in.
    EXPECT_EQ(ReadBytes(path) != before, c.written);
    if (c.written) {
      EXPECT_NE(ReadBytes(path).find("Article=changed\r\n"), std::string::npos);
    }
  }
}

// The caption is rebuilt on every LastProject change and shows the file name in brackets. The
// brackets are empty after NewProject, which also resets LastProject.
TEST_F(ProjectCommandsTest, NewProjectEmptiesEverythingAndChecksTheOptions) {
  std::string caption;
  project.AddListener([&](TProjectChange change) {
    if (change == TProjectChange::LastProject)
      caption = project.WindowCaption("Velbrook 1.0.0 build 1");
  });
  const std::string path = File("p.velproj");
  MakeChanges();
  // The version marker is not among the things NewProject clears; it is checked after the new
  // project below.
  project.SetVersionMarker("2");
  dialogs.save.push_back(path);
  ASSERT_TRUE(commands.SaveProject());
  EXPECT_EQ(caption, "Velbrook 1.0.0 build 1 [" + path + "]");

  ASSERT_TRUE(commands.NewProject());
  EXPECT_TRUE(IsEmptyNewProject());
  EXPECT_EQ(caption, "Velbrook 1.0.0 build 1 []");
  EXPECT_EQ(project.VersionMarker(), "2");
  EXPECT_FALSE(project.Synonyms().MemoEnabled());
  EXPECT_FALSE(project.Links().AddressEnabled());
  // The save just before left the project unmodified, so NewProject asks nothing.
  EXPECT_TRUE(presenter.Shown().empty());  // nothing was modified
}

// Mended: answering Yes and then failing to write used to discard the
// changes; the error now ends the command before anything is lost.
TEST_F(ProjectCommandsTest, AFailedSaveInTheSaveQuestionKeepsTheProject) {
  // The failed write comes out of NewProject as an exception, after Yes and before any clearing.
  // The article, Modified and the empty LastProject therefore survive.
  MakeChanges();
  presenter.PressButton("YES");
  dialogs.save.push_back(File("missing folder/p.velproj"));
  EXPECT_THROW(commands.NewProject(), EProjectFileError);
  EXPECT_EQ(project.ArticleLines(), std::vector<std::string>{"changed"});
  EXPECT_TRUE(project.Modified());
  EXPECT_TRUE(project.LastProject().empty());
}

// With no LastProject, Save asks the dialog. With no answer queued the dialog counts as cancelled,
// and SaveProject returns false.
TEST_F(ProjectCommandsTest, SaveUsesLastProjectAndSaveAsAlwaysAsks) {
  const std::string first = File("first.velproj"), second = File("second.velproj");
  EXPECT_FALSE(commands.SaveProject());  // dialog cancelled: nothing happens
  EXPECT_EQ(dialogs.saveAsked, 1);
  project.EditArticle({"x"});
  dialogs.save.push_back(first);
  ASSERT_TRUE(commands.SaveProject());
  project.EditArticle({"y"});
  // Now LastProject is set, so Save writes there without a dialog, and saveAsked stays at 2.
  ASSERT_TRUE(commands.SaveProject());
  EXPECT_EQ(dialogs.saveAsked, 2);
  EXPECT_NE(ReadBytes(first).find("Article=y\r\n"), std::string::npos);

  dialogs.save.push_back(second);
  // Save as asks even with a file name known. The recent list puts the newest file first.
  ASSERT_TRUE(commands.SaveProjectAs());
  EXPECT_EQ(dialogs.saveAsked, 3);
  EXPECT_EQ(project.LastProject(), second);
  EXPECT_EQ(project.RecentProjects().Items(), (std::vector<std::string>{second, first}));
}

// A missing recent file is dropped from the list and reported with one message, and the command
// returns false. The current project, LastProject and Modified are not touched.
TEST_F(ProjectCommandsTest, OpenRecent) {
  const std::string existing = File("here.velproj"), gone = File("gone.velproj");
  WriteBytes(existing, "[Project.Common]\r\nArticle=from file\r\n");
  project.RecentProjects().SetItems({gone, existing});

  // Mended: a file that has gone leaves the list, and the user is told; the
  // project, its name and its unsaved changes stay as they were.
  project.SetLastProject(gone);
  project.EditArticle({"kept"});
  EXPECT_FALSE(commands.OpenRecent(gone));
  EXPECT_EQ(project.RecentProjects().Items(), std::vector<std::string>{existing});
  EXPECT_EQ(project.LastProject(), gone);
  EXPECT_TRUE(project.Modified());
  EXPECT_EQ(project.ArticleLines(), std::vector<std::string>{"kept"});
  EXPECT_EQ(presenter.Shown().size(), 1u);
  // Clearing Modified lets the next OpenRecent load without asking the save question.
  project.SetModified(false);

  // The current project, with unsaved changes: the save question first.
  ASSERT_TRUE(commands.OpenRecent(existing));
  EXPECT_EQ(project.LastProject(), existing);
  project.EditArticle({"unsaved"});
  // Three messages in all: the missing-file report and two save questions, one answered Cancel and
  // one answered No.
  EXPECT_FALSE(commands.OpenRecent(existing));  // Cancel, the default answer
  EXPECT_EQ(project.ArticleLines(), std::vector<std::string>{"unsaved"});
  presenter.PressButton("NO");
  EXPECT_TRUE(commands.OpenRecent(existing));
  EXPECT_EQ(project.ArticleLines(), std::vector<std::string>{"from file"});
  EXPECT_EQ(presenter.Shown().size(), 3u);
}

// TRecentFiles keeps at most six paths, newest first. Paths are made absolute and normalized, then
// compared without regard to case; a match moves to the top with the new spelling instead of
// adding a duplicate.
TEST_F(ProjectCommandsTest, RecentListRules) {
  namespace fs = std::filesystem;
  TRecentFiles recent;
  // Seven adds leave six, so "/p/1.velproj", the oldest, drops out.
  for (int i = 1; i <= 7; ++i) recent.Add("/p/" + std::to_string(i) + ".velproj");
  EXPECT_EQ(recent.Items(),
            (std::vector<std::string>{"/p/7.velproj", "/p/6.velproj", "/p/5.velproj",
                                      "/p/4.velproj", "/p/3.velproj", "/p/2.velproj"}));
  recent.Add("/P/4.VELPROJ");  // same file without regard to case: to the top, new spelling
  EXPECT_EQ(recent.Items().front(), "/P/4.VELPROJ");
  EXPECT_EQ(recent.Items().size(), 6u);
  // IndexOf compares the same way, so the old spelling finds the entry at the top.
  EXPECT_EQ(recent.IndexOf("/p/4.velproj"), 0);
  recent.Add("/p/x/../3.velproj");  // expanded before comparing
  EXPECT_EQ(recent.Items().front(), "/p/3.velproj");
  EXPECT_EQ(recent.Items().size(), 6u);
  recent.Add("relative.velproj");
  EXPECT_EQ(recent.Items().front(), (fs::current_path() / "relative.velproj").string());
  EXPECT_TRUE(recent.Remove("/p/7.velproj"));
  // Remove reports whether a matching path was there, so a second removal returns false.
  EXPECT_FALSE(recent.Remove("/p/7.velproj"));
}

// Each case starts from a fresh fixture whose refresh leaves the project unmodified. The case
// states whether its change sets Modified, and a second refresh clears it again. Editing a link
// address is the one case here that leaves Modified unset.
TEST_F(ProjectCommandsTest, ModifiedRules) {
  struct Case {
    const char* what;
    std::function<void(TProject&)> act;
    bool modifies;
  };
  const std::vector<Case> cases = {
      {"article edit", [](TProject& p) { p.EditArticleText("new\r\ntext"); }, true},
      {"word wrap", [](TProject& p) { p.ToggleOption(TProjectOption::WordWrap); }, true},
      {"delete spaces", [](TProject& p) { p.ToggleOption(TProjectOption::DeleteSpaces); }, true},
      {"capitals", [](TProject& p) { p.ToggleOption(TProjectOption::CapitalizeSentences); }, true},
      {"insert spaces", [](TProject& p) { p.ToggleOption(TProjectOption::InsertSpaces); }, true},
      {"extra spaces", [](TProject& p) { p.ToggleOption(TProjectOption::DeleteExtraSpaces); },
       true},
      {"link address edit", [](TProject& p) { p.Links().SetAddressText("/x"); }, false},
      {"link move", [](TProject& p) { p.Links().MoveDown(); }, true},
      {"synonym memo edit", [](TProject& p) { p.Synonyms().EditFromMemo({"b"}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectFixture f;
    f.project.Synonyms().Store().SetLines({"a||a"});
    f.project.Links().SetEntries({"/1 [1]", "/2 [2]"});
    f.commands.RefreshFromProject();
    ASSERT_FALSE(f.project.Modified());
    c.act(f.project);
    EXPECT_EQ(f.project.Modified(), c.modifies);
    f.commands.RefreshFromProject();
    EXPECT_FALSE(f.project.Modified());
  }
}

// With no export path queued, the dialog counts as cancelled and false comes back. Otherwise each
// store line is written followed by CR LF. A path that cannot be written throws instead of
// returning false.
TEST_F(ProjectCommandsTest, ExportWritesTheStoreAsADictionary) {
  project.Synonyms().Store().SetLines({"cat||cat||feline", "word||"});
  EXPECT_FALSE(commands.ExportSynonyms());
  const std::string path = File("dict.txt");
  dialogs.exportTo.push_back(path);
  ASSERT_TRUE(commands.ExportSynonyms());
  EXPECT_EQ(ReadBytes(path), "cat||cat||feline\r\nword||\r\n");
  dialogs.exportTo.push_back(File("no folder/dict.txt"));
  EXPECT_THROW(commands.ExportSynonyms(), EProjectFileError);
}

// The form also publishes what the application settings keep of the
// project: LastProject and the recent list.
TEST_F(ProjectCommandsTest, ApplicationSettingsReachLastProjectAndTheRecentList) {
  // The spaces and the percent sign in the path check that the value goes through the registry and
  // back unchanged.
  project.SetLastProject("/p/a 100%.velproj");
  project.RecentProjects().SetItems({"/p/a 100%.velproj", "/p/b.velproj"});
  TWreg settings("Wreg1", &form);
  settings.SetRegistryPath(kApplicationRegistryPath);
  // The components name the form's LastProject and mruPrjFiles.Items, the two values the form
  // publishes from the project.
  settings.SetComponents({"LastProject,Last project", "mruPrjFiles.Items,Project MRU"});
  ASSERT_TRUE(settings.SaveProperties(&form));

  TProject other;
  TProjectForm otherForm(other);
  std::string shown;
  other.AddListener([&](TProjectChange change) {
    if (change == TProjectChange::LastProject) shown = other.LastProject();
  });
  // Loading into the other form sets the other project's LastProject, which raises the LastProject
  // change that fills shown.
  ASSERT_TRUE(settings.LoadProperties(&otherForm));
  EXPECT_EQ(shown, "/p/a 100%.velproj");
  EXPECT_EQ(other.RecentProjects().Items(), project.RecentProjects().Items());
}

}  // namespace
}  // namespace vb
