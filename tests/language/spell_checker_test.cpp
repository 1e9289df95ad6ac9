/*
 * Tests the spelling layer: finding dictionary files for a language, checking words and suggesting
 * spellings in Windows-1251 whatever encoding the dictionary declares, refusing unusable files
 * with an error that names the cause, and keeping personal and ignored words. Each test writes its
 * dictionary into a fresh TempDir and builds a TSpellChecker from a TSpellingFiles triple of code,
 * affix path and word path. It then calls Check, Suggest, AddToPersonal or Ignore on that checker.
 * Tests that don't use personal words pass an empty path as the second constructor argument. The
 * last test runs only when an English dictionary is found in SpellingFolders, and is skipped
 * otherwise.
 */
#include "language/spell_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "language/language_files.h"
#include "support/language_fixtures.h"
#include "support/temp_folder.h"
#include "text/cp1251.h"

namespace vb {
namespace {

using testing::TempDir;
using testing::WriteBytes;
using testing::WriteEnglishDictionary;

TEST(LanguageFiles, EnglishPrefersUsAndFallsBackToGb) {
  TempDir dir;
  const std::vector<std::string> folders{dir.File("a"), dir.File("b")};
  // Neither folder holds a dictionary yet, so the lookup gives an empty result. The call below
  // passes "english" in lower case and still finds a match, so the language name is compared
  // without regard to case.
  EXPECT_FALSE(FindSpellingFiles("English", folders));
  WriteEnglishDictionary(dir.Path() / "b", "en_GB");
  // Only en_GB exists in folder b, so English falls back to it.
  auto found = FindSpellingFiles("english", folders);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Code, "en_GB");
  // With en_US now beside en_GB in the same folder, the next lookup for English must pick en_US.
  WriteEnglishDictionary(dir.Path() / "b", "en_US");
  EXPECT_EQ(FindSpellingFiles("English", folders)->Code, "en_US");
  // A code names itself; an unknown language names nothing.
  EXPECT_EQ(FindSpellingFiles("en_GB", folders)->Code, "en_GB");
  // DictionaryCodesFor maps a language name to its candidate codes; Russian has exactly one.
  EXPECT_EQ(DictionaryCodesFor("Russian"), std::vector<std::string>{"ru_RU"});
  EXPECT_TRUE(DictionaryCodesFor("Klingon").empty());
}

TEST(SpellChecker, ChecksAndSuggestsInWindows1251) {
  TempDir dir;
  WriteEnglishDictionary(dir.Path());
  TSpellChecker checker({"en_US", dir.File("en_US.aff"), dir.File("en_US.dic")}, "");
  EXPECT_EQ(checker.Check("receive"), TWordCheck::Known);
  EXPECT_EQ(checker.Check("Garden"), TWordCheck::Known);
  // A word with an inner apostrophe is checked as one word, not split at the quote.
  EXPECT_EQ(checker.Check("it's"), TWordCheck::Known);
  EXPECT_EQ(checker.Check("recieve"), TWordCheck::Unknown);
  // The fixture dictionary ranks the intended spelling first, so suggestion 0 must be the correct
  // word.
  const std::vector<std::string> suggestions = checker.Suggest("recieve", 3);
  ASSERT_FALSE(suggestions.empty());
  EXPECT_EQ(suggestions[0], "receive");
  // Beyond what the library can check: said so, not taken for a misspelling.
  EXPECT_EQ(checker.Check(std::string(150, 'a')), TWordCheck::TooLong);
  // Suggest gives an empty list for the same over-long word instead of trying it.
  EXPECT_TRUE(checker.Suggest(std::string(150, 'a'), 3).empty());
}

TEST(SpellChecker, ConvertsFromADictionaryInAnotherEncoding) {
  TempDir dir;
  // KOI8-R: "кот" is CB CF D4, "дом" is C4 CF CD.
  WriteBytes(dir.Path() / "ru_RU.aff", "SET KOI8-R\nTRY \xCF\xD4\n");
  // The word file starts with its word count, 2, followed by one word per line.
  WriteBytes(dir.Path() / "ru_RU.dic", "2\n\xCB\xCF\xD4\n\xC4\xCF\xCD\n");
  TSpellChecker checker({"ru_RU", dir.File("ru_RU.aff"), dir.File("ru_RU.dic")}, "");
  // Queries are passed in Windows-1251 and must match entries stored in KOI8-R, so the checker
  // converts between the two encodings.
  EXPECT_EQ(checker.Check(Utf8ToCp1251("кот")), TWordCheck::Known);
  EXPECT_EQ(checker.Check(Utf8ToCp1251("кит")), TWordCheck::Unknown);
  // Suggestions come back in Windows-1251 as well, which is why they are compared with a converted
  // literal.
  const auto suggestions = checker.Suggest(Utf8ToCp1251("кит"), 3);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), Utf8ToCp1251("кот")),
            suggestions.end());
}

