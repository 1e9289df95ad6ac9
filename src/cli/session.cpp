#include "cli/session.h"

#include <filesystem>

#include "cli/io.h"
#include "text/cp1251.h"

namespace vb::cli {

Session::Session() {
  form_ = std::make_unique<TProjectForm>(project_, "frmMain", &app_);
  app_.SetMainForm(form_.get());
  LoadProgramMessages(messages_);
  messages_.SetPresenter(&presenter_);
  commands_ = std::make_unique<TProjectCommands>(*form_, messages_, dialogs_);
}

void Session::LoadProject(const std::string& file) {
  commands_->LoadProjectFile(file);
}

void Session::SaveProject() {
  dialogs_.save_name = project_.LastProject();
  commands_->SaveProject();
}

const TLanguageWordLists& Session::UseLanguage(const std::string& name_or_file) {
  language_ = std::make_unique<TLanguageOptions>("frmLanguage");
  namespace fs = std::filesystem;
  if (!name_or_file.empty() && (name_or_file.find('/') != std::string::npos ||
                                fs::path(name_or_file).extension() == ".lngopt")) {
    ReadFileBytes(name_or_file);  // a clear error for a missing or unreadable file
    if (!language_->LoadFile(name_or_file))
      throw CliError(name_or_file + ": not a language options file");
  } else {
    language_->BuildMenu(ProgramDataFolders(), "", nullptr);
    const auto& items = language_->Items();
    if (items.empty())
      throw CliError("no *.lngopt language file found next to the program or in " +
                     std::string(VELBROOK_DATA_INSTALL_DIR));
    std::optional<size_t> pick;
    if (name_or_file.empty()) pick = 0;
    for (size_t i = 0; i < items.size() && !pick; ++i)
      if (AnsiSameText(items[i].Caption, name_or_file)) pick = i;
    if (!pick) {
      std::string known;
      for (const auto& item : items) known += (known.empty() ? "" : ", ") + item.Caption;
      throw CliError("unknown language '" + name_or_file + "' (available: " + known + ")");
    }
    language_->LoadLanguage(*pick);
  }
  lists_ = language_->WordLists();
  return *lists_;
}

const TLanguageWordLists& Session::Language() {
  if (!lists_) UseLanguage("");
  return *lists_;
}

bool IsProjectFile(const std::string& path) {
  return std::filesystem::path(path).extension() == ".velproj";
}

}  // namespace vb::cli
