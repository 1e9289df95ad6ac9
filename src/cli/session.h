// What a command needs of the program when no window is there: the project
// with its binder and commands, the message catalogue printing to the
// terminal, file names fixed by the command line instead of dialogs, and the
// article language's word lists.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/cli_presenter.h"
#include "config/language_options.h"
#include "config/msg_array.h"
#include "config/property_host_simple.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_form.h"

namespace vb::cli {

// File names come from the command line; a question for one that was not
// given is answered with "cancel".
class FixedDialogs : public TProjectDialogs {
 public:
  std::optional<std::string> open_name, save_name, export_name;
  std::optional<std::string> AskOpenFileName() override { return open_name; }
  std::optional<std::string> AskSaveFileName() override { return save_name; }
  std::optional<std::string> AskExportFileName() override { return export_name; }
};

class Session {
 public:
  Session();

  TProject& project() { return project_; }
  TProjectForm& form() { return *form_; }
  TProjectCommands& commands() { return *commands_; }
  TMsgArray& messages() { return messages_; }
  FixedDialogs& dialogs() { return dialogs_; }
  CliPresenter& presenter() { return presenter_; }

  // Loads a project file; throws with the file name and reason.
  void LoadProject(const std::string& file);
  // Saves the project to the file it was loaded from.
  void SaveProject();

  // Chooses the article language: a .lngopt file, or the caption of one of
  // the shipped languages (without regard to case); empty = the first one.
  // Throws when nothing matches, listing what there is.
  const TLanguageWordLists& UseLanguage(const std::string& name_or_file);
  const TLanguageWordLists& Language();

 private:
  TSimpleApplication app_;
  TProject project_;
  std::unique_ptr<TProjectForm> form_;
  CliPresenter presenter_;
  TMsgArray messages_;
  FixedDialogs dialogs_;
  std::unique_ptr<TProjectCommands> commands_;
  std::unique_ptr<TLanguageOptions> language_;
  std::shared_ptr<const TLanguageWordLists> lists_;
};

bool IsProjectFile(const std::string& path);

}  // namespace vb::cli
