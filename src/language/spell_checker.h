// The spelling dictionary of one language, with the user's own word list
// for it and the words ignored for this session. Words go in and come out
// in Windows-1251; the dictionary's own encoding is converted at this edge.
// Thread-safe: every call takes the checker's lock, so the editor's worker
// and the user-interface thread may share one checker.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "language/language_files.h"
#include "language/text_codec.h"

class Hunspell;

namespace vb {

enum class TWordCheck {
  Known,
  Unknown,
  TooLong,  // longer than the dictionary can check
};

class TSpellChecker {
 public:
  // Loads the dictionary and the personal word list `personalFile` (empty:
  // none; a missing file is an empty list). Throws ELanguageDataError for a
  // missing, unreadable or damaged dictionary or an unknown encoding.
  TSpellChecker(const TSpellingFiles& files, std::string personalFile);
  ~TSpellChecker();
  TSpellChecker(const TSpellChecker&) = delete;
  TSpellChecker& operator=(const TSpellChecker&) = delete;

  const TSpellingFiles& Files() const { return files_; }

  TWordCheck Check(std::string_view word);
  // Up to `count` replacements, best first.
  std::vector<std::string> Suggest(std::string_view word, size_t count);

  // Appends the word to the personal list (creating its folder and file) and
  // knows it from now on. Throws ELanguageDataError when the file cannot be
  // written; the word is then known for this session only.
  void AddToPersonal(std::string_view word);
  // Knows the word until the checker is destroyed.
  void Ignore(std::string_view word);

 private:
  TWordCheck CheckLocked(const std::string& word);

  TSpellingFiles files_;
  std::string personalFile_;
  std::unique_ptr<TTextCodec> codec_;
  std::unique_ptr<Hunspell> hunspell_;
  std::mutex mutex_;
  std::unordered_map<std::string, TWordCheck> cache_;
};

// The personal word list's file for a dictionary code: "words-<code>.txt"
// in the user's settings folder ($VELBROOK_CONFIG_DIR, else
// $XDG_CONFIG_HOME or ~/.config, then /velbrook).
std::string PersonalWordsFile(const std::string& code);

// Opens the checker of a language (an article language's name or a code)
// from the system's folders with the user's personal list. Nothing when no
// dictionary is installed; ELanguageDataError when one is but cannot be used.
std::unique_ptr<TSpellChecker> OpenSpellChecker(std::string_view language);

}  // namespace vb
