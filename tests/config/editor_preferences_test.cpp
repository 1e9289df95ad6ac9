/*
 * Checks how the editor's colour scheme and preferences are read from and written to the settings
 * store. Each scheme item is one pipe-separated line of signed foreground, background and
 * attribute numbers, indexed by item number. ReadSchemeItem falls back to the item's defaults when
 * a line is absent or damaged, and WriteSchemeItem pads the list up to the item. The remaining
 * tests save a full preferences object into a RegistryFolder and load it back, check the defaults
 * of an empty store, and check the fallback to the user's own config folder.
 */
#include "config/editor_preferences.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "config/wreg_test_support.h"
#include "text/strings.h"

namespace vb {
namespace {

using testing::ReadFileBytes;
using testing::RegistryFolder;

// This editor background is passed to ReadSchemeItem and appears wherever an item's default, or
// attribute bit 8, asks for the editor colour.
constexpr TColorValue kEditor = 0x102030;

// One table row: the stored lines, the item index read from them, and every style field expected
// back.
struct SchemeCase {
  const char* name;
  std::vector<std::string> lines;
  int item;
  TColorValue fg, bg;
  int attrs;
  bool bold, italic;
};

TEST(EditorScheme, ReadsStoredLinesAndFallsBackToTheItemDefaults) {
  // The rows use these attribute bits: 1 is bold, 2 is italic, 8 takes the background from the
  // editor colour. So 3 reads as bold and italic with the stored background, and 9 as bold with
  // kEditor replacing the stored 123; -16777208 is how clWindowText is stored.
  const SchemeCase cases[] = {
      // An empty store gives the defaults of every item.
      {"text default", {}, 0, clWindowText, kEditor, kAttrEditorBack, false, false},
      {"selection default", {}, 1, clWindowText, clSilver, 0, false, false},
      {"brackets default", {}, 2, clRed, kEditor, kAttrEditorBack, false, false},
      {"bar default is bold blue",
       {},
       6,
       clBlue,
       kEditor,
       kAttrBold | kAttrEditorBack,
       true,
       false},
      {"no-links default is bold blue",
       {},
       7,
       clBlue,
       kEditor,
       kAttrBold | kAttrEditorBack,
       true,
       false},
      {"unchanged default is grey", {}, 8, clGray, kEditor, kAttrEditorBack, false, false},
      {"synonyms default bold green",
       {},
       9,
       clLime,
       kEditor,
       kAttrBold | kAttrEditorBack,
       true,
       false},
      {"selected synonym bold on yellow", {}, 10, clWindowText, clYellow, kAttrBold, true, false},
      {"matched brackets on yellow", {}, 11, clWindowText, clYellow, 0, false, false},
      {"invalid brackets on red", {}, 12, clWindowText, clRed, 0, false, false},
      // A stored line keeps its own background unless bit 8 says otherwise.
      {"stored red on yellow bold italic", {"", "", "255|65535|3"}, 2, 0xFF, 0xFFFF, 3, true, true},
      {"bit 8 takes the editor colour",
       {"", "", "", "", "", "", "", "", "", "32768|123|9"},
       9,
       32768,
       kEditor,
       9,
       true,
       false},
      // System colours are stored as negative numbers.
      {"system colour", {"-16777208|-16777211|0"}, 0, clWindowText, clWindow, 0, false, false},
      // A damaged line counts as missing: foreground -1 takes the defaults.
      {"damaged line", {"", "", "x|y|z"}, 2, clRed, kEditor, kAttrEditorBack, false, false},
      {"short line", {"", "", "  255 "}, 2, 0xFF, kEditor, kAttrEditorBack, false, false},
  };
  // All rows run in one test, so SCOPED_TRACE tags each failure with its row name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TSchemeStyle s = ReadSchemeItem(c.lines, c.item, kEditor);
    EXPECT_EQ(s.Foreground, c.fg);
    EXPECT_EQ(s.Background, c.bg);
    EXPECT_EQ(s.Attributes, c.attrs);
    EXPECT_EQ(s.Bold, c.bold);
    EXPECT_EQ(s.Italic, c.italic);
  }
}

TEST(EditorScheme, WritePadsTheListAndStoresSignedNumbers) {
  std::vector<std::string> lines;
  WriteSchemeItem(lines, 3, clWindowText, 0xFFFF, kAttrBold);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[3], "-16777208|65535|1");
  const TSchemeStyle back = ReadSchemeItem(lines, 3, kEditor);
  EXPECT_EQ(back.Foreground, clWindowText);
  EXPECT_EQ(back.Background, 0xFFFF);
  EXPECT_TRUE(back.Bold);
}

// The box text is parsed with surrounding spaces allowed, so " 9 " gives 9; empty or non-numeric
// text gives 10.
TEST(EditorPreferences, FontSizeIsTheBoxTextOrTen) {
  TEditorPreferences p;
  for (auto [text, size] :
       std::vector<std::pair<std::string, int>>{{"12", 12}, {"", 10}, {"abc", 10}, {" 9 ", 9}}) {
    p.FontSizeText = text;
    EXPECT_EQ(p.FontSize(), size) << text;
  }
}

