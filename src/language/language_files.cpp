/*
 * Maps an article language name or a dictionary code to an ordered list of candidate codes. It
 * also builds ordered search folders from an environment variable, the user's local share folder
 * and fixed system folders. It then probes the file system for the first code and folder pair
 * whose two files both exist. Spelling dictionaries are a ".aff" and ".dic" pair named after the
 * code, and thesauri are ".idx" and ".dat" pairs named "th_<code>_v2" or "th_<code>". Callers get
 * a folder list from SpellingFolders or ThesaurusFolders and pass it to the matching Find
 * function; the Missing texts word the message when a search finds nothing.
 */
#include "language/language_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string HomeShare(const char* sub) {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives an empty string, which the folder builders treat as no home
  // folder and skip.
  if (!home || !*home) return {};
  return std::string(home) + "/.local/share/" + sub;
}

void AddPathList(std::vector<std::string>& folders, const char* variable) {
  const char* value = std::getenv(variable);
  if (!value) return;
  // Empty pieces, as from "a::b" or a trailing colon, are dropped so no search looks in a relative
  // empty path.
  for (const std::string& folder : SplitByString(value, ":"))
    if (!folder.empty()) folders.push_back(folder);
}

// A code is two or three small letters, optionally "_" and two capitals.
bool LooksLikeCode(std::string_view name) {
  // Counts the leading lower-case ASCII letters. For "en_GB" at becomes 2, and then '_' followed
  // by exactly two capitals passes. "eng" passes on its own, "english" fails with 7 letters, and
  // "en_gb" fails the capitals test.
  size_t at = 0;
  while (at < name.size() && name[at] >= 'a' && name[at] <= 'z') ++at;
  if (at < 2 || at > 3) return false;
  if (at == name.size()) return true;
  if (name[at] != '_' || name.size() != at + 3) return false;
  return name[at + 1] >= 'A' && name[at + 1] <= 'Z' && name[at + 2] >= 'A' && name[at + 2] <= 'Z';
}

// Other installed variants of a language ("en_AU" for "en"), by name.
void AddInstalledVariants(std::vector<std::string>& codes, const std::string& prefix,
                          const std::vector<std::string>& folders, const char* extension) {
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends the loop for that folder without throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::filesystem::path path = it->path();
      if (path.extension() != extension) continue;
      const std::string stem = path.stem().string();
      // Only stems that begin with "<prefix>_" and are whole codes count, so "en_US_large" or
      // "en_med" are ignored.
      if (stem.rfind(prefix + "_", 0) == 0 && LooksLikeCode(stem)) found.push_back(stem);
    }
  }
  // Sorting fixes the order of variants gathered from several folders. Codes already listed keep
  // their earlier place, and a variant found in several folders is added once.
  std::sort(found.begin(), found.end());
  for (const std::string& code : found)
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

}  // namespace

std::vector<std::string> DictionaryCodesFor(std::string_view language) {
  const std::string name = Trim(language);
  // A code is returned as given, without checking that it is installed; as a one-entry list it
  // never gets variants added.
  if (LooksLikeCode(name)) return {name};
  // Names compare without regard to case, so "ENGLISH" and "English" map alike.
  const std::string lower = AnsiLowerCase(name);
  if (lower == "english") return {"en_US", "en_GB"};
  if (lower == "russian") return {"ru_RU"};
  return {};
}

std::vector<std::string> SpellingFolders() {
  std::vector<std::string> folders;
  AddPathList(folders, "DICPATH");
  if (std::string home = HomeShare("hunspell"); !home.empty()) folders.push_back(home);
  for (const char* folder : {"/usr/local/share/hunspell", "/usr/share/hunspell",
                             "/usr/share/myspell/dicts", "/usr/share/myspell"})
    folders.emplace_back(folder);
  return folders;
}

std::vector<std::string> ThesaurusFolders() {
  std::vector<std::string> folders;
  AddPathList(folders, "VELBROOK_THESAURUS_PATH");
  if (std::string home = HomeShare("mythes"); !home.empty()) folders.push_back(home);
  for (const char* folder :
       {"/usr/local/share/mythes", "/usr/share/mythes", "/usr/share/myspell/dicts"})
    folders.emplace_back(folder);
  return folders;
}

std::optional<TSpellingFiles> FindSpellingFiles(std::string_view language,
                                                const std::vector<std::string>& folders) {
  std::vector<std::string> codes = DictionaryCodesFor(language);
  // Only lists of several codes are widened. With {"en_US","en_GB"} the prefix is "en", so an
  // installed en_AU.dic is tried after both.
  if (codes.size() > 1) AddInstalledVariants(codes, codes[0].substr(0, 2), folders, ".dic");
  // Codes outrank folders: en_US in the last folder wins over en_GB in the first.
  for (const std::string& code : codes)
    for (const std::string& folder : folders) {
      TSpellingFiles files{code, folder + "/" + code + ".aff", folder + "/" + code + ".dic"};
      if (IsFile(files.Affix) && IsFile(files.Words)) return files;
    }
  return std::nullopt;
}

std::optional<TThesaurusFiles> FindThesaurusFiles(std::string_view language,
                                                  const std::vector<std::string>& folders) {
  // Unlike spelling, the thesaurus search adds no installed variants.
  for (const std::string& code : DictionaryCodesFor(language))
    for (const std::string& folder : folders)
      for (const char* suffix : {"_v2", ""}) {
        const std::string stem = folder + "/th_" + code + suffix;
        TThesaurusFiles files{code, stem + ".idx", stem + ".dat"};
        if (IsFile(files.Index) && IsFile(files.Data)) return files;
      }
  return std::nullopt;
}

std::string MissingSpellingText(std::string_view language) {
  return "No spelling dictionary for " + std::string(language) +
         " is installed (the packages hunspell-en-us, hunspell-en-gb and hunspell-ru bring "
         "them)";
}

std::string MissingThesaurusText(std::string_view language) {
  return "No thesaurus for " + std::string(language) +
         " is installed (the packages mythes-en-us and mythes-ru bring them)";
}

}  // namespace vb
