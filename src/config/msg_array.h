// TMsgArray, the message catalogue: every message, question and status text
// of the program, fetched or shown by identifier. Each entry is one string of
// eight "||"-terminated fields; the text, caption, do-not-ask and last-result
// fields are mirrored in lists of their own that stay in step with the
// entries both ways. Dialogs are drawn by a TMsgPresenter supplied by the
// host (windows, console, tests); the catalogue decides what to show and
// keeps the "Do not ask me again" answer.
//
// Threads: everything that shows a dialog or changes the catalogue (ShowMsg,
// ShowMsgFmt, the setters) belongs to the user-interface thread. The const
// text lookups (MsgText, MsgTextFmt, MsgIndex) may also be called from
// worker threads while no thread changes the catalogue; that is how long
// commands build their status and statistics texts.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/msg_buttons.h"
#include "text/format.h"

namespace vb {

class EMsgArrayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TMsgButton {
  std::string Name;     // as written, trimmed, without the "*"
  std::string Caption;  // what the button shows
  int Kind = kMsgCustomButton;
  int ModalResult = TModalResult::None;
};

// Everything a presenter needs to show one message.
struct TMsgDialog {
  int Index = -1;
  std::string Identifier;
  // True: the platform's standard message box (a standard button set, no
  // check box). False: the catalogue's own dialog.
  bool SystemBox = false;
  std::string Caption;
  std::string Text;  // line breaks decoded, arguments formatted
  TMsgIconKind Icon = TMsgIconKind::None;
  TMsgPicture Picture = TMsgPicture::None;
  std::vector<TMsgButton> Buttons;  // in the order written
  size_t DefaultButton = 0;         // position in Buttons
  bool CheckBoxVisible = false;
  bool CheckBoxChecked = false;
  std::string CheckBoxCaption;
  // The catalogue's own dialog reports each button it creates, and clicks
  // on "HELP" (which does not close it) and on custom buttons.
  std::function<void(size_t position)> ButtonCreated;
  std::function<void(size_t position)> ButtonClicked;
};

struct TMsgAnswer {
  int ModalResult = TModalResult::None;
  bool CheckBoxChecked = false;
};

class TMsgPresenter {
 public:
  virtual ~TMsgPresenter() = default;
  // Shows the dialog modally and returns the pressed button's result.
  virtual TMsgAnswer Present(const TMsgDialog& dialog) = 0;
  // The platform's own button captions, if the presenter knows them.
  virtual TMsgSystemCaptions SystemCaptions() const { return {}; }
};

// The fields of an entry: identifier, text, caption, buttons, do-not-ask
// state, icon, default button, last result.
constexpr int kMsgEntryFields = 8;

// The four lists that mirror fields of every entry.
enum class TMsgMirror { Text, Caption, DontShowAgain, LastResult };

class TMsgArray {
 public:
  TMsgArray();

  // Not owned; null shows nothing (every dialog then answers 0). Setting a
  // presenter takes in the system captions it knows.
  void SetPresenter(TMsgPresenter* presenter);
  TMsgPresenter* Presenter() const { return presenter_; }

  const std::vector<std::string>& MessagesArray() const { return entries_; }
  void SetMessagesArray(std::vector<std::string> entries);

  const std::vector<std::string>& Mirror(TMsgMirror which) const;
  // Rewrites every entry with the mirror's lines in their field (an entry
  // past the end of `lines` keeps its field).
  void SetMirror(TMsgMirror which, std::vector<std::string> lines);
  void SetMirrorLine(TMsgMirror which, size_t index, std::string line);

  const std::vector<std::string>& MessagesText() const { return Mirror(TMsgMirror::Text); }
  const std::vector<std::string>& MessagesCaption() const { return Mirror(TMsgMirror::Caption); }
  const std::vector<std::string>& DontShowAgainText() const {
    return Mirror(TMsgMirror::DontShowAgain);
  }
  const std::vector<std::string>& LastDialogsResult() const {
    return Mirror(TMsgMirror::LastResult);
  }
  void SetMessagesText(std::vector<std::string> lines) {
    SetMirror(TMsgMirror::Text, std::move(lines));
  }
  void SetMessagesCaption(std::vector<std::string> lines) {
    SetMirror(TMsgMirror::Caption, std::move(lines));
  }
  void SetDontShowAgainText(std::vector<std::string> lines) {
    SetMirror(TMsgMirror::DontShowAgain, std::move(lines));
  }
  void SetLastDialogsResult(std::vector<std::string> lines) {
    SetMirror(TMsgMirror::LastResult, std::move(lines));
  }

