/*
 * Holds the message catalogue as entry strings of "||"-ended fields and shows a message as a
 * dialog. SetMessagesArray feeds EntriesChanged, which refills four per-entry mirrors (text,
 * caption, don't-show-again state, last result) and the upper-cased identifier index; SetMirror
 * and SetMirrorLine go the other way through RewriteEntries, and updating_ stops either direction
 * from re-entering the other. Show finds the entry, BuildDialog turns its fields into a
 * TMsgDialog, then the remembered answer, the platform box or the own dialog is used; only the own
 * dialog writes the answer back into fields 5 and 8.
 */
#include "config/msg_array.h"

#include <algorithm>
#include <array>
#include <set>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {
namespace {

// Ends every field, the last included, so a joined entry holds one terminator per field.
constexpr std::string_view kFieldEnd = "||";
constexpr int kFieldCount = kMsgEntryFields;

// "N" and "Y" stand; anything else is "D".
std::string NormalisedState(std::string_view field) {
  std::string trimmed = Trim(field);
  if (!trimmed.empty()) {
    char first = AnsiUpperChar(trimmed[0]);
    if (first == 'N') return "N";
    if (first == 'Y') return "Y";
  }
  return "D";
}

// Applied only when a text is read for display; the stored entry keeps the codes.
std::string DecodeLineBreaks(std::string_view text) {
  return ReplaceAllExact(ReplaceAllExact(text, "%0D", "\r"), "%0A", "\n");
}

// Field numbers of the mirrored lists, the same ones EntriesChanged reads: 2 text, 3 caption, 5
// state, 8 last result.
int FieldOf(TMsgMirror which) {
  switch (which) {
    case TMsgMirror::Text:
      return 2;
    case TMsgMirror::Caption:
      return 3;
    case TMsgMirror::DontShowAgain:
      return 5;
    case TMsgMirror::LastResult:
      return 8;
  }
  return 2;
}

}  // namespace

TMsgArray::TMsgArray()
    : againCheckCaption_("Do not ask me again"),
      buttonCaptions_(DefaultMsgButtonCaptions()),
      informationCaption_("Information"),
      warningCaption_("Warning"),
      errorCaption_("Error"),
      questionCaption_("Question"),
      applicationTitle_("Velbrook") {}

void TMsgArray::SetPresenter(TMsgPresenter* presenter) {
  presenter_ = presenter;
  if (!presenter_) return;
  // The presenter's captions are merged first; when system captions are already on they are
  // applied again so the merged ones take effect. A null presenter leaves all captions as they
  // are.
  MergeMsgSystemCaptions(presenter_->SystemCaptions());
  if (useSystemCaptions_) SetUseSystemCaptions(true);
}

std::string TMsgArray::JoinEntry(const std::array<std::string, kMsgEntryFields>& fields) {
  // Example: {"Q", "Hi", ...} gives "Q||Hi||...||", each field followed by the terminator.
  std::string entry;
  for (const std::string& field : fields) {
    entry += field;
    entry += kFieldEnd;
  }
  return entry;
}

std::string TMsgArray::EntryField(std::string_view entry, int n) {
  // n counts from 1. On "Q||Hello||": n = 2 gives "Hello", n = 3 starts at the end and gives
  // empty, n = 4 runs out of terminators and gives empty; n below 2 gives the first field. A field
  // with no terminator runs to the end of the entry.
  size_t start = 0;
  for (int k = 1; k < n; ++k) {
    size_t end = entry.find(kFieldEnd, start);
    if (end == std::string_view::npos) return std::string();
    start = end + kFieldEnd.size();
  }
  size_t end = entry.find(kFieldEnd, start);
  if (end == std::string_view::npos) end = entry.size();
  return Trim(entry.substr(start, end - start));
}

void TMsgArray::SetMessagesArray(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  EntriesChanged();
}

void TMsgArray::EntriesChanged() {
  // Refills every mirror and the index from entries_, so each mirror has one line per entry; the
  // state mirror holds normalised values even where the stored field does not.
  if (updating_) return;
  updating_ = true;
  texts_.clear();
  captions_.clear();
  dontShowAgain_.clear();
  lastResults_.clear();
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const std::string& entry = entries_[i];
    texts_.push_back(EntryField(entry, 2));
    captions_.push_back(EntryField(entry, 3));
    dontShowAgain_.push_back(NormalisedState(EntryField(entry, 5)));
    lastResults_.push_back(EntryField(entry, 8));
    // The first of several entries with one identifier is the one found.
    index_.emplace(AnsiUpperCase(EntryField(entry, 1)), static_cast<int>(i));
  }
  updating_ = false;
}

