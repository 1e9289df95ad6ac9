#include "similarity/shingles.h"

#include <string>

#include "similarity/crc_utils.h"
#include "similarity/lemmatizer.h"
#include "similarity/normalizer.h"
#include "text/rounding.h"

namespace vb {
namespace {

// Every word cut to its pseudo-lemma, words joined by single spaces. A
// trailing space ends the last word and is dropped; a leading one stays as
// an empty first word.
void LemmatizeWords(const TLanguageWordLists& lists, std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t start = 0;
  for (;;) {
    const size_t space = text.find(' ', start);
    const std::string_view word = text.substr(
        start, space == std::string_view::npos ? std::string_view::npos : space - start);
    out.append(word.substr(0, word.size() - LemmaEndingLength(lists, word)));
    if (space == std::string_view::npos) break;
    out += ' ';
    start = space + 1;
  }
}

struct ShingleBuffers {
  std::string normalized, scratch, lemmas;
  std::vector<size_t> spaces;
  TCrcPrefixes crc;
};

}  // namespace

TShingleList BuildShingles(const TLanguageWordLists& lists, std::string_view text,
                           int shingleLength, bool pseudoLemma) {
  TShingleList shingles;
  if (shingleLength < 3) return shingles;
  thread_local ShingleBuffers buffers;
  NormalizeTextInto(lists, text, true, buffers.normalized, buffers.scratch);
  std::string_view t = buffers.normalized;
  if (t.empty()) return shingles;
  if (pseudoLemma) {
    LemmatizeWords(lists, t, buffers.lemmas);
    t = buffers.lemmas;
    if (t.empty()) return shingles;
  }

  // Shingle k (k >= N) runs from just after space k-N (or the start) to just
  // before space k; text after the last space ends no shingle.
  std::vector<size_t>& spaces = buffers.spaces;
  spaces.clear();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == ' ') spaces.push_back(i);
  const auto n = static_cast<size_t>(shingleLength);
  buffers.crc.Assign(t);
  if (spaces.size() < n) {
    // Fewer words than a shingle: all of them make one shingle, so that a
    // short text is compared as a whole and still matches its copy.
    const size_t end = t.back() == ' ' ? t.size() - 1 : t.size();
    if (t.find_first_not_of(' ') < end) shingles.push_back(buffers.crc.SubstringCrc32(0, end));
    return shingles;
  }
  shingles.reserve(spaces.size() - n + 1);
  for (size_t k = n; k <= spaces.size(); ++k) {
    const size_t begin = k == n ? 0 : spaces[k - n - 1] + 1;
    shingles.push_back(buffers.crc.SubstringCrc32(begin, spaces[k - 1]));
  }
  return shingles;
}

int ShingleMatchPercent(const TShingleList& first, const TShingleList& second) {
  if (first.empty() || second.empty()) return 0;
  // The entries of the second list with their counts, by open addressing;
  // each match uses one of them up.
  struct Slot {
    uint32_t value = 0;
    uint32_t left = 0;
    bool used = false;
  };
  size_t capacity = 16;
  while (capacity < second.size() * 2) capacity *= 2;
  int shift = 32;
  for (size_t c = capacity; c > 1; c >>= 1) --shift;
  thread_local std::vector<Slot> slots;
  slots.assign(capacity, Slot{});
  auto home = [shift](uint32_t v) { return static_cast<size_t>((v * 0x9E3779B1u) >> shift); };
  const size_t mask = capacity - 1;
  for (uint32_t v : second) {
    size_t i = home(v);
    while (slots[i].used && slots[i].value != v) i = (i + 1) & mask;
    slots[i].used = true;
    slots[i].value = v;
    ++slots[i].left;
  }
  int64_t common = 0;
  for (uint32_t v : first) {
    size_t i = home(v);
    while (slots[i].used && slots[i].value != v) i = (i + 1) & mask;
    if (slots[i].used && slots[i].left > 0) {
      --slots[i].left;
      ++common;
    }
  }
  const auto total = static_cast<double>(first.size() + second.size());
  return static_cast<int>(RoundHalfEven(static_cast<double>(common * 200) / total));
}

}  // namespace vb