  const std::string& AgainCheckCaption() const { return againCheckCaption_; }
  void SetAgainCheckCaption(std::string caption) { againCheckCaption_ = std::move(caption); }
  const std::vector<std::string>& ButtonCaptions() const { return buttonCaptions_; }
  const std::string& InformationCaption() const { return informationCaption_; }
  void SetInformationCaption(std::string caption) { informationCaption_ = std::move(caption); }
  const std::string& WarningCaption() const { return warningCaption_; }
  void SetWarningCaption(std::string caption) { warningCaption_ = std::move(caption); }
  const std::string& ErrorCaption() const { return errorCaption_; }
  void SetErrorCaption(std::string caption) { errorCaption_ = std::move(caption); }
  const std::string& QuestionCaption() const { return questionCaption_; }
  void SetQuestionCaption(std::string caption) { questionCaption_ = std::move(caption); }

  // True: the known system captions replace the button captions; false:
  // the button captions return to their defaults.
  void SetUseSystemCaptions(bool value);

  // Shows the message and returns the pressed button's modal result, or 0.
  // A message the user chose not to be asked again returns the remembered
  // answer without showing anything, unless `show_anyway`. The text is
  // formatted when arguments are given (an empty list formats nothing).
  int ShowMsg(std::string_view id, bool show_anyway = false);
  int ShowMsgFmt(std::string_view id, const std::vector<TFormatArg>& args,
                 bool show_anyway = false);

  // The text with "%0D"/"%0A" decoded; unformatted or formatted.
  std::string MsgText(std::string_view id) const;
  std::string MsgTextFmt(std::string_view id, const std::vector<TFormatArg>& args) const;
  // Position of the entry (identifiers compare without regard to case), or -1.
  int MsgIndex(std::string_view id) const;

  // Field `n` (1 to 8) of an entry, trimmed; empty when the entry has fewer.
  static std::string EntryField(std::string_view entry, int n);
  // An entry of these fields, each ended by "||".
  static std::string JoinEntry(const std::array<std::string, kMsgEntryFields>& fields);

  // Events of the catalogue's own dialog.
  std::function<void(TMsgArray&, int index, const std::string& id)> OnShow;
  std::function<void(TMsgArray&, int index, const std::string& id)> OnClose;
  std::function<void(TMsgArray&, int index, const std::string& id)> OnHelp;
  std::function<void(TMsgArray&, int index, const TMsgButton& button, const std::string& id)>
      OnCustomButtonClick;
  std::function<void(TMsgArray&, const TMsgDialog& dialog, const TMsgButton& button,
                     const std::string& id)>
      OnButtonCreate;

 private:
  int Show(std::string_view id, const std::vector<TFormatArg>* args, bool show_anyway);
  // The dialog of entry `index` with its text, caption, icon and buttons;
  // the default button's name, and the starred button's position or -1.
  TMsgDialog BuildDialog(int index, const std::vector<TFormatArg>* args, std::string& default_name,
                         int& starred) const;
  // A standard button set without check box, with system captions in use.
  bool FitsSystemBox(const TMsgDialog& dialog, const std::string& state) const;
  int ShowSystemBox(TMsgDialog dialog, int starred);
  // The catalogue's own dialog; remembers the answer and the check box.
  int ShowOwnDialog(TMsgDialog& dialog, const std::string& state);
  void RememberAnswer(const TMsgDialog& dialog, const std::vector<TMsgButton>& buttons,
                      const TMsgAnswer& answer);
  std::string IconTitle(TMsgIconKind icon) const;
  std::string ButtonCaption(int kind) const;
  void EntriesChanged();
  void RewriteEntries(TMsgMirror which, const std::vector<std::string>& lines);
  std::vector<std::string>& MirrorList(TMsgMirror which);

  TMsgPresenter* presenter_ = nullptr;
  std::string againCheckCaption_;
  std::vector<std::string> entries_;
  std::vector<std::string> texts_, captions_, dontShowAgain_, lastResults_;
  std::vector<std::string> buttonCaptions_;
  std::string informationCaption_, warningCaption_, errorCaption_, questionCaption_;
  std::string applicationTitle_;
  bool useSystemCaptions_ = false;
  bool updating_ = false;  // keeps entries and mirrors from re-triggering each other
  std::unordered_map<std::string, int> index_;
};

}  // namespace vb