std::vector<std::string>& TMsgArray::MirrorList(TMsgMirror which) {
  switch (which) {
    case TMsgMirror::Text:
      return texts_;
    case TMsgMirror::Caption:
      return captions_;
    case TMsgMirror::DontShowAgain:
      return dontShowAgain_;
    case TMsgMirror::LastResult:
      return lastResults_;
  }
  return texts_;
}

const std::vector<std::string>& TMsgArray::Mirror(TMsgMirror which) const {
  // Shares MirrorList's switch; the result refers into the object, so it follows later edits.
  return const_cast<TMsgArray*>(this)->MirrorList(which);
}

void TMsgArray::SetMirror(TMsgMirror which, std::vector<std::string> lines) {
  // State lines are normalised before they are stored, e.g. "yes" becomes "Y".
  if (which == TMsgMirror::DontShowAgain)
    for (std::string& line : lines) line = NormalisedState(line);
  MirrorList(which) = std::move(lines);
  // The rewrite then brings the mirror back to one line per entry: lines past the last entry are
  // dropped.
  RewriteEntries(which, MirrorList(which));
}

void TMsgArray::SetMirrorLine(TMsgMirror which, size_t index, std::string line) {
  // Works on a copy of the whole mirror, padded with empty lines when index is past its end; an
  // index at or beyond the entry count is dropped by the rewrite.
  std::vector<std::string> lines = Mirror(which);
  if (index >= lines.size()) lines.resize(index + 1);
  lines[index] = std::move(line);
  SetMirror(which, std::move(lines));
}

void TMsgArray::RewriteEntries(TMsgMirror which, const std::vector<std::string>& lines) {
  if (updating_) return;
  updating_ = true;
  const int changed = FieldOf(which);
  // Every entry is split into all its fields and joined again, so each rewrite also trims all
  // fields and normalises the state field (array index 4, field 5) of every entry. Entries past
  // the given lines keep their field as it was.
  for (size_t i = 0; i < entries_.size(); ++i) {
    std::array<std::string, kFieldCount> fields;
    for (int n = 1; n <= kFieldCount; ++n)
      fields[static_cast<size_t>(n - 1)] = EntryField(entries_[i], n);
    if (i < lines.size()) fields[static_cast<size_t>(changed - 1)] = Trim(lines[i]);
    fields[4] = NormalisedState(fields[4]);
    entries_[i] = JoinEntry(fields);
  }
  // The mirror keeps one line per entry, whatever it was given.
  std::vector<std::string>& mirror = MirrorList(which);
  mirror.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) mirror[i] = EntryField(entries_[i], changed);
  updating_ = false;
}

void TMsgArray::SetUseSystemCaptions(bool value) {
  // Off restores the default captions; on overlays only the non-empty system captions, growing the
  // list when the system knows more kinds.
  useSystemCaptions_ = value;
  if (!value) {
    buttonCaptions_ = DefaultMsgButtonCaptions();
    return;
  }
  TMsgSystemCaptions system = MsgSystemCaptions();
  for (size_t i = 0; i < system.Captions.size(); ++i) {
    if (system.Captions[i].empty()) continue;
    if (i >= buttonCaptions_.size()) buttonCaptions_.resize(i + 1);
    buttonCaptions_[i] = system.Captions[i];
  }
}

int TMsgArray::MsgIndex(std::string_view id) const {
  // Identifiers match without regard to case; -1 when none does.
  auto it = index_.find(AnsiUpperCase(id));
  return it == index_.end() ? -1 : it->second;
}

std::string TMsgArray::MsgText(std::string_view id) const {
  int index = MsgIndex(id);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size())
    throw EMsgArrayError(FormatText("Invalid message ID [%s]", {std::string(id)}));
  return DecodeLineBreaks(EntryField(entries_[static_cast<size_t>(index)], 2));
}

std::string TMsgArray::MsgTextFmt(std::string_view id, const std::vector<TFormatArg>& args) const {
  int index = MsgIndex(id);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size())
    throw EMsgArrayError(FormatText("Invalid message index [%d]", {int64_t{index}}));
  return FormatText(DecodeLineBreaks(EntryField(entries_[static_cast<size_t>(index)], 2)), args);
}

int TMsgArray::ShowMsg(std::string_view id, bool show_anyway) {
  return Show(id, nullptr, show_anyway);
}

int TMsgArray::ShowMsgFmt(std::string_view id, const std::vector<TFormatArg>& args,
                          bool show_anyway) {
  return Show(id, &args, show_anyway);
}

