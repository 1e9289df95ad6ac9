// A thesaurus in the system's format: an index file ("<encoding>", a count,
// then "word|byte offset" lines) and a data file ("<encoding>", then per
// entry "word|number of meanings" followed by that many lines
// "(part of speech)|term|term..."). Words and terms come out in
// Windows-1251; those the code page cannot hold are left out. Damaged
// files give fewer entries, never a crash: counts are capped and every
// offset is checked. A TThesaurus is immutable once opened (each lookup
// reads the data file through its own handle), so any thread may use it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/language_files.h"
#include "language/text_codec.h"

namespace vb {

class TLineSource;

struct TThesaurusMeaning {
  std::string PartOfSpeech;        // "(noun)", as written
  std::vector<std::string> Terms;  // "yard (generic term)", as written
};

struct TThesaurusEntry {
  std::string Word;
  std::vector<TThesaurusMeaning> Meanings;
};

// A term's note in brackets at its end ("(generic term)", "(antonym)"),
// and the term without it.
std::string_view TermNote(std::string_view term);
std::string_view TermWithoutNote(std::string_view term);

// The terms a word may be replaced by in an article: every meaning's terms
// without their notes, except antonyms and broader or merely related terms,
// and never the word itself; each once (compared without regard to case),
// in order.
std::vector<std::string> SpinnableSynonyms(const TThesaurusEntry& entry);

// The first line of a thesaurus file: its encoding, a byte-order mark
// dropped. Throws ELanguageDataError naming `fileName` when the line is
// missing or names an encoding the system does not know.
TTextCodec ReadThesaurusEncoding(TLineSource& lines, const std::string& fileName);

// Reads the entries of a data file one after the other, the encoding line
// already taken.
class TThesaurusEntryReader {
 public:
  TThesaurusEntryReader(TLineSource& lines, const TTextCodec& codec)
      : lines_(lines), codec_(codec) {}
  // The next entry; false at the end. Lines that are no entry are skipped.
  bool Next(TThesaurusEntry& entry);

 private:
  bool ReadLine(std::string_view& line);

  TLineSource& lines_;
  const TTextCodec& codec_;
  std::string pending_;  // a line read ahead that starts the next entry
  bool hasPending_ = false;
};

// The index lines after the encoding and count: words (lower case,
// Windows-1251) with their offsets, sorted by word.
std::vector<std::pair<std::string, int64_t>> ReadThesaurusIndex(TLineSource& lines,
                                                                const TTextCodec& codec);

class TThesaurus {
 public:
  // Reads the index; throws ELanguageDataError for a missing, unreadable or
  // empty index, or an unknown encoding.
  explicit TThesaurus(const TThesaurusFiles& files);

  const TThesaurusFiles& Files() const { return files_; }
  size_t WordCount() const { return index_.size(); }

  // The entry of a word or phrase (any letter case); nothing when the
  // thesaurus does not know it or its data cannot be read.
  std::optional<TThesaurusEntry> Lookup(std::string_view word) const;

 private:
  TThesaurusFiles files_;
  std::unique_ptr<TTextCodec> codec_;
  std::vector<std::pair<std::string, int64_t>> index_;
};

}  // namespace vb
