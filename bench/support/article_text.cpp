/*
 * Generates pseudo-English prose from a seeded Lcg, drawing words from two fixed vocabularies: the
 * stop-word list, which the benchmarks also use as their stop words, and a private list of content
 * words. MakeArticle builds sentence after sentence with commas, end marks and paragraph breaks
 * until the target size is reached. Both vocabularies are function-local statics, built once and
 * then shared. Every choice comes from the Lcg, so the output depends only on the seed and the
 * target size.
 */
#include "support/article_text.h"

#include "support/lcg.h"

namespace vb::bench {
namespace {

// The list includes forms ending in "-er", "-est", "-ful" and "-ly" (cheaper, biggest, careful,
// quietly), so the benchmark's ending lists find words to act on.
const std::vector<std::string>& ContentWords() {
  static const std::vector<std::string> words = {
      "article",     "writer",    "content",   "garden",      "morning",  "coffee",    "market",
      "price",       "season",    "travel",    "city",        "river",    "mountain",  "village",
      "product",     "service",   "customer",  "quality",     "delivery", "order",     "website",
      "search",      "result",    "reader",    "story",       "idea",     "problem",   "solution",
      "method",      "process",   "system",    "company",     "business", "people",    "family",
      "children",    "school",    "teacher",   "student",     "lesson",   "health",    "doctor",
      "water",       "kitchen",   "recipe",    "dinner",      "weekend",  "holiday",   "hotel",
      "beach",       "summer",    "winter",    "weather",     "window",   "house",     "room",
      "light",       "colour",    "design",    "style",       "fashion",  "shoes",     "jacket",
      "phone",       "camera",    "picture",   "music",       "concert",  "ticket",    "friend",
      "choose",      "prefer",    "offer",     "provide",     "improve",  "create",    "explain",
      "discover",    "compare",   "consider",  "remember",    "develop",  "support",   "protect",
      "useful",      "simple",    "modern",    "popular",     "careful",  "cheaper",   "faster",
      "biggest",     "quietly",   "usually",   "really",      "finally",  "quickly",   "easily",
      "important",   "different", "beautiful", "comfortable", "reliable", "expensive", "available",
      "interesting", "necessary", "possible",  "several",     "various"};
  return words;
}

}  // namespace

// A reference to one static vector is returned, so every caller shares the same 100 entries.
const std::vector<std::string>& EnglishStopWords() {
  static const std::vector<std::string> words = {
      "a",      "about",  "above", "after", "again", "all",   "also",    "am",     "an",
      "and",    "any",    "are",   "as",    "at",    "be",    "been",    "before", "being",
      "below",  "both",   "but",   "by",    "can",   "could", "did",     "do",     "does",
      "down",   "during", "each",  "few",   "for",   "from",  "had",     "has",    "have",
      "he",     "her",    "here",  "him",   "his",   "how",   "i",       "if",     "in",
      "into",   "is",     "it",    "its",   "just",  "may",   "me",      "more",   "most",
      "my",     "no",     "nor",   "not",   "now",   "of",    "off",     "on",     "once",
      "only",   "or",     "other", "our",   "out",   "over",  "own",     "same",   "she",
      "should", "so",     "some",  "such",  "than",  "that",  "the",     "their",  "them",
      "then",   "there",  "these", "they",  "this",  "those", "through", "to",     "too",
      "under",  "until",  "up",    "very",  "was",   "we",    "were",    "what",   "when",
      "which"};
  return words;
}

std::string MakeArticle(uint32_t seed, size_t targetBytes) {
  Lcg rng(seed);
  const auto& stop = EnglishStopWords();
  const auto& content = ContentWords();
  std::string text;
  // The extra 200 bytes are headroom, because the size is checked only between sentences and the
  // last sentence runs past the target.
  text.reserve(targetBytes + 200);
  size_t sentencesInParagraph = 0;
  // The check comes before each sentence, so the text always ends with a whole sentence and is at
  // least targetBytes long; a target of 0 gives an empty string.
  while (text.size() < targetBytes) {
    // 6 plus a draw from [0, 14) gives 6 to 19 words.
    const size_t words = 6 + rng.Below(14);
    for (size_t w = 0; w < words; ++w) {
      // Roughly two words in five are stop words, as in ordinary prose.
      std::string word =
          rng.Below(5) < 2 ? stop[rng.Below(stop.size())] : content[rng.Below(content.size())];
      // Every vocabulary word is lower-case ASCII, so shifting the first byte by the letter offset
      // capitalises it: "the" becomes "The".
      if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
      text += word;
      // A comma can follow only the fourth word or later, with a chance of one in nine, and never
      // the last word, which takes the end mark instead.
      if (w + 1 < words) text += (w > 2 && rng.Below(9) == 0) ? ", " : " ";
    }
    // A draw of 0 gives "?", 1 gives "!", and 2 to 11 give ".", so each of the rarer marks has a
    // chance of 1 in 12.
    const size_t mark = rng.Below(12);
    text += mark == 0 ? "?" : mark == 1 ? "!" : ".";
    // The limit, 4 plus a draw from [0, 3), is drawn again after every sentence rather than once
    // per paragraph; the paragraph then ends with CR LF instead of a space.
    if (++sentencesInParagraph >= 4 + rng.Below(3)) {
      text += "\r\n";
      sentencesInParagraph = 0;
    } else {
      text += ' ';
    }
  }
  return text;
}

}  // namespace vb::bench
