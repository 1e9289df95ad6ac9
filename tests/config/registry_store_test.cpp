/*
 * Tests the registry store. TRegistryHive holds keys and typed values and converts them to and
 * from the .reg text form. TRegistryLocations picks the user, machine and system-default files
 * from environment variables. TRegistry opens keys under a selected root, reads and writes values,
 * and flushes them to those files. The TRegistry tests use a RegistryFolder or explicit locations,
 * and the permission tests run their bodies through RunUnprivileged.
 */
#include "config/registry_store.h"

#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "config/wreg_test_support.h"
#include "support/unprivileged.h"

namespace vb {
namespace {

using testing::ReadFileBytes;
using testing::RegistryFolder;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteFileBytes;

TEST(RegistryHive, TextFormRoundTripsEveryValueType) {
  TRegistryHive hive("HKEY_CURRENT_USER");
  const std::vector<std::string> key = {"Software", "Tesselin", "Velbrook"};
  hive.CreateKey(key);
  // Backslashes and quotes in a plain string are escaped in the text form, while bytes from 0x80
  // up pass through as they are.
  hive.SetValue(key, "Caption", {TRegType::String, "C:\\dir \"q\" \xCF\xF0\xE8"});
  // A DWORD is stored as four little-endian bytes, so this is 10, written as dword:0000000a.
  hive.SetValue(key, "Left", {TRegType::DWord, std::string("\x0A\x00\x00\x00", 4)});
  hive.SetValue(key, "Ratio", {TRegType::Binary, std::string("\x00\x01\xFE\xFF", 4)});
  // The expandable type and a plain string holding a line break are both written as byte lists,
  // hex(2) and hex(1), as the checks below show.
  hive.SetValue(key, "Path", {TRegType::ExpandString, "%HOME%"});
  hive.SetValue(key, "Two lines", {TRegType::String, "a\r\nb"});
  // An empty value name is written as @.
  hive.SetValue(key, "", {TRegType::String, "default"});
  // A type number with no named enumerator still has to survive the text round trip checked below.
  hive.SetValue(key, "Quad", {static_cast<TRegType>(11), std::string(8, '\x01')});
  // Parent keys get sections of their own, and a parent's section comes before its children's.
  hive.CreateKey({"Software", "Tesselin", "Velbrook", "Editor"});

  const std::string text = hive.Text();
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Tesselin]\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"Caption\"=\"C:\\\\dir \\\"q\\\" \xCF\xF0\xE8\"\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"Left\"=dword:0000000a\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"Ratio\"=hex:00,01,fe,ff\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"Path\"=hex(2):25,48,4f,4d,45,25\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"Two lines\"=hex(1):61,0d,0a,62\r\n"), std::string::npos);
  EXPECT_NE(text.find("@=\"default\"\r\n"), std::string::npos);
  EXPECT_LT(text.find("Velbrook]"), text.find("Velbrook\\Editor]"));

  TRegistryHive again("HKEY_CURRENT_USER");
  std::string error;
  ASSERT_TRUE(again.Parse(text, &error)) << error;
  // Parsing the text and writing it again must give the same bytes; lookups afterwards ignore case
  // in key and value names.
  EXPECT_EQ(again.Text(), text);
  EXPECT_EQ(*again.FindValue({"software", "TESSELIN", "velbrook"}, "caption"),
            (TRegValue{TRegType::String, "C:\\dir \"q\" \xCF\xF0\xE8"}));
  EXPECT_TRUE(again.KeyExists({"Software", "Tesselin", "Velbrook", "editor"}));
}

TEST(RegistryHive, ParsesContinuedHexAndRejectsWhatItCannotRead) {
  TRegistryHive hive("HKEY_LOCAL_MACHINE");
  std::string error;
  ASSERT_TRUE(
      hive.Parse("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n"
                 "\"B\"=hex:01,02,\\\n  03\n; note\n\"D\"=dword:1\n",
                 &error))
      << error;
  EXPECT_EQ(hive.FindValue({"A"}, "B")->data, "\x01\x02\x03");
  EXPECT_EQ(hive.FindValue({"A"}, "D")->data, std::string("\x01\x00\x00\x00", 4));

  // Each text fails for its own reason: a header other than version 5.00, a value before any key,
  // a key under another root than the hive's, a dword over eight hex digits, hex bytes not written
  // as two digits, an unclosed string, and an empty key name between two backslashes.
  const char* bad[] = {
      "REGEDIT4\n",
      "Windows Registry Editor Version 5.00\n\"A\"=\"x\"\n",
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n",
      "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=dword:123456789\n",
      "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=hex:1,2\n",
      "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"open\n",
      "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A\\\\B]\n",
  };
  for (const char* text : bad) EXPECT_FALSE(hive.Parse(text, &error)) << text;
}

