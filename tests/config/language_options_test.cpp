/*
 * Tests the language-options layer: decoding "#hh" escapes, splitting comma lists, cleaning
 * profile values, loading a .lngopt file into word lists, listing language files from several
 * folders as menu items, and picking and switching the checked language. It also tests working out
 * the folders that hold program data. The LangFile helper puts each body under the section header.
 * MenuFixture attaches a message catalogue to a scripted presenter, so the no-language message can
 * be checked without showing anything. Several tests depend on call order: a load that fails or
 * lacks a key must leave the state of the previous load.
 */
#include "config/language_options.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "config/wreg_test_support.h"

namespace vb {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

using Strings = std::vector<std::string>;

// Prefixes the section header with a CRLF line end, so each test body lists only its keys, for
// example LangFile("Language=English\r\n").
std::string LangFile(const std::string& body) { return "[LanguageSpecific.Common]\r\n" + body; }

TEST(DecodeHashEscapes, Cases) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"#2C#3B##", ",;#"},    {"##41", "#41"},  // "##" is taken first, the digits stay
      {"#41#", "A#"},                           // a trailing lone "#" is copied
      {"#e9#E9", "\xE9\xE9"},                   // either case of hexadecimal digit
      {"#zz#4", "#zz#4"},                       // no escape form: copied
      {"#0", "#0"},           {"", ""},        {"a b", "a b"},
  };
  // Streaming the input into the failure message makes a failing case name itself.
  for (const auto& c : cases) EXPECT_EQ(DecodeHashEscapes(c.in), c.out) << c.in;
}

TEST(SplitCommaList, TrimsAndDropsEmptyParts) {
  Strings list = {"old"};
  // The call replaces the list rather than appending to it, so "old" is gone. Blank parts between
  // commas are dropped and the rest are trimmed.
  SplitCommaList(" The , a,,AN ", list);
  EXPECT_EQ(list, (Strings{"The", "a", "AN"}));
  // Empty input and input made only of commas and blanks both leave an empty list.
  SplitCommaList("", list);
  EXPECT_TRUE(list.empty());
  SplitCommaList(" , ,", list);
  EXPECT_TRUE(list.empty());
}

TEST(ProfileValue, TrimsAndRemovesOnePairOfQuotes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"  English\t", "English"},
      {"\"English\"", "English"},
      {" 'Deutsch' ", "Deutsch"},
      {"\"\"x\"\"", "\"x\""},
      {"\"open", "\"open"},
      {"\"mixed'", "\"mixed'"},
      {"\"", "\""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileValue(c.in), c.out) << c.in;
}

// Trace of StopSymbols: the raw value keeps the hash escapes but turns "+" into a space and "%2B"
// into "+". The word lists then decode the hash escapes, giving ",;#a b+". The lists are
// lower-cased. Stop words keep their file order, while both ending lists come back sorted
// ascending: "Est,er" becomes er, est.
TEST(LanguageOptions, LoadBuildsTheListsFromTheFile) {
  TempDir dir;
  const std::string file = dir.File("en.lngopt");
  WriteFileBytes(file, LangFile("Language=English\r\n"
                                "StopSymbols=#2C#3B##a+b%2B\r\n"
                                "StopWords= The , a,,AN \r\n"
                                "AdjectiveEnding=Est,er\r\n"
                                "NounEnding=s,es,IES\r\n"));
  TLanguageOptions options;
  ASSERT_TRUE(options.LoadFile(file));
  EXPECT_EQ(options.StopSymbols(), "#2C#3B##a b+");  // raw: only the percent escapes decoded
  const auto lists = options.WordLists();
  EXPECT_EQ(lists->StopSymbols(), ",;#a b+");
  EXPECT_EQ(lists->StopWords(), (Strings{"the", "a", "an"}));
  EXPECT_EQ(lists->AdjectiveEndings(), (Strings{"er", "est"}));
  EXPECT_EQ(lists->NounEndings(), (Strings{"es", "ies", "s"}));
}

TEST(LanguageOptions, MissingKeysKeepThePreviousValuesDecodedOnce) {
  TempDir dir;
  const std::string first = dir.File("first.lngopt"), second = dir.File("second.lngopt");
  WriteFileBytes(first, LangFile("StopSymbols=##41\r\nStopWords=x,y\r\nNounEnding=s\r\n"));
  WriteFileBytes(second, LangFile("StopWords=z\r\n"));
  TLanguageOptions options;
  // Before any load, every list is empty.
  EXPECT_TRUE(options.WordLists()->StopSymbols().empty());
  ASSERT_TRUE(options.LoadFile(first));
  // The raw "##41" is decoded once into "#41".
  EXPECT_EQ(options.WordLists()->StopSymbols(), "#41");
  ASSERT_TRUE(options.LoadFile(second));
  // A second decoding would turn the kept "#41" into "A".
  EXPECT_EQ(options.WordLists()->StopSymbols(), "#41");
  // Keys present in the second file replace the old values. NounEnding is absent there, so it
  // keeps "s" from the first file.
  EXPECT_EQ(options.WordLists()->StopWords(), (Strings{"z"}));
  EXPECT_EQ(options.WordLists()->NounEndings(), (Strings{"s"}));
  // A file that cannot be read returns false and leaves the lists from the last good load.
  EXPECT_FALSE(options.LoadFile(dir.File("missing.lngopt")));
  EXPECT_EQ(options.WordLists()->StopWords(), (Strings{"z"}));
}

