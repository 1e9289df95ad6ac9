/*
 * Prepares the per-language data that the normaliser and lemmatiser read. It builds a byte map
 * that lower-cases and blanks stop symbols, and copies the pattern tables' fold and white-space
 * flags. It adds an open-addressing hash table of separator-free stop words, a list of the other
 * stop words, endings bucketed by last byte, and the literal patterns for the reference
 * normaliser. Both constructors run Prepare once, after the lists are lowered and sorted.
 * FindPlainStopWord reads only the prepared table.
 */
#include "similarity/language_lists.h"

#include <algorithm>

#include "similarity/normalizer.h"
#include "text/cp1251.h"

namespace vb {
namespace {

// Layout of the PCRE2 character tables (pcre2_maketables): lower-case map at
// 0, flip-case map at 256, class bitmaps at 512, character types at 832.
constexpr size_t kFlipCaseOffset = 256;
constexpr size_t kTypesOffset = 832;
constexpr unsigned char kTypeSpace = 0x01;

using FoldTable = std::array<unsigned char, 256>;

// Hashes the folded bytes rather than the raw ones, so words equal under the pattern fold land in
// the same slot, where FoldedEqual then compares them byte by byte.
uint32_t HashFolded(const FoldTable& fold, std::string_view text) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : text) {
    h ^= fold[static_cast<unsigned char>(c)];
    h *= 16777619u;
  }
  return h;
}

bool FoldedEqual(const FoldTable& fold, std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])])
      return false;
  return true;
}

// Dropping empty entries is what lets Prepare read w[0] and back() without checking the length
// first.
std::vector<std::string> LowerNonEmpty(std::vector<std::string> items) {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (auto& item : items)
    if (!item.empty()) out.push_back(AnsiLowerCase(item));
  return out;
}

void SortEndings(std::vector<std::string>& endings) {
  // The stable sort keeps the given order of entries that AnsiCompareText counts as equal, so the
  // try order built from it is fixed.
  std::stable_sort(endings.begin(), endings.end(), [](const std::string& a, const std::string& b) {
    return AnsiCompareText(a, b) < 0;
  });
}

}  // namespace

unsigned char PatternFold(unsigned char c) { return Iso8859Tables()[c]; }

bool IsPatternSpace(unsigned char c) {
  return (Iso8859Tables()[kTypesOffset + c] & kTypeSpace) != 0;
}

TLanguageWordLists::TLanguageWordLists() { Prepare(); }

TLanguageWordLists::TLanguageWordLists(std::string stopSymbols, std::vector<std::string> stopWords,
                                       std::vector<std::string> adjectiveEndings,
                                       std::vector<std::string> nounEndings)
    : stopSymbols_(std::move(stopSymbols)),
      stopWords_(LowerNonEmpty(std::move(stopWords))),
      adjectiveEndings_(LowerNonEmpty(std::move(adjectiveEndings))),
      nounEndings_(LowerNonEmpty(std::move(nounEndings))) {
  SortEndings(adjectiveEndings_);
  SortEndings(nounEndings_);
  Prepare();
}

