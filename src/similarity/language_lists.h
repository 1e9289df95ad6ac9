// The word lists of one article language that similarity works from (stop
// symbols, stop words, adjective and noun endings), together with the lookup
// tables and patterns prepared from them once. Immutable after construction:
// one object may be read by any number of threads at the same time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/regex.h"

namespace vb {

class TLanguageWordLists {
 public:
  // Data prepared from the lists for the normaliser and the lemmatiser.
  struct Lookup {
    // Per byte: its lower-case form, or a space when that is a stop symbol.
    std::array<unsigned char, 256> mapped{};
    // Per byte, copied from the pattern tables: the caseless fold, white
    // space (\s), and the separators that stand around stop words.
    std::array<unsigned char, 256> fold{};
    std::array<bool, 256> space{};
    std::array<bool, 256> separator{};
    // Stop words without separator characters, by open addressing: each slot
    // holds a stop-word index + 1 (0 = empty). Capacity is a power of two.
    std::vector<uint32_t> wordSlots;
    uint32_t wordMask = 0;
    size_t minWordLength = 0, maxWordLength = 0;
    // Stop words holding separator characters (matched one by one), as
    // indexes into the stop-word list, in list order.
    std::vector<uint32_t> separatorWords;
    bool separatorLeadingWord = false;  // one of them starts with a separator
    // Endings in the order they are tried (adjectives from last to first,
    // then nouns from last to first), grouped by their last byte.
    std::vector<std::string> endingsInOrder;
    std::array<std::vector<uint32_t>, 256> endingsByLastByte;
    // Literal patterns for the reference normaliser; null when a list is empty.
    std::shared_ptr<const TRegex> stopSymbolPattern;
    std::shared_ptr<const TRegex> stopWordPattern;
  };

  // No language chosen: every list empty.
  TLanguageWordLists();
  // Stop words and endings are put in lower case and empty entries dropped;
  // the ending lists are sorted ascending by AnsiCompareText. Throws
  // ERegexError only if a pattern cannot be built.
  TLanguageWordLists(std::string stopSymbols, std::vector<std::string> stopWords,
                     std::vector<std::string> adjectiveEndings,
                     std::vector<std::string> nounEndings);

  const std::string& StopSymbols() const { return stopSymbols_; }
  const std::vector<std::string>& StopWords() const { return stopWords_; }
  const std::vector<std::string>& AdjectiveEndings() const { return adjectiveEndings_; }
  const std::vector<std::string>& NounEndings() const { return nounEndings_; }
  const Lookup& Prepared() const { return *lookup_; }

  // Looks up a separator-free token among the stop words: the index of the
  // first equal stop word, or -1.
  int64_t FindPlainStopWord(std::string_view token) const;

 private:
  void Prepare();

  std::string stopSymbols_;
  std::vector<std::string> stopWords_;
  std::vector<std::string> adjectiveEndings_;
  std::vector<std::string> nounEndings_;
  std::shared_ptr<const Lookup> lookup_;
};

// Separator characters around stop words: 0x20-0x2F and 0x3A-0x40.
inline bool IsStopWordSeparator(unsigned char c) {
  return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40);
}

// Byte tables of the program's regular expressions, for code that must
// match them by hand: the caseless fold of a byte, and white space (\s).
unsigned char PatternFold(unsigned char c);
bool IsPatternSpace(unsigned char c);

}  // namespace vb
