/*
 * Implements the two windowless presenters. The console one prints one line unless the identifier
 * is in Quiet, then answers as if the default button were pressed. The scripted one records a copy
 * of each dialog and reports every button as created. It takes its answer from the per-identifier
 * results first, then from the front of the script, then from the default button.
 */
#include "config/msg_presenters.h"

#include <iostream>
#include <stdexcept>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

TConsoleMsgPresenter::TConsoleMsgPresenter() : out_(std::cerr) {}

TConsoleMsgPresenter::TConsoleMsgPresenter(std::ostream& out) : out_(out) {}

TMsgAnswer TConsoleMsgPresenter::Present(const TMsgDialog& dialog) {
  if (!Quiet.count(dialog.Identifier)) {
    const std::string line =
        dialog.Caption.empty() ? dialog.Text : dialog.Caption + ": " + dialog.Text;
    // A set conversion replaces the default one entirely. By default "\r\n" is replaced before a
    // lone "\r", so a Windows line end yields one "\n", not two.
    if (conversion_)
      out_ << conversion_(line);
    else
      out_ << Cp1251ToUtf8(ReplaceAllExact(ReplaceAllExact(line, "\r\n", "\n"), "\r", "\n"));
    out_ << '\n';
    out_.flush();
  }
  TMsgAnswer answer;
  answer.CheckBoxChecked = dialog.CheckBoxChecked;
  // A DefaultButton outside Buttons, as with no buttons at all, leaves the result at
  // TModalResult::None.
  if (dialog.DefaultButton < dialog.Buttons.size())
    answer.ModalResult = dialog.Buttons[dialog.DefaultButton].ModalResult;
  return answer;
}

void TScriptedMsgPresenter::PressButton(std::string name, bool check_box) {
  script_.push_back({Step::Kind::Press, std::move(name), 0, check_box});
}

void TScriptedMsgPresenter::AnswerResult(int modal_result, bool check_box) {
  script_.push_back({Step::Kind::Result, {}, modal_result, check_box});
}

void TScriptedMsgPresenter::AnswerFor(const std::string& identifier, int modal_result) {
  answersFor_[identifier].push_back(modal_result);
}

bool TScriptedMsgPresenter::WasShown(std::string_view identifier) const {
  for (const TMsgDialog& dialog : shown_)
    if (dialog.Identifier == identifier) return true;
  return false;
}

void TScriptedMsgPresenter::Fail() { script_.push_back({Step::Kind::Fail, {}, 0, false}); }

TMsgAnswer TScriptedMsgPresenter::Present(const TMsgDialog& dialog) {
  // The recorded copy has its callbacks cleared, so Shown() never calls back into a finished
  // dialog.
  shown_.push_back(dialog);
  // The record outlives the call its callbacks belong to.
  shown_.back().ButtonCreated = nullptr;
  shown_.back().ButtonClicked = nullptr;
  if (dialog.ButtonCreated)
    for (size_t i = 0; i < dialog.Buttons.size(); ++i) dialog.ButtonCreated(i);
  TMsgAnswer answer;
  answer.CheckBoxChecked = dialog.CheckBoxChecked;
  // A kept answer neither uses up a script step nor changes the check box.
  if (auto kept = answersFor_.find(dialog.Identifier);
      kept != answersFor_.end() && !kept->second.empty()) {
    answer.ModalResult = kept->second.front();
    kept->second.pop_front();
    return answer;
  }
  if (script_.empty()) {
    if (dialog.DefaultButton < dialog.Buttons.size())
      answer.ModalResult = dialog.Buttons[dialog.DefaultButton].ModalResult;
    return answer;
  }
  Step step = script_.front();
  script_.erase(script_.begin());
  // Every scripted step, even a plain result, overrides the dialog's check box state.
  answer.CheckBoxChecked = step.check_box;
  switch (step.kind) {
    case Step::Kind::Fail:
      throw std::runtime_error("message dialog could not be shown");
    case Step::Kind::Result:
      answer.ModalResult = step.result;
      break;
    case Step::Kind::Press:
      for (size_t i = 0; i < dialog.Buttons.size(); ++i) {
        const TMsgButton& button = dialog.Buttons[i];
        if (NormalisedButtonName(button.Name) != NormalisedButtonName(step.button)) continue;
        // Only HELP and custom buttons are reported as clicked, as the catalogue's own dialog
        // reports them.
        if (dialog.ButtonClicked &&
            (button.Kind == kMsgHelpButton || button.Kind == kMsgCustomButton))
          dialog.ButtonClicked(i);
        answer.ModalResult = button.ModalResult;
        return answer;
      }
      // A name that is not on the dialog throws, as a Fail step does, so a test's script must
      // match the buttons actually built.
      throw std::runtime_error("message dialog has no button \"" + step.button + "\"");
  }
  return answer;
}

}  // namespace vb
