// The message catalogue's tables of buttons and icons: modal results, the
// button names with their results and captions, the icon names and the
// pictures they stand for, the button sets of the platform's own message
// box, and that box's captions as far as they are known (process-wide,
// locked: any thread).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Modal results of the buttons: plain numbers, as the presenters and the
// remembered answers pass them.
struct TModalResult {
  enum : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
  };
};

// The icon field, by its number in the icon table.
enum class TMsgIconKind {
  None = 0,
  Application = 1,
  Asterisk = 2,
  Error = 3,
  Exclamation = 4,
  Hand = 5,
  Information = 6,
  Question = 7,
  Warning = 8,
  WinLogo = 9,
  Number = 10,
};

enum class TMsgPicture { None, Application, Information, Error, Warning, Question, SystemLogo };

TMsgIconKind MsgIconKind(std::string_view icon_field);
TMsgPicture MsgIconPicture(TMsgIconKind icon);

// Index of a button name in the button table (0 "YES" ... 10 "HELP"), or
// kMsgCustomButton for any other name.
constexpr int kMsgCustomButton = 11;
constexpr int kMsgButtonKinds = 12;
// "HELP": reported when clicked, and does not close the dialog.
constexpr int kMsgHelpButton = 10;
int MsgButtonKind(std::string_view name);
int MsgButtonResult(std::string_view name);
// The modal result of a button of that kind (TModalResult::None for HELP and custom ones).
int MsgButtonKindResult(int kind);
// A button name as the tables compare it: trimmed, in upper case.
std::string NormalisedButtonName(std::string_view name);
// True when the normalised names are one of the sets the platform's own
// message box offers (OK; OK+CANCEL; YES+NO; ...).
bool IsStandardButtonSet(const std::set<std::string>& names);
const std::vector<std::string>& DefaultMsgButtonCaptions();

// Button captions and button size of the platform's own message box,
// process-wide; empty captions and a zero size when unknown.
struct TMsgSystemCaptions {
  std::vector<std::string> Captions;  // by button index
  int ButtonWidth = 0;
  int ButtonHeight = 0;
};
TMsgSystemCaptions MsgSystemCaptions();
// Fills the captions that are still empty and keeps the larger size.
void MergeMsgSystemCaptions(const TMsgSystemCaptions& found);
void ResetMsgSystemCaptions();

}  // namespace vb
