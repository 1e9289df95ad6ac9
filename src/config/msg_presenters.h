// Message presenters that need no window: one that prints to a console
// stream and one that answers from a script (for tests and for collecting
// texts). Both belong to the thread that shows the catalogue's messages.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/msg_array.h"

namespace vb {

// Writes each message to a stream (standard error by default) as
// "Caption: text", one line, and answers with the default button, the check
// box left as it was. The text is made printable by a conversion (by default
// line ends become "\n" and Windows-1251 becomes UTF-8); identifiers in
// Quiet are not printed (a command that prints their result itself).
class TConsoleMsgPresenter : public TMsgPresenter {
 public:
  using TConversion = std::function<std::string(std::string_view)>;

  TConsoleMsgPresenter();
  explicit TConsoleMsgPresenter(std::ostream& out);
  void SetConversion(TConversion conversion) { conversion_ = std::move(conversion); }
  TMsgAnswer Present(const TMsgDialog& dialog) override;

  std::set<std::string> Quiet;

 private:
  std::ostream& out_;
  TConversion conversion_;
};

// Answers from a script and records every dialog it was given. An answer
// kept for a message's identifier comes first; then the script in order; with
// both empty it answers with the default button and leaves the check box as
// it was.
class TScriptedMsgPresenter : public TMsgPresenter {
 public:
  // The next message with this identifier closes with this result.
  void AnswerFor(const std::string& identifier, int modal_result);
  // Presses the button of that name (reporting a click on "HELP" or a
  // custom button first).
  void PressButton(std::string name, bool check_box = false);
  // Closes with this result, as Esc or the close box would.
  void AnswerResult(int modal_result, bool check_box = false);
  // The next dialog fails to show.
  void Fail();

  TMsgAnswer Present(const TMsgDialog& dialog) override;
  TMsgSystemCaptions SystemCaptions() const override { return systemCaptions_; }
  void SetSystemCaptions(TMsgSystemCaptions captions) { systemCaptions_ = std::move(captions); }

  const std::vector<TMsgDialog>& Shown() const { return shown_; }
  bool WasShown(std::string_view identifier) const;
  size_t Pending() const { return script_.size(); }

 private:
  struct Step {
    enum class Kind { Press, Result, Fail } kind;
    std::string button;
    int result = 0;
    bool check_box = false;
  };
  std::vector<Step> script_;
  std::map<std::string, std::deque<int>> answersFor_;
  std::vector<TMsgDialog> shown_;
  TMsgSystemCaptions systemCaptions_;
};

}  // namespace vb
