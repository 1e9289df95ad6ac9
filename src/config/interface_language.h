// Which language file the interface is translated from and into which
// language: the file beside the executable (its path with ".lng"), else the
// installed one; the language from VELBROOK_UI_LANG, else the file's
// "Default", else the user's locale when the file has texts for it. Plain
// functions; any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vb {

// The executable's path with its extension replaced by ".lng" (appended
// when the file name has none).
std::string LanguageFileBeside(const std::string& executable);

// LanguageFileBeside(executable) when that file exists, else
// `installed_folder` + "/velbrook.lng" when that exists, else the first.
// An empty `installed_folder` means the installation's data folder.
std::string FindLanguageFile(const std::string& executable,
                             const std::string& installed_folder = {});

// Why the language file cannot be used although something of that name is
// there (a folder, a FIFO or device, a file that cannot be read): the path
// and the reason in one line. Empty when it is a readable regular file or
// absent (no language file is no problem). Never waits on a FIFO.
std::string LanguageFileProblem(const std::string& file);

// Reads an environment variable; nothing when it is unset.
using TEnvironment = std::function<std::optional<std::string>(const char* name)>;
TEnvironment ProcessEnvironment();

// The language code of the locale (the first set of LC_ALL, LC_MESSAGES,
// LANG), upper-cased: "ru_RU.UTF-8" gives "RU"; empty for "C", "POSIX" or
// no locale.
std::string LocaleLanguageCode(const TEnvironment& env);

// The interface language, empty for the designed English texts:
// VELBROOK_UI_LANG when set ("EN" means English), else "Default" of the
// file's [Languages] section, else the locale's language when the file has
// entries for it.
std::string ChooseInterfaceLanguage(const std::string& language_file, const TEnvironment& env);

}  // namespace vb
