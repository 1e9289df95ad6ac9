/*
 * Prints each catalogue dialog whose identifier is not in `quiet` to standard error, with
 * "Caption: " in front when there is a caption, and answers with the default button's result.
 */
#include "cli/cli_presenter.h"

#include <cstdio>

#include "cli/io.h"

namespace vb::cli {

TMsgAnswer CliPresenter::Present(const TMsgDialog& dialog) {
  if (!quiet.count(dialog.Identifier)) {
    std::string line = dialog.Caption.empty() ? dialog.Text : dialog.Caption + ": " + dialog.Text;
    std::fprintf(stderr, "%s\n", ForTerminal(line).c_str());
  }
  TMsgAnswer answer;
  // When the default button index is out of range, the answer keeps its default-constructed
  // result.
  if (dialog.DefaultButton < dialog.Buttons.size())
    answer.ModalResult = dialog.Buttons[dialog.DefaultButton].ModalResult;
  return answer;
}

}  // namespace vb::cli
