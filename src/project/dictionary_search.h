// The dictionary search ("Synonymize article" and "Search synonymies for
// words without synonymies"): streams a dictionary file line by line and
// turns every entry whose word or phrase occurs in the article (literally,
// or after pseudo-lemmatisation as a near match) into a store line of the
// synonym list, or extends the line it already has. The article is indexed
// once, so each dictionary line costs a few hash lookups; the results are
// exactly those of the word-by-word scan FindPhrase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "similarity/language_lists.h"

namespace vb {

class TLineSource;
class TMsgArray;
class TProgressSink;
class TSynonymList;

// A dictionary that cannot be opened or read; the text names the file and
// the system's reason.
class EDictionaryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The article as the search sees it: its markup blanked (no-change
// passages, pick-list separators and counts, forum tags, link fences),
// normalised without removing stop
// words, ASCII punctuation turned into spaces, split at every space (two
// spaces in a row leave an empty word between them); the same words reduced
// by LemmatizeWord, and how many the reduction changed.
struct TArticleWords {
  std::vector<std::string> Words;
  std::vector<std::string> Reduced;
  size_t ChangedByReduction = 0;

  // True when at least one word is not empty.
  bool HasWords() const;
};

TArticleWords MakeArticleWords(const TLanguageWordLists& lists, std::string_view article);

// The 0-based index of the first place where the phrase words occur in a
// row, or -1. The first phrase word must equal the word there (an empty one
// matches only an empty word); a further empty phrase word matches any word;
// a phrase running past the end does not match; an empty phrase gives -1.
// Compared exactly. This is the reference scan.
int64_t FindPhrase(const std::vector<std::string>& words, const std::vector<std::string>& phrase);

// FindPhrase over a word list indexed once: positions by word, and each
// phrase checked only where its rarest required word occurs. Keeps a
// reference to `words`, which must outlive it unchanged.
class TPhraseIndex {
 public:
  explicit TPhraseIndex(const std::vector<std::string>& words);
  int64_t Find(const std::vector<std::string_view>& phrase) const;

 private:
  const std::vector<std::string>& words_;
  std::unordered_map<std::string_view, std::vector<uint32_t>> positions_;
};

// The words of a dictionary phrase: split at each space, a trailing space
// adding no word; an empty phrase has none. The views point into `phrase`.
void SplitPhraseWords(std::string_view phrase, std::vector<std::string_view>& words);

// The two commands, by the Tag of their menu items.
enum class TDictionarySearchKind {
  Synonymize = 0,       // new entries, and new synonyms for existing ones
  WithoutSynonyms = 2,  // only entries for phrases that have none yet
};

struct TDictionarySearchOptions {
  TDictionarySearchKind Kind = TDictionarySearchKind::Synonymize;
  // Find phrases by scanning the word list (FindPhrase) instead of the
  // index; the results are the same, only slower.
  bool LiteralScan = false;
};

struct TDictionarySearchStats {
  int64_t LinesRead = 0;        // dictionary lines read, the separator line included
  int64_t EntriesAdded = 0;     // store lines created
  int64_t EntriesExtended = 0;  // dictionary lines that gave an existing store line synonyms
  int64_t NearMatches = 0;      // entries found only after pseudo-lemmatisation
  // Store lines marked for checking: made, or given synonyms, by a near
  // match. "MsgNearMatch" is shown only when there is one.
  int64_t Marked = 0;
  bool Cancelled = false;
};

// Synonymize (and Search without synonyms) once the dictionary is chosen: remembers the selected
// item's text, reads the file (unless the article has no words) with
// progress by bytes and cancel through `progress`, in every case rebuilds
// the word list, reselects the remembered item (or the first) and shows it,
// then shows "MsgNearMatch" once through `messages` when a store line was
// marked for checking (the list shows the marks by then). A line never gets
// its own phrase as a synonym, nor one synonym twice. Throws EDictionaryError, after that rebuild,
// when the file cannot be opened or read; lines processed before a read error stay applied.
// `progress` and `messages` may be null.
TDictionarySearchStats SearchDictionary(TSynonymList& list, const TLanguageWordLists& lists,
                                        std::string_view article, const std::string& fileName,
                                        const TDictionarySearchOptions& options = {},
                                        TProgressSink* progress = nullptr,
                                        TMsgArray* messages = nullptr);

// The same command in two steps, so that reading the dictionary can run on
// a worker thread without showing anything from there:
//  - ReadDictionary reads the file and writes the store lines of `list`; it
//    shows no message, runs no handler of the list and throws nothing (an
//    error is kept in the result). Nothing else may use the list meanwhile.
//    `progress` is called from the reading thread with `status` as its text.
//  - FinishDictionarySearch, on the user-interface thread, sets Modified
//    when the store changed, rebuilds, reselects and shows the list, shows
//    "MsgNearMatch" (when `messages` is given and a line was marked), then
//    rethrows the reading error if there was one.
struct TDictionarySearchRun {
  TDictionarySearchStats Stats;
  bool Changed = false;      // the store was written
  std::string Remembered;    // the selected item's text before the search
  std::exception_ptr Error;  // EDictionaryError (or a fault) met while reading
};
TDictionarySearchRun ReadDictionary(TSynonymList& list, const TLanguageWordLists& lists,
                                    std::string_view article, const std::string& fileName,
                                    const TDictionarySearchOptions& options,
                                    TProgressSink* progress, const std::string& status);
// ReadDictionary over lines from elsewhere (a thesaurus turned into
// dictionary lines): `open` makes the source when the reading starts; an
// EFileReadError it or the source throws is kept as an EDictionaryError.
TDictionarySearchRun ReadDictionaryLines(TSynonymList& list, const TLanguageWordLists& lists,
                                         std::string_view article,
                                         const std::function<std::unique_ptr<TLineSource>()>& open,
                                         const TDictionarySearchOptions& options,
                                         TProgressSink* progress, const std::string& status);
TDictionarySearchStats FinishDictionarySearch(TSynonymList& list, const TDictionarySearchRun& run,
                                              TMsgArray* messages);

}  // namespace vb
