// Import from another project: the merge rules for synonyms and links, the
// "existing words" variant, and the binder's binding list put back on every
// way out.
#include <gtest/gtest.h>

#include "config/simple_http.h"
#include "project/project_import.h"
#include "project_test_support.h"
#include "similarity/language_lists.h"
#include "text/strings.h"

namespace vb {
namespace {

using testing::ProjectFixture;
using testing::WriteBytes;

// Holds ProjectFixture as a base, so form, messages and dialogs are built before the members below
// that use them.
class ProjectImportTest : public ::testing::Test, public ProjectFixture {
 protected:
  // A project file with the given store and links.
  std::string OtherProject(const std::vector<std::string>& synonyms,
                           const std::vector<std::string>& links) {
    // The counter gives each call a new file name, so several other projects in one test never
    // overwrite each other.
    const std::string path = File("other" + std::to_string(++files_) + ".velproj");
    // Each key holds all its lines joined with CRLF and then SimpleHttpEncode'd, so one value line
    // carries the whole list; the key is spelled "Synonymies" as the file format has it.
    WriteBytes(path, "[Project.Common]\r\nSynonymies=" + SimpleHttpEncode(JoinLinesCrLf(synonyms)) +
                         "\r\nLinks=" + SimpleHttpEncode(JoinLinesCrLf(links)) + "\r\n");
    return path;
  }
  TImportResult ImportSynonyms(const std::string& path,
                               TSynonymImport kind = TSynonymImport::AllSynonyms) {
    // The importer asks the scripted open dialog for its file, so the path is queued first; with
    // nothing queued the dialog answers as cancelled.
    dialogs.open.push_back(path);
    return importer.ImportSynonyms(kind);
  }
  TImportResult ImportLinks(const std::string& path) {
    dialogs.open.push_back(path);
    return importer.ImportLinks();
  }