// Folders of language files and a catalogue that records what it shows.
struct MenuFixture {
  // Two folders let tests check the order in which folders are searched.
  TempDir first, second;
  TMsgArray messages;
  TScriptedMsgPresenter presenter;
  TLanguageOptions options;

  // Loads the program's own messages so BuildMenu can raise MsgNoLang, which the scripted
  // presenter records instead of showing.
  MenuFixture() {
    LoadProgramMessages(messages);
    messages.SetPresenter(&presenter);
  }
  void Write(const TempDir& dir, const std::string& name, const std::string& body) {
    WriteFileBytes(dir.File(name), LangFile(body));
  }
  // Collects the menu captions in item order.
  Strings Captions() const {
    Strings captions;
    for (const auto& item : options.Items()) captions.push_back(item.Caption);
    return captions;
  }
};

// Within a folder, items are ordered by file name regardless of case, and the extension also
// matches regardless of case ("a.LNGOPT"). A caption is trimmed and unquoted, or falls back to the
// file name. Files with other extensions are skipped. A folder that does not exist adds nothing.
TEST(LanguageMenu, ListsFilesWithCaptionsAndTheFirstFolderWins) {
  MenuFixture f;
  f.Write(f.first, "b.lngopt", "Language=  \"English\"  \r\n");
  f.Write(f.first, "a.LNGOPT", "Language=Russian\r\n");
  f.Write(f.first, "c.lngopt", "StopWords=x\r\n");  // no caption: the file name
  f.Write(f.first, "notes.txt", "Language=Other\r\n");
  f.Write(f.second, "e.lngopt", "Language=English\r\n");  // shadowed by the first folder
  f.Write(f.second, "f.lngopt", "Language=German\r\n");
  const auto items = ListLanguageFiles(
      {f.first.Path().string(), f.second.Path().string(), f.first.File("no-such-folder")});
  Strings captions, hints;
  for (const auto& item : items) {
    captions.push_back(item.Caption);
    hints.push_back(item.Hint);
  }
  // e.lngopt is missing from the list because the first folder already supplies the caption
  // "English". Shadowing therefore goes by caption, not by file name.
  EXPECT_EQ(captions, (Strings{"Russian", "English", "c.lngopt", "German"}));
  // Hint holds the full path of the file behind each item.
  EXPECT_EQ(hints[1], f.first.File("b.lngopt"));
  EXPECT_EQ(hints[3], f.second.File("f.lngopt"));
}

// Two items share the caption "English", and the later one (index 2) is checked. Its StopWords
// "three" show that the file was actually loaded.
TEST(LanguageMenu, ChoosesTheLastItemMatchingTheStoredLanguage) {
  MenuFixture f;
  f.Write(f.first, "a.lngopt", "Language=English\r\nStopWords=one\r\n");
  f.Write(f.first, "b.lngopt", "Language=Russian\r\nStopWords=two\r\n");
  f.Write(f.first, "c.lngopt", "Language=English\r\nStopWords=three\r\n");
  ASSERT_TRUE(f.options.BuildMenu({f.first.Path().string()}, "English", &f.messages));
  EXPECT_EQ(f.Captions(), (Strings{"English", "Russian", "English"}));
  EXPECT_EQ(f.options.CheckedIndex(), 2);
  EXPECT_EQ(f.options.LanguageCaption(), "English");
  EXPECT_EQ(f.options.WordLists()->StopWords(), (Strings{"three"}));

  // A stored language that matches nothing (case counts): the first item.
  TLanguageOptions other;
  // Matching is exact, so "english" matches no item and index 0 is chosen and loaded.
  ASSERT_TRUE(other.BuildMenu({f.first.Path().string()}, "english", &f.messages));
  EXPECT_EQ(other.CheckedIndex(), 0);
  EXPECT_EQ(other.WordLists()->StopWords(), (Strings{"one"}));
  // The presenter records nothing, because language files were found.
  EXPECT_TRUE(f.presenter.Shown().empty());
}

TEST(LanguageMenu, ClickingAnItemLoadsItUnlessItsFileIsGone) {
  MenuFixture f;
  f.Write(f.first, "a.lngopt", "Language=English\r\nStopWords=one\r\n");
  f.Write(f.first, "b.lngopt", "Language=Russian\r\nStopWords=two\r\n");
  ASSERT_TRUE(f.options.BuildMenu({f.first.Path().string()}, "", &f.messages));
  // LoadLanguage moves the check mark and updates the caption.
  ASSERT_TRUE(f.options.LoadLanguage(1));
  EXPECT_EQ(f.options.CheckedIndex(), 1);
  EXPECT_EQ(f.options.LanguageCaption(), "Russian");

  std::filesystem::remove(f.first.File("a.lngopt"));
  // A file deleted after the menu was built, and an index past the end, both return false. Neither
  // call changes the checked index, the caption or the lists.
  EXPECT_FALSE(f.options.LoadLanguage(0));
  EXPECT_FALSE(f.options.LoadLanguage(5));
  EXPECT_EQ(f.options.CheckedIndex(), 1);
  EXPECT_EQ(f.options.LanguageCaption(), "Russian");
  EXPECT_EQ(f.options.WordLists()->StopWords(), (Strings{"two"}));
}

