/*
 * Wires a console presenter and fixed-name dialogs into one application context, then drives that
 * context for the command line. Settings are read with a warning on failure, projects are loaded
 * and saved through the context's commands, and the article language comes from a file or a
 * caption. The chosen word lists are cached in lists_, and Language() fills that cache on first
 * use with the empty, default choice.
 */
#include "cli/session.h"

#include <cstdio>
#include <filesystem>

#include "cli/io.h"

namespace vb::cli {

TSession::TSession() {
  presenter_.SetConversion(ForTerminal);
  app_.SetPresenter(&presenter_);
  app_.SetDialogs(&dialogs_);
}

void TSession::LoadSettings() {
  app_.LoadSettings();
  if (!app_.SettingsProblem().empty())
    std::fprintf(stderr, "velbrook-cli: warning: %s\n",
                 ForTerminal(app_.SettingsProblem()).c_str());
}

void TSession::LoadProject(const std::string& file) { app_.Commands().LoadProjectFile(file); }

void TSession::SaveProject() {
  // The save command asks the dialogs for a name; setting SaveName to the last project makes it
  // write over that file instead of being cancelled.
  dialogs_.SaveName = Project().LastProject();
  app_.Commands().SaveProject();
}

const TLanguageWordLists& TSession::UseLanguage(const std::string& name_or_file) {
  namespace fs = std::filesystem;
  // A slash or the .lngopt extension marks a file; anything else, including an empty name, is
  // looked up as a caption.
  if (!name_or_file.empty() && (name_or_file.find('/') != std::string::npos ||
                                fs::path(name_or_file).extension() == ".lngopt")) {
    ReadFileBytes(name_or_file);  // a clear error for a missing or unreadable file
    if (!app_.LoadLanguageFile(name_or_file))
      throw ECliError(
          name_or_file +
          ": not a language options file (it has no [LanguageSpecific.Common] section)");
  } else if (!app_.ChooseLanguageByCaption(name_or_file)) {
    const std::vector<std::string> captions = app_.LanguageCaptions();
    if (captions.empty()) {
      std::string folders;
      for (const auto& folder : app_.DataFolders())
        folders += (folders.empty() ? "" : ", ") + folder;
      throw ECliError("no *.lngopt language file found in " + folders);
    }
    std::string known;
    for (const auto& caption : captions) known += (known.empty() ? "" : ", ") + caption;
    throw ECliError("unknown language '" + name_or_file + "' (available: " + known + ")");
  }
  lists_ = app_.WordLists();
  return *lists_;
}

const TLanguageWordLists& TSession::Language() {
  if (!lists_) UseLanguage("");
  return *lists_;
}

}  // namespace vb::cli
