#include "cli/session.h"

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

#include "cli/io.h"
#include "config/registry_store.h"

namespace vb::cli {

Session::Session() {
  app_.SetPresenter(&presenter_);
  app_.SetDialogs(&dialogs_);
}

void Session::LoadSettings() {
  if (app_.LoadSettings()) return;
  // Not loaded: either nothing is stored yet (quietly the defaults), or the
  // file is there and unusable, which the user should hear about.
  const TRegistryLocations locations = TRegistryLocations::FromEnvironment();
  struct stat st {};
  if (::lstat(locations.userFile.c_str(), &st) != 0) return;
  TRegistry registry(locations);
  if (!registry.SelectRoot(kHKeyCurrentUser) || registry.OpenKey("\\", false) ||
      registry.LastError() == "key does not exist")
    return;
  std::fprintf(stderr,
               "velbrook-cli: warning: settings file %s cannot be used (%s); defaults apply\n",
               locations.userFile.c_str(), ForTerminal(registry.LastError()).c_str());
}

void Session::LoadProject(const std::string& file) { app_.Commands().LoadProjectFile(file); }

void Session::SaveProject() {
  dialogs_.save_name = project().LastProject();
  app_.Commands().SaveProject();
}

const TLanguageWordLists& Session::UseLanguage(const std::string& name_or_file) {
  namespace fs = std::filesystem;
  if (!name_or_file.empty() && (name_or_file.find('/') != std::string::npos ||
                                fs::path(name_or_file).extension() == ".lngopt")) {
    ReadFileBytes(name_or_file);  // a clear error for a missing or unreadable file
    if (!app_.LoadLanguageFile(name_or_file))
      throw CliError(name_or_file +
                     ": not a language options file (it has no [LanguageSpecific.Common] section)");
  } else if (!app_.ChooseLanguageByCaption(name_or_file)) {
    const std::vector<std::string> captions = app_.LanguageCaptions();
    if (captions.empty()) {
      std::string folders;
      for (const auto& folder : app_.DataFolders())
        folders += (folders.empty() ? "" : ", ") + folder;
      throw CliError("no *.lngopt language file found in " + folders);
    }
    std::string known;
    for (const auto& caption : captions) known += (known.empty() ? "" : ", ") + caption;
    throw CliError("unknown language '" + name_or_file + "' (available: " + known + ")");
  }
  lists_ = app_.WordLists();
  return *lists_;
}

const TLanguageWordLists& Session::Language() {
  if (!lists_) UseLanguage("");
  return *lists_;
}

}  // namespace vb::cli