void TLanguageWordLists::Prepare() {
  auto lookup = std::make_shared<Lookup>();
  const unsigned char* tables = Iso8859Tables();

  // Lower case, then stop symbols to spaces. A stop symbol stands for itself
  // and its caseless partner, as in a caseless character class.
  std::array<bool, 256> isStopSymbol{};
  for (char c : stopSymbols_) {
    auto b = static_cast<unsigned char>(c);
    isStopSymbol[b] = true;
    isStopSymbol[tables[kFlipCaseOffset + b]] = true;
  }
  for (int c = 0; c < 256; ++c) {
    auto lower = static_cast<unsigned char>(AnsiLowerChar(static_cast<char>(c)));
    // The test uses the lowered byte, so if 'a' is a stop symbol, both 'A' and 'a' map to a space.
    lookup->mapped[c] = isStopSymbol[lower] ? static_cast<unsigned char>(' ') : lower;
    lookup->fold[c] = PatternFold(static_cast<unsigned char>(c));
    lookup->space[c] = IsPatternSpace(static_cast<unsigned char>(c));
    lookup->separator[c] = IsStopWordSeparator(static_cast<unsigned char>(c));
  }

  // Stop words: a hash table for plain words, a short list for the others.
  size_t plainCount = 0;
  for (const std::string& w : stopWords_)
    if (std::none_of(w.begin(), w.end(),
                     [](char c) { return IsStopWordSeparator(static_cast<unsigned char>(c)); }))
      ++plainCount;
  // Capacity is at least 16 and at least twice the plain-word count, so the table is at most half
  // full and every probe loop reaches an empty slot; 20 plain words give 16, then 32, then 64.
  size_t capacity = 16;
  while (capacity < plainCount * 2) capacity *= 2;
  lookup->wordSlots.assign(capacity, 0);
  lookup->wordMask = static_cast<uint32_t>(capacity - 1);
  // Starting at SIZE_MAX lets the first plain word set the minimum.
  lookup->minWordLength = SIZE_MAX;
  for (size_t i = 0; i < stopWords_.size(); ++i) {
    const std::string& w = stopWords_[i];
    bool plain = std::none_of(w.begin(), w.end(), [](char c) {
      return IsStopWordSeparator(static_cast<unsigned char>(c));
    });
    if (!plain) {
      lookup->separatorWords.push_back(static_cast<uint32_t>(i));
      if (IsStopWordSeparator(static_cast<unsigned char>(w[0])))
        lookup->separatorLeadingWord = true;
      continue;
    }
    lookup->minWordLength = std::min(lookup->minWordLength, w.size());
    lookup->maxWordLength = std::max(lookup->maxWordLength, w.size());
    // Slots store i + 1 so that 0 can mark an empty slot; linear probing moves on with the mask.
    uint32_t slot = HashFolded(lookup->fold, w) & lookup->wordMask;
    bool duplicate = false;
    while (lookup->wordSlots[slot] != 0) {
      if (FoldedEqual(lookup->fold, stopWords_[lookup->wordSlots[slot] - 1], w)) {
        duplicate = true;  // the first in list order wins
        break;
      }
      slot = (slot + 1) & lookup->wordMask;
    }
    if (!duplicate) lookup->wordSlots[slot] = static_cast<uint32_t>(i + 1);
  }
  // With no plain words both bounds stay 0, so FindPlainStopWord rejects every token.
  if (lookup->minWordLength == SIZE_MAX) lookup->minWordLength = 0;

  // Endings in the order they are tried, grouped by last byte.
  for (auto it = adjectiveEndings_.rbegin(); it != adjectiveEndings_.rend(); ++it)
    lookup->endingsInOrder.push_back(*it);
  for (auto it = nounEndings_.rbegin(); it != nounEndings_.rend(); ++it)
    lookup->endingsInOrder.push_back(*it);
  // Indexes follow the try order, so each last-byte bucket lists its endings in that same order,
  // which LemmaEndingLength relies on to pick the first fit.
  for (size_t i = 0; i < lookup->endingsInOrder.size(); ++i) {
    auto last = static_cast<unsigned char>(lookup->endingsInOrder[i].back());
    lookup->endingsByLastByte[last].push_back(static_cast<uint32_t>(i));
  }

  // Each symbol is escaped, so even ']' or '-' stays a literal member of the class.
  if (!stopSymbols_.empty())
    lookup->stopSymbolPattern =
        std::make_shared<const TRegex>("[" + EscapeForPattern(stopSymbols_) + "]");
  if (!stopWords_.empty()) {
    std::string alternation;
    for (size_t i = 0; i < stopWords_.size(); ++i) {
      if (i) alternation += '|';
      alternation += EscapeForPattern(stopWords_[i]);
    }
    // The alternatives keep list order, and each one is escaped to a literal; the separator groups
    // use the same ranges as IsStopWordSeparator.
    lookup->stopWordPattern = std::make_shared<const TRegex>(
        "([\\x20-\\x2F\\x3A-\\x40]+)(" + alternation + ")([\\x20-\\x2F\\x3A-\\x40]+)");
  }
  // The lookup is published only once it is complete; if a pattern fails to build, the constructor
  // throws before lookup_ is set.
  lookup_ = std::move(lookup);
}

int64_t TLanguageWordLists::FindPlainStopWord(std::string_view token) const {
  const Lookup& p = *lookup_;
  // The length bounds turn away most tokens before any hashing.
  if (token.size() < p.minWordLength || token.size() > p.maxWordLength || token.empty()) return -1;
  uint32_t slot = HashFolded(p.fold, token) & p.wordMask;
  // Duplicates were never stored, so the entry found is the lowest-index word equal under the
  // fold; the returned value is entry - 1.
  while (uint32_t entry = p.wordSlots[slot]) {
    if (FoldedEqual(p.fold, stopWords_[entry - 1], token)) return entry - 1;
    slot = (slot + 1) & p.wordMask;
  }
  return -1;
}

}  // namespace vb