TEST(RegistryLocations, FollowTheEnvironment) {
  {
    // When VELBROOK_CONFIG_DIR is set, it holds both files directly.
    ScopedEnv own("VELBROOK_CONFIG_DIR", "/tmp/own");
    auto loc = TRegistryLocations::FromEnvironment();
    EXPECT_EQ(loc.userFile, "/tmp/own/user.reg");
    EXPECT_EQ(loc.machineFile, "/tmp/own/machine.reg");
  }
  // Unset for the rest of the test so that the XDG and HOME cases below are reached.
  ScopedEnv own("VELBROOK_CONFIG_DIR", std::nullopt);
  {
    // With XDG_CONFIG_HOME set, both files go under its velbrook folder, and /etc/velbrook
    // supplies the system-wide defaults.
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
    auto loc = TRegistryLocations::FromEnvironment();
    EXPECT_EQ(loc.userFile, "/tmp/xdg/velbrook/user.reg");
    // The machine-wide keys of a desktop user live beside the user's, over
    // the system-wide defaults.
    EXPECT_EQ(loc.machineFile, "/tmp/xdg/velbrook/machine.reg");
    EXPECT_EQ(loc.machineDefaultsFile, "/etc/velbrook/machine.reg");
    EXPECT_TRUE(loc.machineFolderMayBeCreated);
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  // With neither variable set, the user file goes under HOME's .config folder.
  ScopedEnv home("HOME", "/tmp/home");
  EXPECT_EQ(TRegistryLocations::FromEnvironment().userFile, "/tmp/home/.config/velbrook/user.reg");
}

TEST(Registry, KeysAreCreatedForSavesOnlyAndSurviveTheSession) {
  RegistryFolder folder;
  {
    TRegistry reg;
    // Selecting the classes root fails, while the current-user root succeeds.
    EXPECT_FALSE(reg.SelectRoot(kHKeyClassesRoot));
    ASSERT_TRUE(reg.SelectRoot(kHKeyCurrentUser));
    // Opening without create fails on a missing key. With create it succeeds, and the leading and
    // trailing backslashes are dropped, as CurrentPath shows.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Tesselin", false));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tesselin\\Velbrook\\", true));
    reg.WriteInteger("Left", -5);
    reg.WriteFloat("Ratio", 0.25);
    ASSERT_TRUE(reg.OpenKey("Editor", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Tesselin\\Velbrook\\Editor");
    reg.WriteString("Font", "Courier");
    std::string error;
    // Only the user file is written; nothing was created under the machine root, so no machine
    // file appears.
    ASSERT_TRUE(reg.Flush(&error)) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.MachineFile()));
  TRegistry reg;
  reg.SelectRoot(kHKeyCurrentUser);
  // A second TRegistry reads the saved file, matching key and value names without regard to case.
  ASSERT_TRUE(reg.OpenKey("software\\TESSELIN\\velbrook", false));
  EXPECT_EQ(reg.ReadInteger("LEFT"), -5);
  EXPECT_EQ(reg.ReadFloat("ratio"), 0.25);
  // Reads throw ERegistryError when the stored type does not match or the value is missing.
  EXPECT_THROW(reg.ReadString("Left"), ERegistryError);
  EXPECT_THROW(reg.ReadInteger("Ratio"), ERegistryError);
  EXPECT_THROW(reg.ReadInteger("Absent"), ERegistryError);
  EXPECT_TRUE(reg.DeleteValue("Left"));
  EXPECT_FALSE(reg.ValueExists("Left"));
  ASSERT_TRUE(reg.OpenKey("\\Software\\Tesselin\\Velbrook\\Editor", false));
  EXPECT_EQ(reg.ReadString("Font"), "Courier");
}

TEST(Registry, RootsThatCannotBeWrittenCannotBeOpened) {
  RegistryFolder folder;
  // A folder in place of machine.reg makes the machine root unwritable.
  std::filesystem::create_directory(folder.MachineFile());  // not a file
  // The third line has no valid value name, so this user file cannot be parsed.
  const std::string damaged =
      "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\nnonsense\r\n";
  WriteFileBytes(folder.UserFile(), damaged);
  TRegistry reg;
  reg.SelectRoot(kHKeyLocalMachine);
  // Opening with create fails on either root, and LastError names the file or the reason.
  EXPECT_FALSE(reg.OpenKey("A", true));
  EXPECT_NE(reg.LastError().find("machine.reg"), std::string::npos);
  reg.SelectRoot(kHKeyCurrentUser);
  EXPECT_FALSE(reg.OpenKey("A", true));
  EXPECT_NE(reg.LastError().find("damaged"), std::string::npos);
  // Flush succeeds and leaves the damaged file as it was.
  EXPECT_TRUE(reg.Flush());
  EXPECT_EQ(ReadFileBytes(folder.UserFile()), damaged);
  // Each file that is there but was not read is named once, with its reason.
  const std::vector<std::string> problems = reg.ReadProblems();
  // The user file is reported before the machine file.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "Settings file \"" + folder.UserFile() +
                             "\" was not read: it is damaged (line 3: bad value name)");
  EXPECT_EQ(problems[1],
            "Settings file \"" + folder.MachineFile() + "\" was not read: it is a folder");
}

TEST(Registry, AReadOnlyFileIsReadButNotWritten) {
  // File permissions bind only a process without root rights, so the body runs through
  // RunUnprivileged.
  vb::testing::RunUnprivileged({}, [] {
    RegistryFolder folder;
    const std::string text =
        "Windows Registry Editor Version "
        "5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"N\"=dword:00000003\r\n";
    WriteFileBytes(folder.UserFile(), text);
    std::filesystem::permissions(folder.UserFile(), std::filesystem::perms::owner_read);
    TRegistry reg;
    reg.SelectRoot(kHKeyCurrentUser);
    ASSERT_TRUE(reg.OpenKey("A", false)) << reg.LastError();
    EXPECT_EQ(reg.ReadInteger("N"), 3);
    // A read-only file can still be read, but opening with create fails on the write. This counts
    // as no read problem.
    EXPECT_FALSE(reg.OpenKey("A", true));
    EXPECT_EQ(reg.LastError(),
              "Cannot write file \"" + folder.UserFile() + "\": Permission denied");
    EXPECT_TRUE(reg.ReadProblems().empty());
  });
}

TEST(Registry, AnUnreadableFileIsReportedAsNotRead) {
  vb::testing::RunUnprivileged({}, [] {
    RegistryFolder folder;
    WriteFileBytes(folder.UserFile(), "Windows Registry Editor Version 5.00\r\n");
    // With no permissions the file cannot be read, so even opening without create fails.
    std::filesystem::permissions(folder.UserFile(), std::filesystem::perms::none);
    TRegistry reg;
    reg.SelectRoot(kHKeyCurrentUser);
    EXPECT_FALSE(reg.OpenKey("A", false));
    EXPECT_EQ(reg.LastError(),
              "Settings file \"" + folder.UserFile() + "\" was not read: Permission denied");
  });
}

// The system-wide file lends defaults to the machine-wide keys and is never
// written: what the user saves goes to the machine file in the user's folder.
TEST(Registry, SystemDefaultsAreReadUnderTheUsersMachineKeys) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("etc"));
  const std::string defaults = dir.File("etc/machine.reg");
  const std::string system =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A\\B]\r\n"
      "\"Shared\"=dword:00000001\r\n\"Own\"=dword:00000002\r\n";
  WriteFileBytes(defaults, system);
  // Read-only for anyone but root, as /etc is.
  std::filesystem::permissions(
      dir.File("etc"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  TRegistryLocations loc;
  // Locations are set directly instead of from the environment, so the defaults file can sit in a
  // folder made read-only.
  loc.userFile = dir.File("home/velbrook/user.reg");
  loc.machineFile = dir.File("home/velbrook/machine.reg");
  loc.machineDefaultsFile = defaults;
  loc.machineFolderMayBeCreated = true;
  {
    TRegistry reg(loc);
    reg.SelectRoot(kHKeyLocalMachine);
    // The key exists only in the defaults file, yet opening it succeeds.
    ASSERT_TRUE(reg.OpenKey("A\\B", false)) << reg.LastError();  // only among the defaults
    EXPECT_EQ(reg.ReadInteger("Own"), 2);
    ASSERT_TRUE(reg.OpenKey("\\A\\B", true)) << reg.LastError();
    // The write goes to the machine file in the user's folder; the read-only defaults stay
    // unchanged.
    reg.WriteInteger("Own", 7);
    std::string error;
    ASSERT_TRUE(reg.Flush(&error)) << error;
  }
  TRegistry reg(loc);
  reg.SelectRoot(kHKeyLocalMachine);
  ASSERT_TRUE(reg.OpenKey("A\\B", false));
  EXPECT_EQ(reg.ReadInteger("Own"), 7);
  EXPECT_EQ(reg.ReadInteger("Shared"), 1);
  // The merged view shows the overriding Own and the default Shared once each, two names in all.
  EXPECT_EQ(reg.ValueNames().size(), 2u);
  // Permissions are restored so the defaults file can be read back.
  std::filesystem::permissions(dir.File("etc"), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(defaults), system);
  // Only the written value is saved; Shared from the defaults is not copied into the machine file.
  EXPECT_EQ(ReadFileBytes(loc.machineFile).find("Shared"), std::string::npos);
}

}  // namespace
}  // namespace vb
