/*
 * Turns the editor's stored settings into a TEditorPreferences value and back. Colour-scheme items
 * are kept one per line as "foreground|background|attributes": ReadSchemeItem parses a line and
 * falls back to the kDefaults table, and WriteSchemeItem writes the same form. The other settings
 * go through a throwaway component tree that TEditorPreferencesComponent builds, with one child
 * control per bound property reading and writing a preferences field. LoadEditorPreferences and
 * SaveEditorPreferences give that tree to a TWreg binder set up by SetUpBinder, and the binder
 * then loads or saves the properties.
 */
#include "config/editor_preferences.h"

#include <cstdlib>

#include "config/wreg.h"
#include "text/strings.h"

namespace vb {
namespace {

// The default look of each scheme item, in the same order as SchemeItemNames. ReadSchemeItem uses
// the background and attributes only for items 1 and 10 to 12.
struct TItemDefault {
  TColorValue Foreground;
  TColorValue Background;  // clWindow here stands for "the editor background"
  int Attributes;
};

// ReadSchemeItem reads this table only when a line gives no foreground.
const TItemDefault kDefaults[kSchemeItemCount] = {
    {clWindowText, clWindow, kAttrEditorBack},        // Text
    {clWindowText, clSilver, 0},                      // Selection
    {clRed, clWindow, kAttrEditorBack},               // [ ]
    {clRed, clWindow, kAttrEditorBack},               // [% %]
    {clRed, clWindow, kAttrEditorBack},               // [# #]
    {clRed, clWindow, kAttrEditorBack},               // { }
    {clBlue, clWindow, kAttrBold | kAttrEditorBack},  // |
    {clBlue, clWindow, kAttrBold | kAttrEditorBack},  // <<< >>>
    {clGray, clWindow, kAttrEditorBack},              // ((( )))
    {clLime, clWindow, kAttrBold | kAttrEditorBack},  // Synonyms in the text
    {clWindowText, clYellow, kAttrBold},              // Selected synonym
    {clWindowText, clYellow, 0},                      // Matched brackets
    {clWindowText, clRed, 0},                         // Invalid brackets
};

// False both when field i is missing and when it does not parse as an integer after trimming, so
// the caller can put back its default.
bool ParseField(const std::vector<std::string>& fields, size_t i, int64_t& out) {
  if (i >= fields.size()) return false;
  return ParseInteger(Trim(fields[i]), out);
}

// Derives the three flags from Attributes, so it has to run again after any change to Attributes.
void SetStyleBits(TSchemeStyle& s) {
  s.Bold = (s.Attributes & kAttrBold) != 0;
  s.Italic = (s.Attributes & kAttrItalic) != 0;
  s.Underline = (s.Attributes & kAttrUnderline) != 0;
}

}  // namespace

const std::array<std::string, kSchemeItemCount>& SchemeItemNames() {
  static const std::array<std::string, kSchemeItemCount> names = {"Text",
                                                                  "Selection",
                                                                  "[ ]",
                                                                  "[% %]",
                                                                  "[# #]",
                                                                  "{ }",
                                                                  "|",
                                                                  "<<< >>>",
                                                                  "((( )))",
                                                                  "Synonyms in the text",
                                                                  "Selected synonym",
                                                                  "Matched brackets",
                                                                  "Invalid brackets"};
  return names;
}

TSchemeStyle ReadSchemeItem(const std::vector<std::string>& lines, int index,
                            TColorValue editorColor) {
  // An index outside the lines reads as an empty line. Every field then falls back: foreground -1,
  // background -1, attributes kAttrEditorBack.
  TSchemeStyle s;
  const std::string line = index >= 0 && static_cast<size_t>(index) < lines.size()
                               ? lines[static_cast<size_t>(index)]
                               : "";
  std::vector<std::string> fields = SplitByString(line, "|");
  int64_t fg = -1, bg = -1, attrs = kAttrEditorBack;
  if (!ParseField(fields, 0, fg)) fg = -1;
  if (!ParseField(fields, 1, bg)) bg = -1;
  if (!ParseField(fields, 2, attrs)) attrs = kAttrEditorBack;
  s.Foreground = static_cast<TColorValue>(fg);
  s.Background = static_cast<TColorValue>(bg);
  s.Attributes = static_cast<int>(attrs);
  SetStyleBits(s);
  // kAttrEditorBack makes the stored background irrelevant; the current editor colour is used
  // instead.
  if (s.Attributes & kAttrEditorBack) s.Background = editorColor;
  // A missing foreground means the item was never saved, so its defaults apply. For example, an
  // empty line for index 6 gives clBlue on the editor colour (from the default attributes) plus
  // bold. Item 1 takes clSilver with no attributes, and items 10 to 12 take their table background
  // and attributes as they are.
  if (fg == -1 && index >= 0 && index < kSchemeItemCount) {
    const TItemDefault& d = kDefaults[index];
    s.Foreground = d.Foreground;
    switch (index) {
      case 6:
      case 7:
      case 9:
        s.Attributes |= kAttrBold;
        s.Bold = true;
        break;
      case 1:
        s.Background = d.Background;
        s.Attributes = 0;
        SetStyleBits(s);
        break;
      case 10:
      case 11:
      case 12:
        s.Background = d.Background;
        s.Attributes = d.Attributes;
        SetStyleBits(s);
        break;
      default:
        break;
    }
  }
  return s;
}

// Writes the same "fg|bg|attrs" form that ReadSchemeItem parses. A negative index is ignored, and
// the lines are padded with empty strings up to the index; an empty line later reads back as
// defaults.
void WriteSchemeItem(std::vector<std::string>& lines, int index, TColorValue foreground,
                     TColorValue background, int attributes) {
  if (index < 0) return;
  if (lines.size() <= static_cast<size_t>(index)) lines.resize(static_cast<size_t>(index) + 1);
  lines[static_cast<size_t>(index)] = std::to_string(foreground) + "|" +
                                      std::to_string(background) + "|" + std::to_string(attributes);
}

// The size comes from the typed text, not from the list index. Anything that is not an integer in
// 1..400 (e.g. "", "0", "abc") gives 10.
int TEditorPreferences::FontSize() const {
  int64_t v = 0;
  if (ParseInteger(Trim(FontSizeText), v) && v > 0 && v <= 400) return static_cast<int>(v);
  return 10;
}

// The items of the size list. The ItemIndex binding maps a stored index through this list.
const std::vector<std::string>& FontSizeItems() {
  static const std::vector<std::string> items = {"8",  "9",  "10", "11", "12", "14", "16",
                                                 "18", "20", "22", "24", "26", "28"};
  return items;
}

// Each line is "control.property,key" and goes to the binder's SetComponents. The control names
// must match the ones the component constructor creates.
const std::vector<std::string>& EditorPreferencesBindingLines() {
  static const std::vector<std::string> lines = {
      "chkAutoIdent.Checked,Auto ident",
      "chkSmartTab.Checked,Smart tabs",
      "chkShowLineNum.Checked,Show line numbers",
      "chkBackspaceUnident.Checked,Backspace unident",
      "chkUseTabChar.Checked,Use tab characters",
      "chkGroupUndo.Checked,Group undo",
      "chkCursorEOF.Checked,Cursor EOF",
      "chkCursorEOL.Checked,Cursor EOL",
      "chkTrimSpaces.Checked,Trim spaces",
      "chkUndoAfterSave.Checked,Undo after save",
      "chkRightMove.Checked,Right click move",
      "chkFindTextAtCur.Checked,Find text at cursor",
      "chkUseHighlight.Checked,Use highlightibg",
      "chkDisableDrag.Checked,Disable dragging",
      "chkShowScrollHint.Checked,Show scroll hint",
      "edtTabStops.Value,Tab value",
      "edtUndoLimit.Value,Undo limit",
      "cbEOLSymbol.ItemIndex,EOL symbol",
      "chkSearchBr.Checked,Highlight brackets",
      "chbGutter.Checked,Gutter visible",
      "cbGutterColor.SelectedColor,Gutter color",
      "edtGutterWidth.Value,Width",
      "chbMargin.Checked,Margin visible",
      "edtMarginPos.Value,Margin",
      "cbMarginColor.SelectedColor,Margin color",
      "cbEditorFont.FontName,Editor font",
      // The key's "с" is the Cyrillic small letter es (0xF1), as it always was.
      "cbEditorColor.SelectedColor,Editor \xF1olor",
      "edtFontSize.ItemIndex,Font size",
      // A typed size is kept beside the list index so it survives a restart.
      "edtFontSize.Text,Font size text",
      "edtDefFolder.Text,Default folder",
      "SchemeValues.Strings,Color scheme",
      "chkConvLC.Checked,Convert to lowercase",
      "chkNotAllSyn.Checked,Use all syn in generation",
  };
  return lines;
}

// Puts the settings under an "Editor" key below the application's path.
std::string EditorPreferencesPath(const std::string& applicationPath) {
  return applicationPath + "\\Editor";
}

// The bindings keep pointers into `p`, so `p` must outlive this component.
TEditorPreferencesComponent::TEditorPreferencesComponent(TEditorPreferences& p, std::string name,
                                                         TSimpleComponent* owner)
    : TSimpleComponent(std::move(name), owner) {
  auto boolean = [this](const char* control, bool* field) {
    Control(control).AddBool("Checked", field);
  };
  boolean("chkAutoIdent", &p.AutoIndent);
  boolean("chkSmartTab", &p.SmartTab);
  boolean("chkShowLineNum", &p.ShowLineNumbers);
  boolean("chkBackspaceUnident", &p.BackspaceUnindents);
  boolean("chkUseTabChar", &p.UseTabChar);
  boolean("chkGroupUndo", &p.GroupUndo);
  boolean("chkCursorEOF", &p.CursorBeyondEof);
  boolean("chkCursorEOL", &p.CursorBeyondEol);
  boolean("chkTrimSpaces", &p.TrimTrailingSpaces);
  boolean("chkUndoAfterSave", &p.UndoAfterSave);
  boolean("chkRightMove", &p.RightMouseMovesCursor);
  boolean("chkFindTextAtCur", &p.FindTextAtCursor);
  boolean("chkUseHighlight", &p.UseHighlighting);
  boolean("chkDisableDrag", &p.DisableDragging);
  boolean("chkShowScrollHint", &p.ShowScrollHint);
  boolean("chkSearchBr", &p.HighlightBrackets);
  boolean("chbGutter", &p.GutterVisible);
  boolean("chbMargin", &p.MarginVisible);
  boolean("chkConvLC", &p.ConvertToLowercase);
  boolean("chkNotAllSyn", &p.NotOriginalAsSynonym);
  // The setter clamps each loaded value into [lo, hi]; for instance, a stored tab stop of 15
  // becomes 10. The getter passes the field on unchanged.
  auto ranged = [this](const char* control, const char* property, int* field, int lo, int hi) {
    Control(control).AddInt(
        property, [field] { return static_cast<int64_t>(*field); },
        [field, lo, hi](int64_t v) {
          *field = static_cast<int>(v < lo ? lo : v > hi ? hi : v);
        });
  };
  ranged("edtTabStops", "Value", &p.TabStops, 1, 10);
  ranged("edtUndoLimit", "Value", &p.UndoLimit, 1, 10000);
  ranged("cbEOLSymbol", "ItemIndex", &p.EolSymbol, -1, 2);
  ranged("edtGutterWidth", "Value", &p.GutterWidth, 1, 256);
  ranged("edtMarginPos", "Value", &p.MarginPosition, 0, 256);
  Control("cbGutterColor").AddInt("SelectedColor", &p.GutterColor);
  Control("cbMarginColor").AddInt("SelectedColor", &p.MarginColor);
  Control("cbEditorColor").AddInt("SelectedColor", &p.EditorColor);
  Control("cbEditorFont").AddString("FontName", &p.FontName);
  TSimpleComponent& size = Control("edtFontSize");
  TEditorPreferences* prefs = &p;
  // An index inside FontSizeItems also fills the size text (index 2 gives "10"). Any other index
  // becomes -1 and leaves the text alone, so a typed size bound through "Text" can stand on its
  // own.
  size.AddInt(
      "ItemIndex", [prefs] { return static_cast<int64_t>(prefs->FontSizeIndex); },
      [prefs](int64_t v) {
        const auto& items = FontSizeItems();
        prefs->FontSizeIndex =
            v >= 0 && v < static_cast<int64_t>(items.size()) ? static_cast<int>(v) : -1;
        if (prefs->FontSizeIndex >= 0) prefs->FontSizeText = items[static_cast<size_t>(v)];
      });
  size.AddString("Text", &p.FontSizeText);
  Control("edtDefFolder").AddString("Text", &p.DefaultFolder);
  Control("SchemeValues").AddStrings("Strings", &p.ColorScheme);
}

TEditorPreferencesComponent::~TEditorPreferencesComponent() = default;

// Each call adds a new owned child named `name`. The constructor calls it once per control and
// keeps edtFontSize's reference so it can bind two properties to that one child.
TSimpleComponent& TEditorPreferencesComponent::Control(std::string name) {
  controls_.push_back(std::make_unique<TSimpleComponent>(std::move(name), this));
  return *controls_.back();
}

namespace {
// Sets both roots: HKEY_LOCAL_MACHINE as the main root and HKEY_CURRENT_USER as the second.
void SetUpBinder(TWreg& wreg, const std::string& applicationPath) {
  wreg.SetRegistryPath(EditorPreferencesPath(applicationPath));
  wreg.SetRegistryRoot(TRegistryRoot::rrHKEY_LOCAL_MACHINE);
  wreg.SetSecondRegistryRoot(TRegistryRoot::rrHKEY_CURRENT_USER);
  wreg.SetComponents(EditorPreferencesBindingLines());
}
}  // namespace

// Fields the binder does not set keep the defaults of TEditorPreferences. The local application,
// dialog and binder exist only for this load.
TEditorPreferences LoadEditorPreferences(const std::string& applicationPath) {
  TEditorPreferences prefs;
  TSimpleApplication app;
  TEditorPreferencesComponent dialog(prefs, "dlgProperties", &app);
  app.SetMainForm(&dialog);
  TWreg wreg("Wreg", &dialog);
  SetUpBinder(wreg, applicationPath);
  wreg.LoadProperties(&dialog);
  return prefs;
}

bool SaveEditorPreferences(const TEditorPreferences& prefs, const std::string& applicationPath) {
  // The component needs fields it can write, so a copy is bound instead of the const input.
  TEditorPreferences copy = prefs;
  TSimpleApplication app;
  TEditorPreferencesComponent dialog(copy, "dlgProperties", &app);
  app.SetMainForm(&dialog);
  TWreg wreg("Wreg", &dialog);
  SetUpBinder(wreg, applicationPath);
  // No settings file could be chosen, or the one chosen could not be written.
  return wreg.SaveProperties(&dialog) && wreg.LastWriteError().empty();
}

}  // namespace vb
