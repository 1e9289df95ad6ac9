// Where the system's spelling dictionaries (".aff" and ".dic") and thesauri
// (".idx" and ".dat") are, and which of them serves an article language.
// The article language is named as its language file names it ("English",
// "Russian") or by a dictionary code ("en_GB"). Pure functions over the file
// system; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// The dictionary codes that may serve a language, best first: English
// en_US then en_GB (then any other en_*), Russian ru_RU. A name that is a
// code itself ("en_GB", "de_DE") stands for that code alone. Unknown
// names give none.
std::vector<std::string> DictionaryCodesFor(std::string_view language);

// The folders spelling dictionaries are looked for in, in order: those of
// $DICPATH (colon-separated), ~/.local/share/hunspell, then the system's
// (/usr/local/share/hunspell, /usr/share/hunspell, /usr/share/myspell/dicts,
// /usr/share/myspell).
std::vector<std::string> SpellingFolders();
// The same for thesauri: $VELBROOK_THESAURUS_PATH, ~/.local/share/mythes,
// /usr/local/share/mythes, /usr/share/mythes, /usr/share/myspell/dicts.
std::vector<std::string> ThesaurusFolders();

struct TSpellingFiles {
  std::string Code;          // e.g. "en_US"
  std::string Affix, Words;  // the ".aff" and ".dic" paths
};
struct TThesaurusFiles {
  std::string Code;
  std::string Index, Data;  // the ".idx" and ".dat" paths
};

// The first code of the language with both files in one of the folders
// (codes in order, then folders in order); nothing when none is installed.
std::optional<TSpellingFiles> FindSpellingFiles(std::string_view language,
                                                const std::vector<std::string>& folders);
// Thesauri are named "th_<code>_v2" or "th_<code>".
std::optional<TThesaurusFiles> FindThesaurusFiles(std::string_view language,
                                                  const std::vector<std::string>& folders);

// What to tell the user when nothing was found: the language, where the
// files were looked for, and which Debian packages bring them.
std::string MissingSpellingText(std::string_view language);
std::string MissingThesaurusText(std::string_view language);

}  // namespace vb