  TLanguageWordLists lists;
  // Declared after lists, so lists already exists when the importer is built with it.
  TProjectImport importer{form, messages, dialogs, lists};
  int files_ = 0;
};

// Existing "cat" is extended by "kitty" only: "cat" and "FELINE" already occur, and "Kitty" and
// "kitty" count once. "bird" has no "||" and is skipped. "dog||dog" brings nothing new, so it
// counts as neither added nor extended.
TEST_F(ProjectImportTest, SynonymMergeRules) {
  project.Synonyms().Store().SetLines({"cat||cat||feline", "dog||dog"});
  commands.RefreshFromProject();
  const TImportResult result = ImportSynonyms(OtherProject(
      {"Cat||cat||Kitty||FELINE||kitty", "bird", "Fish||Fish||Carp", "fish||trout", "dog||dog"},
      {}));
  EXPECT_TRUE(result.Done);
  EXPECT_EQ(result.Added, 2u);  // both "fish" lines: the list is rebuilt only afterwards
  EXPECT_EQ(result.Extended, 1u);
  EXPECT_EQ(result.ActivatePage, 0);
  EXPECT_EQ(project.Synonyms().Store().Lines(),
            (std::vector<std::string>{"cat||cat||feline||kitty", "dog||dog", "Fish||Fish||Carp",
                                      "fish||trout"}));
  EXPECT_TRUE(project.Modified());
  EXPECT_EQ(project.Synonyms().Count(), 4u);
  // After the import the list is rebuilt (4 items), and "cat" is selected with its memo showing
  // the fields after its first.
  EXPECT_EQ(project.Synonyms().SelectedText(), "cat");
  EXPECT_EQ(project.Synonyms().MemoLines(), (std::vector<std::string>{"cat", "feline", "kitty"}));
}

// The extended line is rewritten from its fields: " huge " is trimmed, the empty last field is
// dropped, "vast" is appended, and the first field comes out as "big".
TEST_F(ProjectImportTest, ExtendedLinesAreRewrittenTrimmed) {
  project.Synonyms().Store().SetLines({"Big||large|| huge ||"});
  commands.RefreshFromProject();
  ImportSynonyms(OtherProject({"big||vast"}, {}));
  EXPECT_EQ(project.Synonyms().Store().Line(0), "big||large||huge||vast");
}

TEST_F(ProjectImportTest, ImportingTheOwnFileChangesNothing) {
  project.EditArticle({"a cat"});
  // "word||" and " []" are edge entries that must also survive a save and re-import without
  // counting as new.
  project.Synonyms().Store().SetLines({"cat||cat||feline", "word||", "Big||Big"});
  project.Links().SetEntries({"/a.html [x]", " []"});
  commands.RefreshFromProject();
  const std::string path = File("own.velproj");
  dialogs.save.push_back(path);
  // SaveProject takes its path from the save queue; the final check shows Modified is clear
  // afterwards and stays clear when an import adds nothing.
  ASSERT_TRUE(commands.SaveProject());
  const std::vector<std::string> store = project.Synonyms().Store().Lines();

  const TImportResult synonyms = ImportSynonyms(path);
  EXPECT_EQ(synonyms.Added + synonyms.Extended, 0u);
  EXPECT_EQ(ImportLinks(path).Added, 0u);
  EXPECT_EQ(project.Synonyms().Store().Lines(), store);
  EXPECT_EQ(project.Links().Count(), 2u);
  EXPECT_FALSE(project.Modified());
}

// With the default lists, a line is taken only if its first field occurs as a phrase of the
// article: "dog" fails against "dog,", "owl" is absent, and "red fox." matches the punctuation of
// the second article line.
TEST_F(ProjectImportTest, ExistingWordsOnlyForPhrasesInTheArticle) {
  project.EditArticle({"The dog, the cat", "and a red fox."});
  project.SetModified(false);
  const std::string path =
      OtherProject({"dog||hound", "cat||kitty", "red fox.||vixen", "owl||bird"}, {});
  ImportSynonyms(path, TSynonymImport::ExistingWords);
  // "," is no stop symbol here: the article's word is "dog,".
  EXPECT_EQ(project.Synonyms().Store().Lines(),
            (std::vector<std::string>{"cat||kitty", "red fox.||vixen"}));

  // The word lists are fixed when an importer is built, so a second fixture with its own importer
  // is needed to try other lists.
  ProjectFixture f;
  f.project.EditArticle({"The dog, the cat"});
  const TLanguageWordLists commaIsStop(",", {}, {}, {});
  TProjectImport importer2(f.form, f.messages, f.dialogs, commaIsStop);
  f.dialogs.open.push_back(path);
  importer2.ImportSynonyms(TSynonymImport::ExistingWords);
  EXPECT_EQ(f.project.Synonyms().Store().Lines(),
            (std::vector<std::string>{"dog||hound", "cat||kitty"}));
}

// Links are compared without regard to case, so "/old.HTML [OLD]" matches the existing entry, and
// the repeated "/a.html [x]" is taken once: 2 added.
TEST_F(ProjectImportTest, LinksAreAddedOnceWithoutRegardToCase) {
  project.Links().SetEntries({"/Old.html [old]"});
  const TImportResult result = ImportLinks(
      OtherProject({"x||y"}, {"/a.html [x]", "/old.HTML [OLD]", "/a.html [x]", "/b.html [b]"}));
  EXPECT_EQ(result.Added, 2u);
  EXPECT_EQ(result.ActivatePage, 1);
  EXPECT_EQ(project.Links().Entries(),
            (std::vector<std::string>{"/Old.html [old]", "/a.html [x]", "/b.html [b]"}));
  // The selection stays on the entry that was selected before the import.
  EXPECT_EQ(project.Links().Selected(), 0);
  EXPECT_EQ(project.Links().AddressText(), "/Old.html");
  // Links were added: closing asks to save them, as after a synonym import.
  EXPECT_TRUE(project.Modified());
  EXPECT_TRUE(project.Synonyms().Store().Empty());  // nothing else of the other project
}

// Every import path, including one that throws, must leave the form's binding list as it was
// before the import.
TEST_F(ProjectImportTest, TheBindingListIsPutBackOnEveryWayOut) {
  const std::vector<std::string> bindings = ProjectBindingLines();
  ImportSynonyms(OtherProject({"a||b"}, {}));
  EXPECT_EQ(form.WregPrj().Components(), bindings);
  ImportLinks(OtherProject({}, {"/a [a]"}));
  EXPECT_EQ(form.WregPrj().Components(), bindings);

  // A file without the key imports nothing, not what the last import left.
  const std::string noKeys = File("empty.velproj");
  WriteBytes(noKeys, "[Project.Common]\r\nArticle=x\r\n");
  EXPECT_EQ(ImportLinks(noKeys).Added, 0u);
  EXPECT_EQ(project.Links().Count(), 1u);

  // Cancelled, missing or unreadable: nothing changes.
  EXPECT_FALSE(importer.ImportSynonyms(TSynonymImport::AllSynonyms).Done);
  // Clearing the flag lets the last check show that failing imports do not set it.
  project.SetModified(false);
  for (const std::string& path : {File("missing.velproj"), File("")}) {
    SCOPED_TRACE(path);
    // try/catch is used instead of EXPECT_THROW so the message can be checked to name the path.
    try {
      ImportSynonyms(path);
      ADD_FAILURE() << "no error";
    } catch (const EProjectFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_THROW(ImportLinks(path), EProjectFileError);
    EXPECT_EQ(form.WregPrj().Components(), bindings);
  }
  // Only the first import in this test changed the store.
  EXPECT_EQ(project.Synonyms().Store().Lines(), std::vector<std::string>{"a||b"});
  EXPECT_FALSE(project.Modified());
}

}  // namespace
}  // namespace vb
