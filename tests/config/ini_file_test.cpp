/*
 * Tests TIniFile, which reads an INI file into memory and looks up sections and keys without
 * regard to case. It writes back only after a change, using CR LF line ends and a blank line after
 * each section. kUntidy has the shape of a hand-edited file, and the tests check which of its
 * lines are read, which survive a rewrite, and that failed writes leave the original file and no
 * temporary behind. The last test checks that WriteFileAtomically keeps permissions and creates
 * missing folders.
 */
#include "config/ini_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "config/atomic_file.h"
#include "config/wreg_test_support.h"

namespace vb {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Blank lines, lines before the first section, an end-of-file mark and a
// repeated section, as hand-edited files have them.
const char kUntidy[] =
    "stray line\r\n"
    "[Main]\r\n"
    "\r\n"
    "Name=First\r\n"
    "; a comment\r\n"
    " Spaced = value \r\n"
    "[Other]\n"
    "Keep=1\n"
    "[MAIN]\r\n"
    "Name=Second\r\n"
    "Extra=x\r\n"
    "\x1A\r\n";

// Only the first of [Main] and [MAIN] is read, so Extra is unknown. Keys are not trimmed: " Spaced
// " with its spaces is the key and " value " the value. The comment line has no '=', so it is no
// key, and the repeated section name is listed only once.
TEST(IniFile, ReadsTheFirstOfRepeatedSectionsWithoutRegardToCase) {
  TempDir dir;
  WriteFileBytes(dir.File("a.ini"), kUntidy);
  TIniFile ini(dir.File("a.ini"));
  EXPECT_EQ(ini.ReadString("main", "NAME", "?"), "First");
  EXPECT_FALSE(ini.ValueExists("Main", "Extra"));
  EXPECT_EQ(ini.ReadString("Main", " Spaced ", "?"), " value ");
  EXPECT_FALSE(ini.ValueExists("Main", "Spaced"));
  EXPECT_FALSE(ini.ValueExists("Main", "; a comment"));
  EXPECT_EQ(ini.ReadString("other", "keep", "?"), "1");
  EXPECT_EQ(ini.ReadString("Missing", "Name", "dflt"), "dflt");
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_FALSE(ini.Modified());
}

TEST(IniFile, EveryLineEndIsOneLineEnd) {
  // CR, LF and CR LF each end one line; LF CR is two line ends.
  for (const char* text :
       {"[S]\rA=1\rB=2", "[S]\nA=1\nB=2\n", "[S]\r\nA=1\r\nB=2\r\n", "[S]\n\rA=1\r\r\nB=2\n\r"}) {
    SCOPED_TRACE(text);
    const TIniFile ini = TIniFile::FromBytes("x.ini", text);
    EXPECT_EQ(ini.ReadString("S", "A", "?"), "1");
    EXPECT_EQ(ini.ReadString("S", "B", "?"), "2");
    // LF CR and CR CR LF leave blank lines, which are not kept; Text always writes CR LF and one
    // blank line after the section.
    EXPECT_EQ(ini.Text(), "[S]\r\nA=1\r\nB=2\r\n\r\n");
  }
}

// The rewrite keeps the comment and the untouched key of the first [Main], takes the new spelling
// of Name, and appends Added at the section end, with "v=w" split at its first '='. It omits the
// stray line, the blank lines, the end-of-file mark, the unread second [MAIN] and the emptied
// [Other].
TEST(IniFile, WritesInPlaceAppendsAndDropsWhatItNeverRead) {
  TempDir dir;
  const std::string file = dir.File("a.ini");
  WriteFileBytes(file, kUntidy);
  TIniFile ini(file);
  ini.WriteString("MAIN", "name", "Changed");  // in place, new spelling
  ini.WriteString("Main", "Added", "v=w");
  ini.WriteString("New", "K", "");
  ini.DeleteKey("Other", "Keep");  // leaves an empty section
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFileBytes(file),
            "[Main]\r\n"
            "name=Changed\r\n"
            "; a comment\r\n"
            " Spaced = value \r\n"
            "Added=v=w\r\n"
            "\r\n"
            "[New]\r\n"
            "K=\r\n"
            "\r\n");
}

// Writing an equal value and deleting an absent key or section leave Modified false, so UpdateFile
// succeeds without touching the file, whose untidy bytes survive.
TEST(IniFile, UnchangedFileIsNeverRewritten) {
  TempDir dir;
  const std::string file = dir.File("a.ini");
  WriteFileBytes(file, kUntidy);
  TIniFile ini(file);
  ini.WriteString("Main", "Name", "First");  // same line
  ini.DeleteKey("Main", "Absent");
  ini.DeleteKey("Absent", "Name");
  EXPECT_FALSE(ini.Modified());
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFileBytes(file), kUntidy);
}

// A missing file gives no read error. Names in single-byte text must match without regard to case:
// the second write keeps the section's first spelling but takes the key's new one.
TEST(IniFile, KeepsBytesAndLineLayoutExactly) {
  TempDir dir;
  const std::string file = dir.File("b.ini");
  TIniFile ini(file);
  EXPECT_TRUE(ini.ReadError().empty());
  ini.WriteString("\xD0\xE0\xE7\xE4\xE5\xEB", "\xCA\xEB\xFE\xF7",
                  "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5");
  ini.WriteString("\xF0\xE0\xE7\xE4\xE5\xEB", "\xEA\xEB\xFE\xF7",
                  "again");  // same section and key, other case
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFileBytes(file), "[\xD0\xE0\xE7\xE4\xE5\xEB]\r\n\xEA\xEB\xFE\xF7=again\r\n\r\n");
}

// One path lacks its folder, the other has a plain file where a folder should be. Both must fail
// with the path in the error and keep Modified true so that a retry still writes, and only "plain"
// remains afterwards.
TEST(IniFile, FailedWriteIsReportedAndLeavesNoTemporaryFile) {
  TempDir dir;
  WriteFileBytes(dir.File("plain"), "x");
  for (const std::string& file : {dir.File("missing/a.ini"), dir.File("plain/a.ini")}) {
    TIniFile ini(file);
    ini.WriteString("S", "K", "V");
    std::string error;
    EXPECT_FALSE(ini.UpdateFile(&error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_TRUE(ini.Modified());
  }
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

// A path naming a folder gives a read error, and UpdateFile must then refuse, leaving the folder
// as it is.
TEST(IniFile, UnreadableFileIsNeverOverwritten) {
  TempDir dir;
  const std::string file = dir.File("folder.ini");
  std::filesystem::create_directory(file);
  TIniFile ini(file);
  EXPECT_FALSE(ini.ReadError().empty());
  ini.WriteString("S", "K", "V");
  std::string error;
  EXPECT_FALSE(ini.UpdateFile(&error));
  EXPECT_NE(error.find(file), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

// Mode 0640 survives replacement; the third argument true creates the missing folders x and x/y
// before writing.
TEST(AtomicFile, ReplacesContentAndKeepsPermissions) {
  TempDir dir;
  const std::string file = dir.File("p.txt");
  WriteFileBytes(file, "old");
  std::filesystem::permissions(file, std::filesystem::perms(0640));
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, "new", false, &error)) << error;
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
  ASSERT_TRUE(WriteFileAtomically(dir.File("x/y/z.txt"), "deep", true, &error)) << error;
  EXPECT_EQ(ReadFileBytes(dir.File("x/y/z.txt")), "deep");
}

}  // namespace
}  // namespace vb