TEST(LanguageMenu, NoLanguageFileShowsMsgNoLang) {
  MenuFixture f;
  // With an empty folder, BuildMenu returns false, creates no items and shows exactly one message.
  EXPECT_FALSE(f.options.BuildMenu({f.first.Path().string()}, "English", &f.messages));
  EXPECT_TRUE(f.options.Items().empty());
  ASSERT_EQ(f.presenter.Shown().size(), 1u);
  EXPECT_EQ(f.presenter.Shown()[0].Identifier, "MsgNoLang");
  EXPECT_EQ(f.presenter.Shown()[0].Text,
            "*.lngopt file doesn't exist! Program may work incorrectly.");
  // No load took place, so the lists and the caption remain empty.
  EXPECT_TRUE(f.options.WordLists()->StopWords().empty());
  EXPECT_TRUE(f.options.LanguageCaption().empty());
}

TEST(LanguageMenu, ProgramDataFoldersStartNextToTheExecutable) {
  const Strings folders = ProgramDataFolders();
  ASSERT_FALSE(folders.empty());
  // The search starts at the executable's folder and ends at the install folder fixed at build
  // time.
  EXPECT_EQ(folders.front(), ExecutableFolder());
  EXPECT_EQ(folders.back(), VELBROOK_DATA_INSTALL_DIR);
}

// An installation finds its data under any prefix: next to the program, in
// share/velbrook beside its bin folder, then where the build meant to go.
TEST(LanguageMenu, DataFoldersFollowTheExecutable) {
  const struct {
    const char* exe;
    const char* install;
    Strings expected;
  } cases[] = {
      {"/tmp/x/bin",
       "/usr/local/share/velbrook",
       {"/tmp/x/bin", "/tmp/x/share/velbrook", "/usr/local/share/velbrook"}},
      {"/usr/bin", "/usr/share/velbrook", {"/usr/bin", "/usr/share/velbrook"}},
      {"/usr/bin/", "/usr/share/velbrook/", {"/usr/bin", "/usr/share/velbrook"}},
      {"/opt/vb/bin/../bin",
       "/usr/share/velbrook",
       {"/opt/vb/bin", "/opt/vb/share/velbrook", "/usr/share/velbrook"}},
      {"", "/usr/share/velbrook", {"/usr/share/velbrook"}},
  };
  // From the cases: the share folder beside bin's parent is added only when it differs from the
  // install folder. Duplicates are dropped, trailing slashes and ".." are removed, and an empty
  // executable path leaves only the install folder.
  for (const auto& c : cases) EXPECT_EQ(DataFoldersFor(c.exe, c.install), c.expected) << c.exe;
}

// The shipped language files load into usable lists.
TEST(ShippedLanguageFiles, LoadWithRealLists) {
  const struct {
    const char* file;
    const char* caption;
    std::string someStopWord;
    std::string someNounEnding;
  } cases[] = {
      {"English.lngopt", "English", "the", "s"},
      {"Russian.lngopt", "Russian", "\xE8", "\xE0"},  // "и", "а" in Windows-1251
  };
  // The shipped files are read from the source tree, not from an installed copy.
  const std::string dataFolder = std::string(VELBROOK_SOURCE_DIR) + "/data";
  const auto items = ListLanguageFiles({dataFolder});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto& i) {
      // Items are found by full path, so the hint must be exactly the folder, a slash and the file
      // name.
      return i.Hint == dataFolder + "/" + c.file;
    });
    ASSERT_NE(item, items.end());
    EXPECT_EQ(item->Caption, c.caption);
    TLanguageOptions options;
    ASSERT_TRUE(options.LoadFile(item->Hint));
    const auto lists = options.WordLists();
    const std::string& symbols = lists->StopSymbols();
    // Each of these punctuation marks must be a stop symbol, while digits and the space must not
    // be, so that numbers and word gaps survive.
    for (char c2 : std::string(".,;:!?()\"")) EXPECT_NE(symbols.find(c2), std::string::npos) << c2;
    for (char digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(symbols.find(digit), std::string::npos);
    EXPECT_EQ(symbols.find(' '), std::string::npos);
    // A real file should hold at least 100 stop words.
    EXPECT_GE(lists->StopWords().size(), 100u);
    EXPECT_NE(std::find(lists->StopWords().begin(), lists->StopWords().end(), c.someStopWord),
              lists->StopWords().end());
    EXPECT_NE(std::find(lists->NounEndings().begin(), lists->NounEndings().end(), c.someNounEnding),
              lists->NounEndings().end());
    EXPECT_FALSE(lists->AdjectiveEndings().empty());
  }
}

}  // namespace
}  // namespace vb
