// The values the compare results window and its condition dialog keep in
// the user's settings.
#include "ui/dialogs/dialog_settings.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::ReadFileBytes;
using vb::testing::RegistryFolder;
using vb::testing::WriteFileBytes;

// The user's settings file as the dialogs wrote it when they kept their
// values themselves.
const char* const kWrittenByTheDialogs =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tesselin]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tesselin\\Velbrook]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tesselin\\Velbrook\\Compare window]\r\n"
    "\"Left\"=dword:00000078\r\n"
    "\"Top\"=dword:00000050\r\n"
    "\"Width\"=dword:00000280\r\n"
    "\"Height\"=dword:000001e0\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tesselin\\Velbrook\\Save condition]\r\n"
    "\"Where\"=dword:00000002\r\n"
    "\"Condition\"=dword:00000001\r\n"
    "\"Value\"=hex:00,00,00,00,00,00,29,40\r\n"
    "\r\n";

// Tests that DialogSettings reads the compare window's place and the save condition from the
// user's registry-style settings file, writes them back byte for byte, and writes nothing for
// values no one set. Dialogs gives the settings a root component and an error callback that
// gathers each message in errors. Because settings is declared after root and errors, both already
// exist when it is built. Each test calls Load before it reads or assigns values, then Save, which
// returns an empty string when it succeeds.
struct Dialogs {
  TSimpleComponent root{"frmMain"};
  std::vector<std::string> errors;
  DialogSettings settings{root, [this](const std::string& e) { errors.push_back(e); }};
};

TEST(DialogSettings, AFileOfTheDialogsLoadsTheSameAndSavesByteIdentically) {
  RegistryFolder folder;
  WriteFileBytes(folder.UserFile(), kWrittenByTheDialogs);
  Dialogs d;
  d.settings.Load();
  const CompareWindowPlace& place = d.settings.CompareWindow();
  // The file's dwords are hex, so 00000078, 00000050, 00000280 and 000001e0 read as 120, 80, 640
  // and 480.
  EXPECT_EQ(place.Left, 120);
  EXPECT_EQ(place.Top, 80);
  EXPECT_EQ(place.Width, 640);
  EXPECT_EQ(place.Height, 480);
  // The Comparison field is stored under the "Condition" name, not one of its own.
  EXPECT_EQ(d.settings.SaveCondition().Where, 2);
  EXPECT_EQ(d.settings.SaveCondition().Comparison, 1);
  EXPECT_EQ(d.settings.SaveCondition().Value, 12.5);
  EXPECT_EQ(d.settings.Save(), "");
  // Comparing whole files also checks key order, the parent keys, blank lines and CRLF line ends.
  EXPECT_EQ(ReadFileBytes(folder.UserFile()), kWrittenByTheDialogs);
  EXPECT_TRUE(d.errors.empty());
}

TEST(DialogSettings, NewValuesAreWrittenUnderTheSameKeysAsBefore) {
  RegistryFolder folder;
  Dialogs d;
  d.settings.Load();
  // Assigning through the returned references changes what Save writes. Starting with no file, the
  // output must still match the dialogs' file exactly.
  d.settings.CompareWindow() = {120, 80, 640, 480};
  d.settings.SaveCondition() = {2, 1, 12.5};
  EXPECT_EQ(d.settings.Save(), "");
  EXPECT_EQ(ReadFileBytes(folder.UserFile()), kWrittenByTheDialogs);
}

// Dialogs never used leave the settings alone: no file is made, and a
// file's other values stay as they are.
TEST(DialogSettings, UnknownValuesAreNeitherWrittenNorTheirKeysMade) {
  RegistryFolder folder;
  {
    Dialogs d;
    d.settings.Load();
    // With no file, every value reads as zero.
    EXPECT_FALSE(d.settings.CompareWindow().Left);
    EXPECT_EQ(d.settings.Save(), "");
    EXPECT_FALSE(std::filesystem::exists(folder.UserFile()));
  }
  const std::string other =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software]\r\n\"Other\"=dword:00000001\r\n\r\n";
  WriteFileBytes(folder.UserFile(), other);
  Dialogs d;
  d.settings.Load();
  // Only Value is set, so the file keeps "Other" and gains Value, but no Where and no Compare
  // window key.
  d.settings.SaveCondition().Value = 5;
  EXPECT_EQ(d.settings.Save(), "");
  const std::string written = ReadFileBytes(folder.UserFile());
  EXPECT_NE(written.find("\"Other\"=dword:00000001"), std::string::npos) << written;
  EXPECT_NE(written.find("\"Value\"="), std::string::npos) << written;
  EXPECT_EQ(written.find("Compare window"), std::string::npos) << written;
  EXPECT_EQ(written.find("\"Where\""), std::string::npos) << written;
}

}  // namespace
}  // namespace vb::ui
