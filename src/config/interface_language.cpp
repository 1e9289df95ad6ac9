/*
 * Picks the interface language file and the language to translate into. The file is looked up
 * beside the executable, then in the data folders. The language comes from an override variable,
 * then the file's default, then the locale. Environment reads go through a TEnvironment function,
 * so the choice depends only on that function and the file.
 */
#include "config/interface_language.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "config/atomic_file.h"
#include "config/language_options.h"
#include "config/translation_file.h"
#include "text/cp1251.h"
#include "text/files.h"
#include "text/strings.h"

#ifndef VELBROOK_DATA_INSTALL_DIR
#define VELBROOK_DATA_INSTALL_DIR "/usr/local/share/velbrook"
#endif

namespace vb {
namespace {

constexpr const char* kSourceLanguage = "EN";

// A language code as written by the user: trimmed and upper-cased; the
// source language means no translation.
std::string Normalise(const std::string& code) {
  std::string upper = AnsiUpperCase(Trim(code));
  // Examples: " ru " gives "RU", while "en" gives an empty string, meaning no translation.
  return upper == kSourceLanguage ? std::string() : upper;
}

}  // namespace

std::string LanguageFileBeside(const std::string& executable) {
  std::filesystem::path path(executable);
  // For example "/opt/app/bin/tool" gives "/opt/app/bin/tool.lng" and "tool.exe" gives "tool.lng".
  path.replace_extension(".lng");
  return path.string();
}

std::string FindLanguageFile(const std::string& executable, const std::string& installed_folder) {
  const std::string beside = LanguageFileBeside(executable);
  if (IsExistingFile(beside)) return beside;
  // The data folders of an installation: <prefix>/share/velbrook beside the
  // program's bin folder, then the folder the build was configured for.
  const std::string folder =
      installed_folder.empty() ? VELBROOK_DATA_INSTALL_DIR : installed_folder;
  const std::string exeFolder = std::filesystem::path(executable).parent_path().string();
  // Each folder DataFoldersFor returns is tried in order, and the first existing language file
  // there is used.
  for (const std::string& data : DataFoldersFor(exeFolder, folder)) {
    const std::string installed = (std::filesystem::path(data) / "velbrook.lng").string();
    if (IsExistingFile(installed)) return installed;
  }
  // When nothing is found, the absent path beside the executable is still returned, so callers
  // have one path to report.
  return beside;
}

std::string LanguageFileProblem(const std::string& file) {
  struct stat st {};
  // Only stat is called on non-regular entries and only regular files are read, so a FIFO is never
  // opened.
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return {};
  std::string reason;
  if (S_ISDIR(st.st_mode)) {
    reason = "it is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    reason = "it is not a regular file";
  } else {
    std::string bytes;
    if (ReadFileContents(file, bytes, &reason)) return {};
  }
  return "language file \"" + file + "\" cannot be used: " + reason;
}

TEnvironment ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::string LocaleLanguageCode(const TEnvironment& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = env(name);
    if (!value || value->empty()) continue;
    // The code ends at the first "_", "." or "@": "ru_RU.UTF-8" and "ru@euro" both give "ru". An
    // empty variable falls through to the next name.
    const std::string code = value->substr(0, value->find_first_of("_.@"));
    // "C" or "POSIX" ends the search at once, even if a later variable names a language.
    if (code == "C" || code == "POSIX") return {};
    return AnsiUpperCase(code);
  }
  return {};
}

std::string ChooseInterfaceLanguage(const std::string& language_file, const TEnvironment& env) {
  // A blank override is ignored; "EN" returns empty through Normalise.
  if (const auto forced = env("VELBROOK_UI_LANG"); forced && !Trim(*forced).empty())
    return Normalise(*forced);
  // The file's default is taken without checking that the file has entries for it, unlike the
  // locale below.
  if (std::string chosen = ReadDefaultLanguage(language_file); !chosen.empty())
    return Normalise(chosen);
  const std::string locale = Normalise(LocaleLanguageCode(env));
  if (!locale.empty() && LanguageFileHasEntriesFor(language_file, locale)) return locale;
  return {};
}

}  // namespace vb