// Used when an entry has no caption of its own; WinLogo, Number and None give an empty caption.
std::string TMsgArray::IconTitle(TMsgIconKind icon) const {
  switch (icon) {
    case TMsgIconKind::Application:
      return applicationTitle_;
    case TMsgIconKind::Asterisk:
    case TMsgIconKind::Information:
      return informationCaption_;
    case TMsgIconKind::Error:
    case TMsgIconKind::Hand:
      return errorCaption_;
    case TMsgIconKind::Exclamation:
    case TMsgIconKind::Warning:
      return warningCaption_;
    case TMsgIconKind::Question:
      return questionCaption_;
    case TMsgIconKind::WinLogo:
    case TMsgIconKind::Number:
    case TMsgIconKind::None:
      break;
  }
  return std::string();
}

std::string TMsgArray::ButtonCaption(int kind) const {
  // kind indexes the caption list; a kind past its end, or a negative one (which converts to a
  // huge size), gives "OK".
  size_t at = static_cast<size_t>(kind);
  return at < buttonCaptions_.size() ? buttonCaptions_[at] : std::string("OK");
}

TMsgDialog TMsgArray::BuildDialog(int index, const std::vector<TFormatArg>* args,
                                  std::string& default_name, int& starred) const {
  const std::string& entry = entries_[static_cast<size_t>(index)];
  TMsgDialog dialog;
  dialog.Index = index;
  dialog.Identifier = EntryField(entry, 1);
  dialog.Text = DecodeLineBreaks(EntryField(entry, 2));
  // Arguments are applied only when some are given, so otherwise a text containing '%' is shown as
  // stored.
  if (args && !args->empty()) dialog.Text = FormatText(dialog.Text, *args);
  dialog.Icon = MsgIconKind(EntryField(entry, 6));
  dialog.Picture = MsgIconPicture(dialog.Icon);
  dialog.Caption = EntryField(entry, 3);
  if (dialog.Caption.empty()) dialog.Caption = IconTitle(dialog.Icon);

  // Field 4 lists button names joined by '+', "OK" when empty; a leading '*' marks the default,
  // and with several stars the last counts. Example: "Yes+*No" gives Yes and No, with No as
  // default.
  std::string buttons_field = EntryField(entry, 4);
  if (buttons_field.empty()) buttons_field = "OK";
  starred = -1;
  for (const std::string& piece : SplitByString(buttons_field, "+")) {
    TMsgButton button;
    button.Name = Trim(piece);
    if (!button.Name.empty() && button.Name[0] == '*') {
      button.Name.erase(0, 1);
      starred = static_cast<int>(dialog.Buttons.size());
    }
    button.Kind = MsgButtonKind(button.Name);
    button.ModalResult = MsgButtonKindResult(button.Kind);
    // Custom buttons show their own name; known kinds take the text of the caption list.
    button.Caption = button.Kind == kMsgCustomButton ? button.Name : ButtonCaption(button.Kind);
    dialog.Buttons.push_back(std::move(button));
  }

  // The default: the starred button, else the one the entry names, else the
  // first.
  if (starred >= 0) {
    dialog.DefaultButton = static_cast<size_t>(starred);
    default_name = dialog.Buttons[dialog.DefaultButton].Name;
  } else if (std::string named = EntryField(entry, 7); !named.empty()) {
    default_name = named;
    for (size_t i = 0; i < dialog.Buttons.size(); ++i)
      if (NormalisedButtonName(dialog.Buttons[i].Name) == NormalisedButtonName(named)) {
        dialog.DefaultButton = i;
        break;
      }
  } else {
    default_name = dialog.Buttons.front().Name;
  }
  return dialog;
}

bool TMsgArray::FitsSystemBox(const TMsgDialog& dialog, const std::string& state) const {
  std::set<std::string> names;
  for (const TMsgButton& button : dialog.Buttons) names.insert(NormalisedButtonName(button.Name));
  // The platform box is used only for a standard button set, with system captions on, state "D"
  // (no check box needed) and an icon other than Application or WinLogo.
  return IsStandardButtonSet(names) && useSystemCaptions_ && state == "D" &&
         dialog.Icon != TMsgIconKind::Application && dialog.Icon != TMsgIconKind::WinLogo;
}

