// Project files through WregPrj: the file format byte for byte in both
// directions, what a load leaves alone, what a save keeps, and the failures
// that must not pass for success.
#include <gtest/gtest.h>

#include <functional>

#include "project/project_commands.h"
#include "project_test_support.h"
#include "text/strings.h"

namespace vb {
namespace {

using testing::ProjectFixture;
using testing::ReadBytes;
using testing::WriteBytes;

// This is the exact file that saving FillExample's project produces: one section of key=value
// lines ended by CR LF, with a blank line after them. Inside a value each line break is written as
// %0D%0A. The synonyms and links values end with one, while the article value does not. The
// options appear as True and False, and the version value is empty.
const char kExampleFile[] =
    "[Project.Common]\r\n"
    "Article={Hello|Hi}, dear friend!%0D%0A(((Blue River))) sells [good|fine] tools.\r\n"
    "Word wrap=False\r\n"
    "Delete spaces=True\r\n"
    "Delete extra spaces=True\r\n"
    "Capital letter at begin=True\r\n"
    "Insert spaces=True\r\n"
    "Synonymies=friend||friend||pal||mate%0D%0Atools||tools||instruments%0D%0A\r\n"
    "Links=/tools.html [tools,fine tools]%0D%0A\r\n"
    "Project file version=\r\n"
    "\r\n";

// Besides the content, only WordWrap differs from a new project's options, which is why it alone
// reads False in kExampleFile.
void FillExample(TProject& project) {
  project.EditArticle({"{Hello|Hi}, dear friend!", "(((Blue River))) sells [good|fine] tools."});
  project.SetOption(TProjectOption::WordWrap, false);
  project.Synonyms().Store().SetLines({"friend||friend||pal||mate", "tools||tools||instruments"});
  project.Links().SetEntries({"/tools.html [tools,fine tools]"});
}

class ProjectFileTest : public ::testing::Test, public ProjectFixture {};

// There is no LastProject, so the save asks the dialog once. A successful save then sets
// LastProject, clears Modified and starts the recent list with the path.
TEST_F(ProjectFileTest, SavesTheExampleByteForByte) {
  FillExample(project);
  const std::string path = File("example.velproj");
  dialogs.save.push_back(path);
  ASSERT_TRUE(commands.SaveProject());
  EXPECT_EQ(ReadBytes(path), kExampleFile);
  EXPECT_EQ(dialogs.saveAsked, 1);
  EXPECT_EQ(project.LastProject(), path);
  EXPECT_FALSE(project.Modified());
  EXPECT_EQ(project.RecentProjects().Items(), std::vector<std::string>{path});
}

// The edit makes the project modified, so a load first asks whether to save it.
TEST_F(ProjectFileTest, LoadsTheExample) {
  const std::string path = File("example.velproj");
  WriteBytes(path, kExampleFile);
  project.EditArticle({"old"});
  // The save question comes first; its default answer, Cancel, stops the load.
  EXPECT_FALSE(commands.LoadProjectFile(path));
  EXPECT_EQ(project.ArticleLines(), std::vector<std::string>{"old"});
  presenter.PressButton("NO");
  ASSERT_TRUE(commands.LoadProjectFile(path));

  EXPECT_EQ(project.ArticleLines(),
            (std::vector<std::string>{"{Hello|Hi}, dear friend!",
                                      "(((Blue River))) sells [good|fine] tools."}));
  EXPECT_FALSE(project.WordWrap());
  EXPECT_EQ(project.CleanupFlags().DeleteSpaces && project.CleanupFlags().DeleteExtraSpaces &&
                project.CleanupFlags().CapitalizeSentences && project.CleanupFlags().InsertSpaces,
            true);
  EXPECT_EQ(project.Synonyms().Store().Lines(),
            (std::vector<std::string>{"friend||friend||pal||mate", "tools||tools||instruments"}));
  EXPECT_EQ(project.Links().Entries(), std::vector<std::string>{"/tools.html [tools,fine tools]"});
  EXPECT_EQ(project.VersionMarker(), "");
  EXPECT_EQ(project.LastProject(), path);
  EXPECT_EQ(project.RecentProjects().Items(), std::vector<std::string>{path});
  EXPECT_FALSE(project.Modified());
  // The refresh selected and showed the first entries.
  EXPECT_EQ(project.Synonyms().SelectedText(), "friend");
  EXPECT_EQ(project.Synonyms().MemoLines(), (std::vector<std::string>{"friend", "pal", "mate"}));
  EXPECT_EQ(project.Links().AddressText(), "/tools.html");
  EXPECT_EQ(project.Links().MemoLines(), (std::vector<std::string>{"tools", "fine tools"}));
  // A load never rewrites the file.
  EXPECT_EQ(ReadBytes(path), kExampleFile);
}

// Mended: every key, one at a time, missing from the file: that piece of
// the project is what a new project has (nothing is left over from the
// project shown before), the others come from the file.
TEST_F(ProjectFileTest, AKeyMissingFromTheFileGivesTheEmptyProjectsValue) {
  // Each piece pairs a key with a rendering of the project value it feeds, so any value can be
  // compared as a string.
  struct Piece {
    const char* key;
    std::function<std::string(TProject&)> show;
  };
  const std::vector<Piece> pieces = {
      {"Article", [](TProject& p) { return p.ArticleText(); }},
      {"Word wrap", [](TProject& p) { return std::to_string(p.WordWrap()); }},
      {"Delete spaces", [](TProject& p) { return std::to_string(p.CleanupFlags().DeleteSpaces); }},
      {"Delete extra spaces",
       [](TProject& p) { return std::to_string(p.CleanupFlags().DeleteExtraSpaces); }},
      {"Capital letter at begin",
       [](TProject& p) { return std::to_string(p.CleanupFlags().CapitalizeSentences); }},
      {"Insert spaces", [](TProject& p) { return std::to_string(p.CleanupFlags().InsertSpaces); }},
      {"Synonymies", [](TProject& p) { return p.Synonyms().Store().Text(); }},
      {"Links", [](TProject& p) { return JoinLinesCrLf(p.Links().Entries()); }},
      {"Project file version", [](TProject& p) { return p.VersionMarker(); }},
  };
  // Every value in this file differs from a new project's, so a piece taken from the file can be
  // told apart from a default.
  const std::string fileText =
      "[Project.Common]\r\nArticle=from file\r\nWord wrap=False\r\nDelete spaces=False\r\n"
      "Delete extra spaces=False\r\nCapital letter at begin=False\r\nInsert spaces=False\r\n"
      "Synonymies=file||file%0D%0A\r\nLinks=/file.html [file]%0D%0A\r\nProject file "
      "version=7\r\n\r\n";
  // These values differ from both the file and the defaults, so a piece left over from before the
  // load would show.
  auto inMemory = [](TProject& p) {
    p.SetArticleLines({"in memory"});
    for (auto o :
         {TProjectOption::WordWrap, TProjectOption::DeleteSpaces, TProjectOption::DeleteExtraSpaces,
          TProjectOption::CapitalizeSentences, TProjectOption::InsertSpaces})
      p.SetOption(o, false);
    p.Synonyms().Store().SetLines({"memory||memory"});
    p.Links().SetEntries({"/memory.html [memory]"});
    p.SetVersionMarker("3");
  };
  ProjectFixture whole;
  WriteBytes(whole.File("all.velproj"), fileText);
  ASSERT_TRUE(whole.commands.LoadProjectFile(whole.File("all.velproj")));
  TProject reference;  // a new project: empty, every option checked
  reference.ClearContent();
  // The test only proves something if each piece differs between the file and a new project; this
  // guard makes sure it does.
  for (const Piece& piece : pieces) {
    ASSERT_NE(piece.show(whole.project), piece.show(reference)) << piece.key;
  }

  for (const Piece& missing : pieces) {
    SCOPED_TRACE(missing.key);
    ProjectFixture f;
    inMemory(f.project);
    std::string text;
    // rfind at position 0 is a prefix test, so the line starting with the key and "=" is dropped.
    // "Delete spaces=" does not match "Delete extra spaces=".
    for (const std::string& line : SplitLines(fileText))
      if (line.rfind(std::string(missing.key) + "=", 0) != 0) text += line + "\r\n";
    WriteBytes(f.File("piece.velproj"), text);
    ASSERT_TRUE(f.commands.LoadProjectFile(f.File("piece.velproj")));
    // The removed piece must equal the new project's value, and every other piece must equal the
    // value loaded from the whole file.
    for (const Piece& piece : pieces)
      EXPECT_EQ(piece.show(f.project), piece.show(&piece == &missing ? reference : whole.project))
          << piece.key;
  }
}

// A save rewrites known keys in place, keeps other sections and unknown keys where they were, and
// appends missing keys after them in the usual order. An empty list is written as a bare "=" with
// no %0D%0A. The second save checks that the output stays the same. The load set LastProject, so
// neither save asks a dialog.
TEST_F(ProjectFileTest, ASaveKeepsKeyPositionsAndForeignEntries) {
  const std::string path = File("kept.velproj");
  WriteBytes(
      path,
      "[Other]\r\nOwn=1\r\n\r\n[Project.Common]\r\nLinks=\r\nHand added=yes\r\nArticle=old\r\n");
  ASSERT_TRUE(commands.LoadProjectFile(path));
  project.EditArticle({"new"});
  ASSERT_TRUE(commands.SaveProject());
  ASSERT_TRUE(commands.SaveProject());
  EXPECT_EQ(
      ReadBytes(path),
      "[Other]\r\nOwn=1\r\n\r\n[Project.Common]\r\nLinks=\r\nHand added=yes\r\nArticle=new\r\n"
      "Word wrap=True\r\nDelete spaces=True\r\nDelete extra spaces=True\r\n"
      "Capital letter at begin=True\r\nInsert spaces=True\r\nSynonymies=\r\n"
      "Project file version=\r\n\r\n");
  EXPECT_EQ(dialogs.saveAsked, 0);
}

// The empty last line is written as just the trailing %0D%0A after "first", so reading it back
// gives one line.
TEST_F(ProjectFileTest, AnEmptyLastArticleLineIsNotKept) {
  const std::string path = File("lines.velproj");
  project.EditArticle({"first", ""});
  dialogs.save.push_back(path);
  ASSERT_TRUE(commands.SaveProject());
  EXPECT_NE(ReadBytes(path).find("Article=first%0D%0A\r\n"), std::string::npos);
  ASSERT_TRUE(commands.LoadProjectFile(path));
  EXPECT_EQ(project.ArticleLines(), std::vector<std::string>{"first"});
}

// With no version marker, a comma in a synonyms line becomes a field separator, and the space
// after it is kept: "large, great" turns into "large|| great". With marker "2" the line loads
// unchanged.
TEST_F(ProjectFileTest, CommasSeparateSynonymsOnlyWithoutAVersionMarker) {
  const std::string noMarker = File("commas.velproj");
  const std::string marked = File("marked.velproj");
  WriteBytes(noMarker, "[Project.Common]\r\nSynonymies=big||large, great%0D%0A\r\n");
  WriteBytes(
      marked,
      "[Project.Common]\r\nSynonymies=big||large, great%0D%0A\r\nProject file version=2\r\n");

  ASSERT_TRUE(commands.LoadProjectFile(noMarker));
  EXPECT_EQ(project.Synonyms().Store().Line(0), "big||large|| great");
  EXPECT_EQ(project.Synonyms().MemoLines(), (std::vector<std::string>{"large", " great"}));

  ASSERT_TRUE(commands.LoadProjectFile(marked));
  EXPECT_EQ(project.VersionMarker(), "2");
  EXPECT_EQ(project.Synonyms().Store().Line(0), "big||large, great");
  // "New project" keeps the marker.
  ASSERT_TRUE(commands.NewProject());
  EXPECT_EQ(project.VersionMarker(), "2");
}

// The true argument marks the stored line as a near match. The flag lives only in memory: the
// saved line carries no trace of it, and a reload clears it.
TEST_F(ProjectFileTest, NearMatchFlagsAreNotSaved) {
  project.Synonyms().Store().Append("cat||cat||feline", true);
  commands.RefreshFromProject();
  ASSERT_TRUE(project.Synonyms().IsNearMatch(0));
  const std::string path = File("flags.velproj");
  dialogs.save.push_back(path);
  ASSERT_TRUE(commands.SaveProject());
  EXPECT_NE(ReadBytes(path).find("Synonymies=cat||cat||feline%0D%0A\r\n"), std::string::npos);
  ASSERT_TRUE(commands.LoadProjectFile(path));
  EXPECT_FALSE(project.Synonyms().Store().NearMatch(0));
  EXPECT_FALSE(project.Synonyms().IsNearMatch(0));
}

// Mended: a file that cannot be written used to count as saved.
TEST_F(ProjectFileTest, AFailedSaveIsReportedAndChangesNothing) {
  // The good save sets LastProject and the recent list, which every failed attempt below must
  // leave as they are.
  const std::string good = File("good.velproj");
  project.EditArticle({"saved text"});
  dialogs.save.push_back(good);
  ASSERT_TRUE(commands.SaveProject());
  const std::string before = ReadBytes(good);

  project.EditArticle({"unsaved text"});
  // The two targets are a path in a folder that does not exist and File(""), the bare folder path.
  // Each must throw an EProjectFileError that names the target, both in FileName and in the
  // message.
  for (const std::string& target : {File("no such folder/p.velproj"), File("")}) {
    SCOPED_TRACE(target);
    dialogs.save.push_back(target);
    try {
      commands.SaveProjectAs();
      ADD_FAILURE() << "no error";
    } catch (const EProjectFileError& e) {
      EXPECT_EQ(e.FileName(), target);
      EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
    }
    EXPECT_TRUE(project.Modified());
    EXPECT_EQ(project.LastProject(), good);
    EXPECT_EQ(project.RecentProjects().Items(), std::vector<std::string>{good});
    EXPECT_EQ(ReadBytes(good), before);
  }
}

// Mended: a missing file used to "load" (from the registry) and become the
// current project.
TEST_F(ProjectFileTest, LoadingAFileThatCannotBeReadIsAnErrorAndChangesNothing) {
  // The project is set up with a known article and file name and left unmodified, so no save
  // question comes before the failed load.
  FillExample(project);
  project.SetLastProject("/somewhere/current.velproj");
  project.SetModified(false);
  const std::vector<std::string> article = project.ArticleLines();
  for (const std::string& target : {File("missing.velproj"), File("")}) {
    SCOPED_TRACE(target);
    dialogs.open.push_back(target);
    try {
      commands.LoadProject();
      ADD_FAILURE() << "no error";
    } catch (const EProjectFileError& e) {
      // The message must start with the target in quotes followed by ": ", after which the reason
      // follows.
      EXPECT_EQ(std::string(e.what()).rfind("Unable to read file \"" + target + "\": ", 0), 0u)
          << e.what();
    }
    EXPECT_EQ(project.ArticleLines(), article);
    EXPECT_EQ(project.LastProject(), "/somewhere/current.velproj");
    EXPECT_TRUE(project.RecentProjects().Items().empty());
  }
}

// Records what a load reports; cancels once `cancelAfter` reports came.
struct RecordingProgress : TProgressSink {
  std::vector<std::pair<int64_t, int64_t>> reports;
  // SIZE_MAX means the sink never asks to stop.
  size_t cancelAfter = SIZE_MAX;
  void Progress(int64_t done, int64_t total, const std::string&) override {
    reports.emplace_back(done, total);
  }
  // The loader polls this check, and with cancelAfter 1 it is true as soon as the first report has
  // come in.
  bool Cancelled() override { return reports.size() >= cancelAfter; }
};

// Each article line is 1000 bytes plus a 6-byte %0D%0A, so 3000 of them and "end" make about 3 MB
// and 3001 lines. Cancelling after the first report must return false and leave the two-line
// example article, the file name and the empty recent list unchanged.
TEST_F(ProjectFileTest, ABigLoadReportsTheBytesReadAndACancelWhileReadingChangesNothing) {
  // Three megabytes of article, so the file is read in several steps.
  const std::string line(1000, 'x');
  std::string file = "[Project.Common]\r\nArticle=";
  for (int i = 0; i < 3000; ++i) file += line + "%0D%0A";
  file += "end\r\nWord wrap=True\r\n";
  const std::string path = File("big.velproj");
  WriteBytes(path, file);
  const auto size = static_cast<int64_t>(file.size());

  FillExample(project);
  project.SetLastProject("/somewhere/current.velproj");
  project.SetModified(false);
  RecordingProgress progress;
  progress.cancelAfter = 1;
  commands.SetLoadProgress(&progress);
  EXPECT_FALSE(commands.LoadProjectFile(path));
  ASSERT_EQ(progress.reports.size(), 1u);
  EXPECT_EQ(progress.reports[0].second, size);
  EXPECT_EQ(project.ArticleLines().size(), 2u);
  EXPECT_EQ(project.LastProject(), "/somewhere/current.velproj");
  EXPECT_TRUE(project.RecentProjects().Items().empty());

  // The commands still hold a pointer to the same object, so assigning a fresh value restarts the
  // record and turns off cancelling.
  progress = RecordingProgress();
  ASSERT_TRUE(commands.LoadProjectFile(path));
  // A full load reports at least three times, with the bytes done strictly growing. It ends with
  // done equal to total equal to the file size.
  ASSERT_GE(progress.reports.size(), 3u);
  for (size_t i = 1; i < progress.reports.size(); ++i)
    EXPECT_GT(progress.reports[i].first, progress.reports[i - 1].first);
  EXPECT_EQ(progress.reports.back(), std::make_pair(size, size));
  EXPECT_EQ(project.ArticleLines().size(), 3001u);
  EXPECT_EQ(project.ArticleLines().front(), line);
  EXPECT_EQ(project.LastProject(), path);
}

}  // namespace
}  // namespace vb
