/*
 * Holds the fixed button and icon tables and answers lookups against them, normalising every name
 * (trimmed, upper case) before comparing. A button's kind is its row in kButtons, which also gives
 * its modal result and default caption. Icon names map to a TMsgIconKind by their position in
 * kIconNames, then to a picture. The platform's captions sit in one mutex-guarded store that
 * merging only fills in, so the first caption found for a button stays until
 * ResetMsgSystemCaptions clears the store.
 */
#include "config/msg_buttons.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {
namespace {

struct ButtonInfo {
  const char* name;
  int result;
  const char* caption;
};

// Row order is the button kind, because MsgButtonKind returns the row index, so rows must stay
// aligned with kMsgHelpButton (10) and kMsgCustomButton (11). No name ever matches the last,
// nameless row; it only supplies the None result and the caption for custom buttons.
constexpr std::array<ButtonInfo, kMsgButtonKinds> kButtons = {{
    {"YES", TModalResult::Yes, "&Yes"},
    {"NO", TModalResult::No, "&No"},
    {"OK", TModalResult::Ok, "OK"},
    {"CANCEL", TModalResult::Cancel, "Cancel"},
    {"ABORT", TModalResult::Abort, "&Abort"},
    {"RETRY", TModalResult::Retry, "&Retry"},
    {"IGNORE", TModalResult::Ignore, "&Ignore"},
    {"ALL", TModalResult::All, "&All"},
    {"NOTOALL", TModalResult::NoToAll, "N&o to All"},
    {"YESTOALL", TModalResult::YesToAll, "Yes to &All"},
    {"HELP", TModalResult::None, "&Help"},
    {"", TModalResult::None, "Unknown"},
}};

// Position i equals TMsgIconKind value i; slot 0 is empty and the lookup never tries it.
constexpr std::array<const char*, 10> kIconNames = {
    "",     "APPLICATION", "ASTERISK", "ERROR",   "EXCLAMATION",
    "HAND", "INFORMATION", "QUESTION", "WARNING", "WINLOGO"};

// The button sets the platform's message box offers.
const std::vector<std::set<std::string>>& StandardButtonSets() {
  static const std::vector<std::set<std::string>> sets = {
      {"OK"},        {"OK", "CANCEL"},   {"ABORT", "RETRY", "IGNORE"}, {"YES", "NO", "CANCEL"},
      {"YES", "NO"}, {"RETRY", "CANCEL"}};
  return sets;
}

struct SystemCaptionStore {
  std::mutex mutex;
  TMsgSystemCaptions captions;
};

SystemCaptionStore& SystemStore() {
  static SystemCaptionStore store;
  return store;
}

}  // namespace

TMsgIconKind MsgIconKind(std::string_view icon_field) {
  std::string name = NormalisedButtonName(icon_field);
  for (size_t i = 1; i < kIconNames.size(); ++i)
    if (name == kIconNames[i]) return static_cast<TMsgIconKind>(i);
  // A name made only of digits, such as "32", becomes Number; an empty or unknown field falls
  // through to None.
  if (!name.empty() &&
      std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return TMsgIconKind::Number;
  return TMsgIconKind::None;
}

TMsgPicture MsgIconPicture(TMsgIconKind icon) {
  switch (icon) {
    case TMsgIconKind::Application:
      return TMsgPicture::Application;
    case TMsgIconKind::Asterisk:
    case TMsgIconKind::Information:
      return TMsgPicture::Information;
    case TMsgIconKind::Error:
    case TMsgIconKind::Hand:
      return TMsgPicture::Error;
    case TMsgIconKind::Exclamation:
    case TMsgIconKind::Warning:
      return TMsgPicture::Warning;
    case TMsgIconKind::Question:
      return TMsgPicture::Question;
    case TMsgIconKind::WinLogo:
      return TMsgPicture::SystemLogo;
    case TMsgIconKind::Number:
    case TMsgIconKind::None:
      break;
  }
  return TMsgPicture::None;
}

int MsgButtonKind(std::string_view name) {
  std::string upper = NormalisedButtonName(name);
  // Example: " yestoall " normalises to "YESTOALL" and returns 9; the loop stops before the
  // nameless row, so an empty name comes out as a custom button too.
  for (int i = 0; i < kMsgCustomButton; ++i)
    if (upper == kButtons[static_cast<size_t>(i)].name) return i;
  return kMsgCustomButton;
}

int MsgButtonResult(std::string_view name) { return MsgButtonKindResult(MsgButtonKind(name)); }

int MsgButtonKindResult(int kind) {
  return kind >= 0 && kind < kMsgButtonKinds ? kButtons[static_cast<size_t>(kind)].result
                                             : TModalResult::None;
}

std::string NormalisedButtonName(std::string_view name) { return AnsiUpperCase(Trim(name)); }

// Sets compare by content, so the order of names does not matter: YES, NO and CANCEL in any order
// match, while YES with CANCEL alone does not.
bool IsStandardButtonSet(const std::set<std::string>& names) {
  const auto& sets = StandardButtonSets();
  return std::find(sets.begin(), sets.end(), names) != sets.end();
}

const std::vector<std::string>& DefaultMsgButtonCaptions() {
  static const std::vector<std::string> captions = [] {
    std::vector<std::string> list;
    for (const ButtonInfo& button : kButtons) list.emplace_back(button.caption);
    return list;
  }();
  return captions;
}

TMsgSystemCaptions MsgSystemCaptions() {
  SystemCaptionStore& store = SystemStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.captions;
}

void MergeMsgSystemCaptions(const TMsgSystemCaptions& found) {
  SystemCaptionStore& store = SystemStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  TMsgSystemCaptions& known = store.captions;
  // Makes sure there is one slot per button kind before merging; found captions beyond
  // kMsgButtonKinds are dropped.
  known.Captions.resize(kMsgButtonKinds);
  for (size_t i = 0; i < found.Captions.size() && i < known.Captions.size(); ++i)
    if (known.Captions[i].empty()) known.Captions[i] = found.Captions[i];
  // Width and height grow on their own: a known 75x23 merged with a found 80x20 gives 80x23.
  known.ButtonWidth = std::max(known.ButtonWidth, found.ButtonWidth);
  known.ButtonHeight = std::max(known.ButtonHeight, found.ButtonHeight);
}

void ResetMsgSystemCaptions() {
  SystemCaptionStore& store = SystemStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.captions = TMsgSystemCaptions{};
}

}  // namespace vb
