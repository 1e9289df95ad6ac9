// The command line's use of the application context: file names fixed by
// the command line instead of dialogs, messages printed to standard error
// as the terminal shows them (questions take their default answer), and
// the article language chosen by an option. Nothing here writes the
// application settings.
#pragma once

#include <optional>
#include <string>

#include "app/app_context.h"
#include "config/msg_array.h"
#include "config/msg_presenters.h"

namespace vb::cli {

// File names come from the command line; a question for one that was not
// given is answered with "cancel".
class TFixedDialogs : public TProjectDialogs {
 public:
  std::optional<std::string> OpenName, SaveName, ExportName;
  std::optional<std::string> AskOpenFileName() override { return OpenName; }
  std::optional<std::string> AskSaveFileName() override { return SaveName; }
  std::optional<std::string> AskExportFileName() override { return ExportName; }
};

class TSession {
 public:
  TSession();

  TAppContext& App() { return app_; }
  TProject& Project() { return app_.Project(); }
  TProjectForm& Form() { return app_.Form(); }
  TMsgArray& Messages() { return app_.Messages(); }
  TFixedDialogs& Dialogs() { return dialogs_; }
  TConsoleMsgPresenter& Presenter() { return presenter_; }

  // Reads the application settings (never writes them). A settings file
  // that is there but cannot be read is named once on standard error with
  // the reason, and what it held keeps its defaults.
  void LoadSettings();
  // Loads a project file; throws with the file name and reason.
  void LoadProject(const std::string& file);
  // Saves the project to the file it was loaded from.
  void SaveProject();

  // Chooses the article language: a .lngopt file, or the caption of one of
  // the shipped languages (without regard to case); empty = the stored
  // language, else the first one. Throws when nothing matches, listing what
  // there is.
  const TLanguageWordLists& UseLanguage(const std::string& name_or_file);
  const TLanguageWordLists& Language();

 private:
  TConsoleMsgPresenter presenter_;
  TFixedDialogs dialogs_;
  TAppContext app_;
  std::shared_ptr<const TLanguageWordLists> lists_;
};

}  // namespace vb::cli
