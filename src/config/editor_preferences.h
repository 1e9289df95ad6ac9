// The editor preferences: every setting of the "Editor properties" dialog
// with its stored key and default, the colour scheme of the template
// highlighter (thirteen items, one stored line each) and how a scheme line
// reads back. Published as the dialog "dlgProperties" so the settings binder
// stores it under the application's "\Editor" key. Plain data: any thread
// may use its own copy.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/property_host_simple.h"

namespace vb {

// Stored colour values: 0x00BBGGRR for a fixed colour, 0xFF0000nn for the
// system colour nn.
using TColorValue = int32_t;
inline constexpr TColorValue kSysColorBit = static_cast<TColorValue>(0xFF000000u);
constexpr TColorValue SysColor(int index) { return kSysColorBit | index; }
inline constexpr TColorValue clWindow = SysColor(5);
inline constexpr TColorValue clWindowText = SysColor(8);
inline constexpr TColorValue clHighlight = SysColor(13);
inline constexpr TColorValue clHighlightText = SysColor(14);
inline constexpr TColorValue clBtnFace = SysColor(15);
inline constexpr TColorValue clRed = 0x0000FF;
inline constexpr TColorValue clBlue = 0xFF0000;
inline constexpr TColorValue clLime = 0x00FF00;
inline constexpr TColorValue clYellow = 0x00FFFF;
inline constexpr TColorValue clGray = 0x808080;
inline constexpr TColorValue clSilver = 0xC0C0C0;

// The scheme items, in the order of the dialog's list.
enum class TSchemeItem : int {
  Text = 0,
  Selection = 1,
  Brackets = 2,
  PercentBrackets = 3,
  HashBrackets = 4,
  Braces = 5,
  Bar = 6,
  NoLinks = 7,
  Unchanged = 8,
  Synonyms = 9,
  SelectedSynonym = 10,
  MatchedBrackets = 11,
  InvalidBrackets = 12,
};
inline constexpr int kSchemeItemCount = 13;
const std::array<std::string, kSchemeItemCount>& SchemeItemNames();

// Attribute bits of a scheme line.
inline constexpr int kAttrBold = 1, kAttrItalic = 2, kAttrUnderline = 4, kAttrEditorBack = 8;

struct TSchemeStyle {
  TColorValue Foreground = clWindowText;
  TColorValue Background = clWindow;
  int Attributes = 0;  // the stored bits
  bool Bold = false, Italic = false, Underline = false;
};

// Reads item `index` of the stored scheme lines; `editorColor` is the
// editor's background (what "Use editor background color" stands for).
TSchemeStyle ReadSchemeItem(const std::vector<std::string>& lines, int index,
                            TColorValue editorColor);
// Writes item `index` as "fg|bg|attrs", padding the list with empty lines.
void WriteSchemeItem(std::vector<std::string>& lines, int index, TColorValue foreground,
                     TColorValue background, int attributes);

// Every stored preference, with the dialog's defaults.
struct TEditorPreferences {
  bool AutoIndent = true;
  bool SmartTab = true;
  bool ShowLineNumbers = false;
  bool BackspaceUnindents = true;
  bool UseTabChar = true;
  bool GroupUndo = true;
  bool CursorBeyondEof = true;
  bool CursorBeyondEol = true;
  bool TrimTrailingSpaces = true;
  bool UndoAfterSave = false;
  bool RightMouseMovesCursor = false;
  bool FindTextAtCursor = false;
  bool UseHighlighting = true;
  bool DisableDragging = true;
  bool ShowScrollHint = true;
  int TabStops = 8;      // 1..10
  int UndoLimit = 1024;  // 1..10000
  int EolSymbol = 0;     // 0..2, stored only
  bool HighlightBrackets = true;
  bool GutterVisible = true;
  TColorValue GutterColor = clBtnFace;
  int GutterWidth = 45;  // 1..256
  bool MarginVisible = false;
  int MarginPosition = 80;  // 0..256
  TColorValue MarginColor = clBtnFace;
  std::string FontName = "Courier New";
  TColorValue EditorColor = clWindow;
  // The size list's index as stored (-1: none chosen) and the box's text.
  int FontSizeIndex = -1;
  std::string FontSizeText = "10";
  std::string DefaultFolder;
  std::vector<std::string> ColorScheme;
  bool ConvertToLowercase = true;
  bool NotOriginalAsSynonym = false;

  // The size the editors take: the box's text read as an integer, 10 when it
  // is not a number.
  int FontSize() const;
  TSchemeStyle Scheme(TSchemeItem item) const {
    return ReadSchemeItem(ColorScheme, static_cast<int>(item), EditorColor);
  }
};

// The font sizes the size box lists.
const std::vector<std::string>& FontSizeItems();

// The dialog's binding list, in order ("chkAutoIdent.Checked,Auto ident", ...).
const std::vector<std::string>& EditorPreferencesBindingLines();
// The registry path of the preferences below the application's path.
std::string EditorPreferencesPath(const std::string& applicationPath);

// The preferences published under the dialog's component names, for the
// settings binder. The preferences must outlive the component.
class TEditorPreferencesComponent : public TSimpleComponent {
 public:
  TEditorPreferencesComponent(TEditorPreferences& prefs, std::string name = "dlgProperties",
                              TSimpleComponent* owner = nullptr);
  ~TEditorPreferencesComponent() override;

 private:
  TSimpleComponent& Control(std::string name);
  std::vector<std::unique_ptr<TSimpleComponent>> controls_;
};

// Loads the stored preferences (missing values keep the defaults); when
// `fontSizeText` is stored beside the index, a typed size survives too.
TEditorPreferences LoadEditorPreferences(const std::string& applicationPath);
// Saves every preference; false when the settings file could not be written.
bool SaveEditorPreferences(const TEditorPreferences& prefs, const std::string& applicationPath);

}  // namespace vb