// Every field is set to a value that differs from its default and then reloaded, so a field saved
// and read under different value names, or never saved, fails here.
TEST(EditorPreferences, EveryKeyRoundTripsThroughTheSettingsStore) {
  RegistryFolder folder;
  TEditorPreferences p;
  p.AutoIndent = false;
  p.ShowLineNumbers = true;
  p.TabStops = 4;
  p.UndoLimit = 77;
  p.GutterColor = clRed;
  p.MarginVisible = true;
  p.MarginPosition = 72;
  p.FontName = "DejaVu Sans Mono";
  p.EditorColor = 0x00EEEEEE;
  p.FontSizeIndex = -1;
  p.FontSizeText = "15";  // typed, not chosen from the list
  p.DefaultFolder = "/home/u/projects";
  WriteSchemeItem(p.ColorScheme, 0, clWindowText, clWindow, 8);
  p.ConvertToLowercase = false;
  p.NotOriginalAsSynonym = true;
  ASSERT_TRUE(SaveEditorPreferences(p, "\\Software\\Tesselin\\Velbrook"));

  // The first root that can be written holds them (here the folder's machine file).
  std::string stored;
  // Both store files are searched, because the saved key may land in either root.
  for (const std::string& file : {folder.MachineFile(), folder.UserFile()})
    if (std::filesystem::exists(file)) stored += ReadFileBytes(file);
  EXPECT_NE(stored.find("[HKEY_LOCAL_MACHINE\\Software\\Tesselin\\Velbrook\\Editor]"),
            std::string::npos)
      << stored;
  // These two checks pin the exact stored value names byte for byte, so changing either name fails
  // here.
  EXPECT_NE(stored.find("Editor \xF1olor"), std::string::npos);  // the Cyrillic letter of the key
  EXPECT_NE(stored.find("Use highlightibg"), std::string::npos);

  const TEditorPreferences q = LoadEditorPreferences("\\Software\\Tesselin\\Velbrook");
  EXPECT_FALSE(q.AutoIndent);
  EXPECT_TRUE(q.ShowLineNumbers);
  EXPECT_EQ(q.TabStops, 4);
  EXPECT_EQ(q.UndoLimit, 77);
  EXPECT_EQ(q.GutterColor, clRed);
  EXPECT_TRUE(q.MarginVisible);
  EXPECT_EQ(q.MarginPosition, 72);
  EXPECT_EQ(q.FontName, "DejaVu Sans Mono");
  EXPECT_EQ(q.EditorColor, 0x00EEEEEE);
  EXPECT_EQ(q.FontSizeIndex, -1);
  EXPECT_EQ(q.FontSize(), 15);  // a typed size survives the restart
  EXPECT_EQ(q.DefaultFolder, "/home/u/projects");
  // The whole scheme list is compared, padding lines included, not just item 0.
  EXPECT_EQ(q.ColorScheme, p.ColorScheme);
  EXPECT_FALSE(q.ConvertToLowercase);
  EXPECT_TRUE(q.NotOriginalAsSynonym);
}

// The literal numbers pin the defaults themselves, not merely their agreement with a
// default-constructed object.
TEST(EditorPreferences, EmptyStoreGivesTheDefaults) {
  RegistryFolder folder;
  const TEditorPreferences q = LoadEditorPreferences("\\Software\\Tesselin\\Velbrook");
  const TEditorPreferences d;
  EXPECT_EQ(q.AutoIndent, d.AutoIndent);
  EXPECT_EQ(q.TabStops, 8);
  EXPECT_EQ(q.UndoLimit, 1024);
  EXPECT_EQ(q.FontName, "Courier New");
  EXPECT_EQ(q.FontSize(), 10);
  EXPECT_TRUE(q.HighlightBrackets);
  EXPECT_TRUE(q.ConvertToLowercase);
}

// Without a settings folder of its own, the program keeps the machine-wide
// keys in the user's folder: preferences survive a restart for a user who
// may not write /etc.
TEST(EditorPreferencesStore, SurviveARestartInTheUsersFolder) {
  // With the program's own config variable and XDG_CONFIG_HOME unset and HOME pointing at a
  // temporary folder, the store must fall back to HOME/.config and write machine.reg there.
  testing::TempDir home;
  testing::ScopedEnv own("VELBROOK_CONFIG_DIR", std::nullopt);
  testing::ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
  testing::ScopedEnv env("HOME", home.Path().string());
  TEditorPreferences p;
  p.TabStops = 7;
  ASSERT_TRUE(SaveEditorPreferences(p, "\\Software\\Tesselin\\Velbrook"));
  EXPECT_EQ(LoadEditorPreferences("\\Software\\Tesselin\\Velbrook").TabStops, 7);
  EXPECT_NE(ReadFileBytes(home.File(".config/velbrook/machine.reg")).find("Editor]"),
            std::string::npos);
}

}  // namespace
}  // namespace vb
