/*
 * Wraps a Hunspell dictionary behind a Windows-1251 interface. The constructor validates the
 * ".dic" word-count line, reads the affix file's declared encoding to build a codec, loads
 * Hunspell, and then feeds it the personal word list. Check, Suggest, Ignore and AddToPersonal
 * each take the one mutex, convert words through the codec and share a cache from word to verdict.
 * Ignored and personal words are therefore answered from the cache before the library is asked.
 * OpenSpellChecker joins the folder search to the personal list location.
 */
#include "language/spell_checker.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <hunspell.hxx>

#include "text/cp1251.h"
#include "text/line_reader.h"
#include "text/strings.h"

namespace vb {

namespace {

// Bytes of a word in the dictionary's encoding that the library can check.
constexpr size_t kMaxWordBytes = MAXWORDLEN - 1;

// Read errors are rethrown as ELanguageDataError with the same message; an empty file gives an
// empty string.
std::string FirstLine(const std::string& fileName, const char* what) {
  try {
    TFileLineReader lines(fileName, what);
    std::string_view line;
    return lines.Next(line) ? std::string(line) : std::string();
  } catch (const EFileReadError& e) {
    throw ELanguageDataError(e.what());
  }
}

// The "SET" line of the affix file; dictionaries without one are ISO8859-1.
std::string AffixEncoding(const std::string& affix) {
  try {
    TFileLineReader lines(affix, "spelling dictionary");
    std::string_view line;
    // Only the first 200 lines are searched. A UTF-8 byte order mark on the first line is dropped
    // so that "SET " still matches there.
    for (int n = 0; n < 200 && lines.Next(line); ++n) {
      if (n == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
      if (line.substr(0, 4) == "SET ") return Trim(line.substr(4));
    }
  } catch (const EFileReadError& e) {
    throw ELanguageDataError(e.what());
  }
  // Also reached when no SET line appears within 200 lines.
  return "ISO8859-1";
}

}  // namespace

std::string PersonalWordsFile(const std::string& code) {
  std::string folder;
  if (const char* own = std::getenv("VELBROOK_CONFIG_DIR"); own && *own) {
    folder = own;
  } else {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
      folder = std::string(xdg) + "/velbrook";
    else if (home && *home)
      folder = std::string(home) + "/.config/velbrook";
    else
      return {};
  }
  return folder + "/words-" + code + ".txt";
}

TSpellChecker::TSpellChecker(const TSpellingFiles& files, std::string personalFile)
    : files_(files), personalFile_(std::move(personalFile)) {
  // The library reports damage on standard error and goes on with what it
  // could read; the checks here catch what would leave it knowing nothing.
  std::string count = FirstLine(files.Words, "spelling dictionary");
  // The byte order mark and surrounding blanks go before the all-digits test. A first line of
  // "4512" after a byte order mark passes, while "abc" or an empty file throws.
  if (count.substr(0, 3) == "\xEF\xBB\xBF") count.erase(0, 3);
  count = Trim(count);
  if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
    throw ELanguageDataError("Spelling dictionary \"" + files.Words +
                             "\" is damaged: its first line is not a word count");
  try {
    // The codec's error for an unknown encoding is rethrown with the affix path in front of it.
    codec_ = std::make_unique<TTextCodec>(AffixEncoding(files.Affix));
  } catch (const ELanguageDataError& e) {
    throw ELanguageDataError("Spelling dictionary \"" + files.Affix + "\" is in an " + e.what());
  }
  // Hunspell is created only after both checks have passed.
  hunspell_ = std::make_unique<Hunspell>(files.Affix.c_str(), files.Words.c_str());
  if (personalFile_.empty()) return;
  try {
    // A missing list throws EFileReadError, caught below, and counts as an empty list.
    TFileLineReader lines(personalFile_, "word list");
    std::string_view line;
    while (lines.Next(line)) {
      // Written in UTF-8; a list edited into Windows-1251 is read as it is.
      const std::string word =
          Trim(IsWellFormedUtf8(line) ? Utf8ToCp1251(line) : std::string(line));
      if (word.empty()) continue;
      // Personal words enter the cache even when too long or unconvertible for the library, so
      // Check still reports them as Known.
      cache_[word] = TWordCheck::Known;
      if (auto converted = codec_->FromCp1251(word);
          converted && converted->size() <= kMaxWordBytes)
        hunspell_->add(*converted);
    }
  } catch (const EFileReadError&) {
    // No personal list yet.
  }
}

TSpellChecker::~TSpellChecker() = default;

// The caller must hold mutex_. Every verdict is cached after the first check, including Unknown
// and TooLong, so a word repeated through a long text costs one library call.
TWordCheck TSpellChecker::CheckLocked(const std::string& word) {
  if (auto found = cache_.find(word); found != cache_.end()) return found->second;
  TWordCheck result = TWordCheck::Unknown;
  std::optional<std::string> converted = codec_->FromCp1251(word);
  // A word the codec cannot convert stays Unknown.
  if (converted && converted->size() > kMaxWordBytes)
    result = TWordCheck::TooLong;
  else if (converted && hunspell_->spell(*converted))
    result = TWordCheck::Known;
  cache_.emplace(word, result);
  return result;
}

TWordCheck TSpellChecker::Check(std::string_view word) {
  std::lock_guard lock(mutex_);
  return CheckLocked(std::string(word));
}

std::vector<std::string> TSpellChecker::Suggest(std::string_view word, size_t count) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  std::optional<std::string> converted = codec_->FromCp1251(word);
  // An unconvertible or too long word, or a count of 0, returns nothing without asking the
  // library.
  if (!converted || converted->size() > kMaxWordBytes || count == 0) return result;
  for (const std::string& suggestion : hunspell_->suggest(*converted)) {
    std::optional<std::string> back = codec_->ToCp1251(suggestion);
    // Suggestions that cannot be brought back to Windows-1251 are dropped, so fewer than count may
    // come back.
    if (!back || back->empty()) continue;
    result.push_back(std::move(*back));
    if (result.size() == count) break;
  }
  return result;
}

void TSpellChecker::Ignore(std::string_view word) {
  std::lock_guard lock(mutex_);
  cache_[std::string(word)] = TWordCheck::Known;
}

void TSpellChecker::AddToPersonal(std::string_view word) {
  // The trimmed word is cached and given to the library before the file is touched, so a failed
  // write still leaves it known for the session.
  const std::string text = Trim(word);
  {
    std::lock_guard lock(mutex_);
    cache_[text] = TWordCheck::Known;
    if (auto converted = codec_->FromCp1251(text); converted && converted->size() <= kMaxWordBytes)
      hunspell_->add(*converted);
  }
  // No file is written when there is no personal file or the word is empty.
  if (personalFile_.empty() || text.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(personalFile_).parent_path(), ec);
  std::ofstream out(personalFile_, std::ios::app | std::ios::binary);
  // The word is appended in UTF-8, the form the constructor tries first when reading the list
  // back.
  out << Cp1251ToUtf8(text) << '\n';
  out.flush();
  if (!out)
    throw ELanguageDataError("Cannot add \"" + text + "\" to the word list \"" + personalFile_ +
                             "\"");
}

std::unique_ptr<TSpellChecker> OpenSpellChecker(std::string_view language) {
  const std::optional<TSpellingFiles> files = FindSpellingFiles(language, SpellingFolders());
  // No dictionary found gives null; a dictionary that is found but unusable throws from the
  // constructor.
  if (!files) return nullptr;
  return std::make_unique<TSpellChecker>(*files, PersonalWordsFile(files->Code));
}

}  // namespace vb
