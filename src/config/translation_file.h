// The language file of the interface translation: the entry-text encoding,
// the dictionary read from the file's blocks, the mode directives of its
// first lines, the "Default" language of its [Languages] section, and the
// file of collected texts written for translators. Plain functions over
// Windows-1251 bytes; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vb {

// Where collected texts go: a new numbered file each time, always the same
// file rewritten, or the same file appended to.
enum class TTranslationOutputMode { NewFile = 0, Rewrite = 1, Append = 2 };

// What is collected instead of translating.
enum class TTranslationCollecting {
  Off = 0,
  Untranslated = 1,
  All = 2,
  Unused = 3,
  UntranslatedWithNames = 4,
};

// Every character below 32 becomes "%" and two upper-case hexadecimal
// digits; `had_control` tells whether there was one.
std::string EncodeTranslationText(std::string_view text, bool* had_control = nullptr);
// "%" and two hexadecimal digits become that character; any other "%" stays.
std::string DecodeTranslationText(std::string_view text);

// Encoded source text -> target text as stored; keys compare without regard
// to case (Windows-1251) and a later entry replaces an earlier one.
class TTranslationDictionary {
 public:
  struct Entry {
    std::string Source;
    std::string Target;
  };
  void Clear() { entries_.clear(); }
  void Add(std::string source, std::string target);
  // The entry whose source matches `source`, or null.
  const Entry* Find(std::string_view source) const;
  size_t Size() const { return entries_.size(); }
  std::vector<Entry> Entries() const;

 private:
  std::unordered_map<std::string, Entry> entries_;  // by upper-case source
};

// Modes set by directive lines among the first nine lines of the file.
struct TTranslationDirectives {
  std::optional<TTranslationOutputMode> Output;
  std::optional<TTranslationCollecting> Collecting;
};

// Reads the blocks of a language file's text into `dictionary` (emptied
// first): a block ends at an empty line and yields an entry when it has a
// non-empty `source` text ("EN:>...") and a non-empty `target` text; comment
// lines ("//") are skipped. Returns the number of entries read.
int ParseTranslationText(std::string_view bytes, std::string_view source, std::string_view target,
                         TTranslationDictionary& dictionary, TTranslationDirectives& directives);
// The same over a file: -1 when it is missing (the dictionary is then left
// as it is) or cannot be read.
int LoadTranslationFile(const std::string& file, std::string_view source, std::string_view target,
                        TTranslationDictionary& dictionary, TTranslationDirectives& directives);

// The value of "Default" in the [Languages] section, trimmed; empty when the
// file, the section or the key is missing. `languages`, when given, gets one
// "CODE,Display name" line per non-empty "$CODE" key of that section.
std::string ReadDefaultLanguage(const std::string& file,
                                std::vector<std::string>* languages = nullptr);
// True when some line of the file (trimmed) begins with `code` + ":>" and
// has text after it.
bool LanguageFileHasEntriesFor(const std::string& file, std::string_view code);

// The name of the collected-texts file: `language_file` + ".new", or
// + ".unused" for unused entries; for a new numbered file the first of
// `language_file` + "." + n + that extension (n = 1, 2, ...) that does not
// exist yet when the plain name exists.
std::string CollectedTextsFileName(const std::string& language_file, bool unused,
                                   TTranslationOutputMode mode);

// Writes the collected entries (sorted without regard to case, empty ones
// left out) as blocks "S:>source", "T:>target", empty line, after a
// [Languages] header when the file is new. Append mode appends to an
// existing file. False with `error` ("file: reason") when it cannot be
// written.
bool WriteCollectedTexts(const std::string& file, TTranslationOutputMode mode,
                         std::string_view source, std::string_view target,
                         std::vector<TTranslationDictionary::Entry> entries,
                         std::string* error = nullptr);

}  // namespace vb
