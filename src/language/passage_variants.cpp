/*
 * Decides whether a byte range of the template may be spun, then lists its words that have
 * spinnable synonyms. It rewrites the passage with the chosen words turned into choice blocks. The
 * expected order is to check the range with IsPlainPassage, collect words with PassageWords from
 * the extracted passage, toggle Chosen, and then call SpinPassage with that same passage and word
 * list.
 */
#include "language/passage_variants.h"

#include "engine/markup_spans.h"
#include "language/spin_text.h"
#include "language/template_spelling.h"
#include "language/thesaurus.h"

namespace vb {

bool IsPlainPassage(std::string_view text, size_t from, size_t to) {
  // An empty or out-of-range passage is never plain.
  if (from >= to || to > text.size()) return false;
  const std::string_view passage = text.substr(from, to - from);
  if (passage.find_first_of("{}[]|") != std::string_view::npos ||
      passage.find("(((") != std::string_view::npos ||
      passage.find(")))") != std::string_view::npos ||
      passage.find("<<<") != std::string_view::npos ||
      passage.find(">>>") != std::string_view::npos)
    return false;
  // Any markup span overlapping the half-open range [from, to) rejects the passage.
  for (const TMarkupSpan& span : MarkupSpans(text))
    if (span.Start < to && from < span.End()) return false;
  // Inside a spin block: an opening bracket before the passage whose block
  // closes after it.
  int depth = 0;
  // Counts the brackets still open before the passage; a closer at depth 0 is ignored, so a prefix
  // "a}{b" leaves depth 1.
  for (size_t i = 0; i < from; ++i) {
    if (text[i] == '{' || text[i] == '[') ++depth;
    if ((text[i] == '}' || text[i] == ']') && depth > 0) --depth;
  }
  return depth == 0;
}

std::vector<TPassageWord> PassageWords(const TThesaurus& thesaurus, std::string_view passage) {
  std::vector<TPassageWord> result;
  for (const TTextWord& w : TemplateWords(passage)) {
    // Words shorter than three bytes are not looked up.
    if (w.Length < 3) continue;
    const std::string word(passage.substr(w.Start, w.Length));
    const auto entry = thesaurus.Lookup(word);
    if (!entry) continue;
    std::vector<std::string> synonyms = SpinnableSynonyms(*entry);
    if (synonyms.empty()) continue;
    result.push_back({w.Start, w.Length, word, std::move(synonyms), true});
  }
  return result;
}

std::string SpinPassage(std::string_view passage, const std::vector<TPassageWord>& words) {
  std::string result;
  size_t at = 0;
  for (const TPassageWord& w : words) {
    // Words must come in increasing, non-overlapping order. One that overlaps what is already
    // written, or runs past the passage, is left as plain text.
    if (!w.Chosen || w.Start < at || w.Start + w.Length > passage.size()) continue;
    result.append(passage.substr(at, w.Start - at));
    result += SpinBlock(passage.substr(w.Start, w.Length), w.Synonyms);
    at = w.Start + w.Length;
  }
  result.append(passage.substr(at));
  return result;
}

}  // namespace vb