int TMsgArray::ShowSystemBox(TMsgDialog dialog, int starred) {
  // The platform box shows each button of its set once, and has no check
  // box; the starred button is its default, else the first.
  dialog.SystemBox = true;
  std::vector<TMsgButton> unique;
  size_t default_button = 0;
  // Keeps the first button of each kind; the starred position maps to the kept button of its kind.
  // For OK, Cancel, *OK the default is 0; for Yes, *No, found is the end, whose offset 1 is where
  // No is pushed next.
  for (size_t i = 0; i < dialog.Buttons.size(); ++i) {
    auto same = [&](const TMsgButton& b) { return b.Kind == dialog.Buttons[i].Kind; };
    auto found = std::find_if(unique.begin(), unique.end(), same);
    if (static_cast<int>(i) == starred)
      default_button = static_cast<size_t>(found - unique.begin());
    if (found == unique.end()) unique.push_back(dialog.Buttons[i]);
  }
  dialog.Buttons = std::move(unique);
  dialog.DefaultButton = default_button;
  // Nothing is remembered from the platform box; a missing presenter, a result outside Ok..No or
  // an exception gives None.
  if (!presenter_) return TModalResult::None;
  try {
    int result = presenter_->Present(dialog).ModalResult;
    return result >= TModalResult::Ok && result <= TModalResult::No ? result : TModalResult::None;
  } catch (...) {
    return TModalResult::None;
  }
}

int TMsgArray::ShowOwnDialog(TMsgDialog& dialog, const std::string& state) {
  const int index = dialog.Index;
  const std::string identifier = dialog.Identifier;
  // The check box appears unless the state is "D", and starts checked only for "Y", which reaches
  // here only when show_anyway is set.
  dialog.CheckBoxVisible = state != "D";
  dialog.CheckBoxChecked = state == "Y";
  dialog.CheckBoxCaption = againCheckCaption_;
  const std::vector<TMsgButton> buttons = dialog.Buttons;
  // Both callbacks capture locals by reference, so they hold only while Present runs; they index
  // the copy of the buttons taken before presenting. A click on a help or custom button goes to
  // its handler; other kinds do nothing here.
  dialog.ButtonCreated = [&](size_t position) {
    if (OnButtonCreate && position < buttons.size())
      OnButtonCreate(*this, dialog, buttons[position], identifier);
  };
  dialog.ButtonClicked = [&](size_t position) {
    if (position >= buttons.size()) return;
    if (buttons[position].Kind == kMsgHelpButton) {
      if (OnHelp) OnHelp(*this, index, identifier);
    } else if (buttons[position].Kind == kMsgCustomButton) {
      if (OnCustomButtonClick) OnCustomButtonClick(*this, index, buttons[position], identifier);
    }
  };

  TMsgAnswer answer;
  // An exception from OnShow, the presenter or OnClose gives None and skips RememberAnswer, so the
  // stored state and last result stay unchanged.
  try {
    if (!presenter_) return TModalResult::None;
    if (OnShow) OnShow(*this, index, identifier);
    answer = presenter_->Present(dialog);
    if (OnClose) OnClose(*this, index, identifier);
  } catch (...) {
    return TModalResult::None;
  }
  RememberAnswer(dialog, buttons, answer);
  return answer.ModalResult;
}

void TMsgArray::RememberAnswer(const TMsgDialog& dialog, const std::vector<TMsgButton>& buttons,
                               const TMsgAnswer& answer) {
  const auto index = static_cast<size_t>(dialog.Index);
  // The state is stored only when the check box was shown, so a "D" entry stays "D".
  if (dialog.CheckBoxVisible)
    SetMirrorLine(TMsgMirror::DontShowAgain, index, answer.CheckBoxChecked ? "Y" : "N");
  std::string chosen;
  // The last result is the name of the first button with the answer's modal result, or empty; each
  // SetMirrorLine call rewrites all entries.
  for (const TMsgButton& button : buttons)
    if (button.ModalResult == answer.ModalResult) {
      chosen = button.Name;
      break;
    }
  SetMirrorLine(TMsgMirror::LastResult, index, chosen);
}

int TMsgArray::Show(std::string_view id, const std::vector<TFormatArg>* args, bool show_anyway) {
  const int index = MsgIndex(id);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size())
    throw EMsgArrayError(FormatText("Invalid message index [%d]", {int64_t{index}}));
  std::string default_name;
  int starred = -1;
  TMsgDialog dialog = BuildDialog(index, args, default_name, starred);

  const std::string entry = entries_[static_cast<size_t>(index)];
  const std::string state = NormalisedState(EntryField(entry, 5));
  // No dialog: the remembered button name, else the default name, gives the result directly.
  if (state == "Y" && !show_anyway) {
    // Not to be asked again: the answer given last time, else the default.
    std::string last = EntryField(entry, 8);
    return MsgButtonResult(last.empty() ? default_name : last);
  }
  if (FitsSystemBox(dialog, state)) return ShowSystemBox(std::move(dialog), starred);
  return ShowOwnDialog(dialog, state);
}

}  // namespace vb