// Each case must make the constructor throw ELanguageDataError, and the message must contain the
// case's text: a file name, the encoding name or the word "directory".
TEST(SpellChecker, UnusableDictionariesAreRefusedWithTheFileNamed) {
  TempDir dir;
  WriteEnglishDictionary(dir.Path());
  const std::string aff = dir.File("en_US.aff"), dic = dir.File("en_US.dic");
  struct Case {
    const char* name;
    std::string affix, words;
    const char* message;
  };
  // This word file has no leading word count line.
  WriteBytes(dir.Path() / "bad.dic", "receive\ngarden\n");
  // This affix file names an encoding that does not exist.
  WriteBytes(dir.Path() / "odd.aff", "SET X-NO-SUCH-CODE\n");
  const Case cases[] = {
      {"missing word file", aff, dir.File("none.dic"), "none.dic"},
      {"no word count", aff, dir.File("bad.dic"), "bad.dic"},
      {"unknown encoding", dir.File("odd.aff"), dic, "X-NO-SUCH-CODE"},
      {"a folder", aff, dir.Path().string(), "directory"},
  };
  for (const Case& c : cases) {
    try {
      TSpellChecker checker({"en_US", c.affix, c.words}, "");
      // Reaching this line means the constructor accepted a file it should have refused.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const ELanguageDataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST(SpellChecker, PersonalWordsAreKeptPerLanguageAndIgnoredOnesForTheSession) {
  TempDir dir;
  WriteEnglishDictionary(dir.Path());
  const TSpellingFiles files{"en_US", dir.File("en_US.aff"), dir.File("en_US.dic")};
  // The personal list lives in a config subfolder that doesn't exist yet. The file read back below
  // shows that the folder is created when needed.
  const std::string personal = dir.File("config/words-en_US.txt");
  {
    // The inner block ends this checker, so a second one can be built from the same files and
    // list.
    TSpellChecker checker(files, personal);
    EXPECT_EQ(checker.Check("Velbrook"), TWordCheck::Unknown);
    checker.AddToPersonal("Velbrook");
    // A non-ASCII word is added in Windows-1251. The line below checks that it is written to the
    // file as UTF-8.
    checker.AddToPersonal(Utf8ToCp1251("Ёлка"));
    // Ignore makes a word known for this checker only. The second checker below no longer knows
    // zxq.
    checker.Ignore("zxq");
    EXPECT_EQ(checker.Check("Velbrook"), TWordCheck::Known);
    EXPECT_EQ(checker.Check("zxq"), TWordCheck::Known);
  }
  EXPECT_EQ(testing::ReadText(personal), "Velbrook\nЁлка\n");  // plain UTF-8, one a line
  // A new checker loads the personal list at construction, so both added words are known again.
  TSpellChecker again(files, personal);
  EXPECT_EQ(again.Check("Velbrook"), TWordCheck::Known);
  EXPECT_EQ(again.Check(Utf8ToCp1251("Ёлка")), TWordCheck::Known);
  EXPECT_EQ(again.Check("zxq"), TWordCheck::Unknown);
}

TEST(SpellChecker, PersonalListThatCannotBeWrittenIsReported) {
  TempDir dir;
  WriteEnglishDictionary(dir.Path());
  // A plain file sits where the list's folder would have to be, so the list can never be created.
  WriteBytes(dir.Path() / "blocker", "a file where the folder should be");
  TSpellChecker checker({"en_US", dir.File("en_US.aff"), dir.File("en_US.dic")},
                        dir.File("blocker/words-en_US.txt"));
  // Construction above succeeded, so the write failure surfaces from AddToPersonal itself.
  EXPECT_THROW(checker.AddToPersonal("Velbrook"), ELanguageDataError);
  EXPECT_EQ(checker.Check("Velbrook"), TWordCheck::Known);  // for this session still
}

TEST(SpellChecker, InstalledEnglishDictionary) {
  // This test depends on dictionaries installed on the machine rather than on fixtures, so it uses
  // the same words as the fixture test.
  auto files = FindSpellingFiles("English", SpellingFolders());
  if (!files) GTEST_SKIP() << "no English dictionary installed (scripts/deps.sh installs it)";
  TSpellChecker checker(*files, "");
  EXPECT_EQ(checker.Check("receive"), TWordCheck::Known);
  EXPECT_EQ(checker.Check("recieve"), TWordCheck::Unknown);
  const auto suggestions = checker.Suggest("recieve", 3);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "receive"), suggestions.end());
}

}  // namespace
}  // namespace vb
