#include "config/registry_store.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "config/wreg_test_support.h"

namespace vb {
namespace {

using testing::ReadFileBytes;
using testing::RegistryFolder;
using testing::ScopedEnv;
using testing::WriteFileBytes;

TEST(RegistryHive, TextFormRoundTripsEveryValueType) {
  TRegistryHive hive("HKEY_CURRENT_USER");
  const std::vector<std::string> key = {"Software", "Tesselin", "Velbrook"};
  hive.CreateKey(key);
  hive.SetValue(key, "Caption", {TRegType::String, "C:\\dir \"q\" \xCF\xF0\xE8"});
  hive.SetValue(key, "Left", {TRegType::DWord, std::string("\x0A\x00\x00\x00", 4)});
  hive.SetValue(key, "Ratio", {TRegType::Binary, std::string("\x00\x01\xFE\xFF", 4)});
  hive.SetValue(key, "Path", {TRegType::ExpandString, "%HOME%"});
  hive.SetValue(key, "Two lines", {TRegType::String, "a\r\nb"});
  hive.SetValue(key, "", {TRegType::String, "default"});
  hive.SetValue(key, "Quad", {static_cast<TRegType>(11), std::string(8, '\x01')});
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
    ScopedEnv own("VELBROOK_CONFIG_DIR", "/tmp/own");
    auto loc = TRegistryLocations::FromEnvironment();
    EXPECT_EQ(loc.userFile, "/tmp/own/user.reg");
    EXPECT_EQ(loc.machineFile, "/tmp/own/machine.reg");
  }
  ScopedEnv own("VELBROOK_CONFIG_DIR", std::nullopt);
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
    auto loc = TRegistryLocations::FromEnvironment();
    EXPECT_EQ(loc.userFile, "/tmp/xdg/velbrook/user.reg");
    EXPECT_EQ(loc.machineFile, "/etc/velbrook/machine.reg");
    EXPECT_FALSE(loc.machineFolderMayBeCreated);
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", "/tmp/home");
  EXPECT_EQ(TRegistryLocations::FromEnvironment().userFile, "/tmp/home/.config/velbrook/user.reg");
}

TEST(Registry, KeysAreCreatedForSavesOnlyAndSurviveTheSession) {
  RegistryFolder folder;
  {
    TRegistry reg;
    EXPECT_FALSE(reg.SelectRoot(kHKeyClassesRoot));
    ASSERT_TRUE(reg.SelectRoot(kHKeyCurrentUser));
    EXPECT_FALSE(reg.OpenKey("\\Software\\Tesselin", false));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tesselin\\Velbrook\\", true));
    reg.WriteInteger("Left", -5);
    reg.WriteFloat("Ratio", 0.25);
    ASSERT_TRUE(reg.OpenKey("Editor", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Tesselin\\Velbrook\\Editor");
    reg.WriteString("Font", "Courier");
    std::string error;
    ASSERT_TRUE(reg.Flush(&error)) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.MachineFile()));
  TRegistry reg;
  reg.SelectRoot(kHKeyCurrentUser);
  ASSERT_TRUE(reg.OpenKey("software\\TESSELIN\\velbrook", false));
  EXPECT_EQ(reg.ReadInteger("LEFT"), -5);
  EXPECT_EQ(reg.ReadFloat("ratio"), 0.25);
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
  std::filesystem::create_directory(folder.MachineFile());  // not a file
  const std::string damaged =
      "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\nnonsense\r\n";
  WriteFileBytes(folder.UserFile(), damaged);
  TRegistry reg;
  reg.SelectRoot(kHKeyLocalMachine);
  EXPECT_FALSE(reg.OpenKey("A", true));
  EXPECT_NE(reg.LastError().find("machine.reg"), std::string::npos);
  reg.SelectRoot(kHKeyCurrentUser);
  EXPECT_FALSE(reg.OpenKey("A", true));
  EXPECT_NE(reg.LastError().find("damaged"), std::string::npos);
  EXPECT_TRUE(reg.Flush());
  EXPECT_EQ(ReadFileBytes(folder.UserFile()), damaged);
}

}  // namespace
}  // namespace vb
