/*
 * These tests check BuildShingles against ReferenceShingles, which does each step literally. It
 * normalises with stop words, may lemmatise word by word, cuts runs of n words that end at a
 * space, and takes the CRC32 of each run. Fixed cases and random texts are both used.
 * ShingleMatchPercent is checked against ReferencePercent, which pairs equal entries one to one
 * and rounds 200 times the common count over the total length.
 */
#include "similarity/shingles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "similarity/crc_utils.h"
#include "similarity/lemmatizer.h"
#include "similarity/normalizer.h"
#include "support/cp1251_text.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {
namespace {

using vb::testing::W;

// The expected shingle strings become the CRC32 list BuildShingles returns, in the same order.
TShingleList Crcs(const std::vector<std::string>& shingles) {
  TShingleList list;
  for (const auto& s : shingles) list.push_back(StringCrc32(s));
  return list;
}

// The shingle steps done literally: the pattern normaliser, spaces to line
// breaks, line splitting, and substrings between spaces.
TShingleList ReferenceShingles(const TLanguageWordLists& lists, const std::string& text, int n,
                               bool pseudoLemma) {
  TShingleList list;
  // A length below 3, zero and negatives included, gives an empty list.
  if (n < 3) return list;
  std::string t = NormalizeTextReference(lists, text, true);
  if (t.empty()) return list;
  if (pseudoLemma) {
    // Turning spaces into line breaks lets SplitLines cut the words. Each word is lemmatised in
    // place and the words are joined again with single spaces. A trailing space is lost this way,
    // so "a b c d " gives only "a b c" with n 3.
    std::vector<std::string> lines = SplitLines(ReplaceAllExact(t, " ", "\r"));
    t.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
      LemmatizeWord(lists, lines[i]);
      if (i) t += ' ';
      t += lines[i];
    }
  }
  // The zero in front makes the first word start at position 1, just as every later word starts
  // after its space.
  std::vector<size_t> spaces{0};  // 1-based positions, s0 = 0
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == ' ') spaces.push_back(i + 1);
  // There are fewer than n spaces. For "a b " with n 3, spaces is {0,2,4}, so the one shingle is
  // "a b" after one trailing space is dropped. A text of spaces alone gives nothing.
  if (spaces.size() <= static_cast<size_t>(n)) {  // fewer words: one shingle of all
    if (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.find_first_not_of(' ') != std::string::npos) list.push_back(StringCrc32(t));
    return list;
  }
  // Each k from n on gives the words after spaces[k-n] up to just before spaces[k]. For "a b c d e
  // f" with n 4, spaces is {0,2,4,6,8,10}, giving "a b c d" and "b c d e". The last word has no
  // space after it and ends no shingle.
  for (size_t k = static_cast<size_t>(n); k < spaces.size(); ++k) {
    size_t from = spaces[k - static_cast<size_t>(n)] + 1, to = spaces[k] - 1;
    // The positions are 1-based, so the substring starts at from minus one.
    list.push_back(StringCrc32(t.substr(from - 1, to - from + 1)));
  }
  return list;
}

TEST(BuildShingles, CutsRunsOfNWordsEndingAtASpace) {
  const TLanguageWordLists empty;
  const TLanguageWordLists english(".,", {"the", "a"}, {}, {"s"});
  const struct {
    const char* name;
    const TLanguageWordLists& lists;
    std::string text;
    int n;
    bool lemma;
    std::vector<std::string> want;
  } cases[] = {
      {"last word in no shingle", empty, "a b c d e f", 4, false, {"a b c d", "b c d e"}},
      {"trailing space ends the last word",
       empty,
       "a b c d e f ",
       4,
       false,
       {"a b c d", "b c d e", "c d e f"}},
      {"length 3 works", empty, "a b c d", 3, false, {"a b c"}},
      {"lengths below 3 give nothing", empty, "a b c d e f ", 2, false, {}},
      {"zero length", empty, "a b c d e f ", 0, false, {}},
      {"negative length", empty, "a b c d e f ", -1, false, {}},
      {"10 words, N 10: one shingle of all",
       empty,
       "1 2 3 4 5 6 7 8 9 10",
       10,
       false,
       {"1 2 3 4 5 6 7 8 9 10"}},
      {"fewer words than N: one shingle of all", empty, "a b ", 3, false, {"a b"}},
      {"one word", empty, "a", 3, false, {"a"}},
      {"11 words, N 10", empty, "1 2 3 4 5 6 7 8 9 10 11", 10, false, {"1 2 3 4 5 6 7 8 9 10"}},
      {"leading space is an empty word", empty, " a b c d", 3, false, {" a b", "a b c"}},
      {"normalised first",
       english,
       "The Cats, (((never))) the dogs. a Birds fly!",
       3,
       false,
       {"cats dogs birds"}},
      {"pseudo-lemmas", english, "cats dogs birds fish", 3, true, {"cat dog bird"}},
      {"lemmas drop a trailing space", empty, "a b c d ", 3, true, {"a b c"}},
      {"empty text", english, "", 3, false, {}},
      {"what normalising leaves of stop words", english, "the a the", 3, false, {"a"}},
  };
  // The reference must meet the same expectations, so a failure shows which side differs.
  for (const auto& c : cases) {
    EXPECT_EQ(BuildShingles(c.lists, c.text, c.n, c.lemma), Crcs(c.want)) << c.name;
    EXPECT_EQ(ReferenceShingles(c.lists, c.text, c.n, c.lemma), Crcs(c.want))
        << c.name << " (reference)";
  }
}

TEST(BuildShingles, MatchesTheLiteralStepsOnGeneratedTexts) {
  const TLanguageWordLists lists(".,;:!?()\"", {"the", "a", "of", W("и"), W("в")},
                                 {"est", W("ого"), W("ый")}, {"s", "es", W("а"), W("ы")});
  const std::vector<std::string> words = {
      "the",  "a",    "of",          "cats",     "boxes",   "biggest", "dog",  "x",
      "1",    ",",    ".",           "(((",      ")))",     "\r\n",    "\xA0", "-",
      W("и"), W("в"), W("красного"), W("Новый"), W("дома"), W("СТОЛЫ")};
  std::mt19937 rng(7);
  // gap leaves out the space one time in six, so words also run together.
  std::uniform_int_distribution<size_t> pick(0, words.size() - 1), length(0, 80), gap(0, 5);
  for (int i = 0; i < 800; ++i) {
    std::string text;
    for (size_t k = length(rng); k > 0; --k) {
      text += words[pick(rng)];
      if (gap(rng) != 0) text += ' ';
    }
    for (int n : {3, 4, 5, 10}) {
      for (bool lemma : {false, true}) {
        ASSERT_EQ(BuildShingles(lists, text, n, lemma), ReferenceShingles(lists, text, n, lemma))
            << "N " << n << ", lemma " << lemma << ", text [" << text << "]";
      }
    }
  }
}

// Entries of the second list are used up one by one.
int ReferencePercent(const TShingleList& first, const TShingleList& second) {
  // An empty list on either side gives 0 before any division by the total.
  if (first.empty() || second.empty()) return 0;
  // used marks consumed entries of second, so each entry matches at most one entry of first. {7}
  // against {7,7,7} shares 1 of 4, which gives 50.
  std::vector<bool> used(second.size());
  int common = 0;
  for (uint32_t v : first) {
    for (size_t j = 0; j < second.size(); ++j) {
      if (!used[j] && second[j] == v) {
        used[j] = true;
        ++common;
        break;
      }
    }
  }
  // nearbyint in the default rounding mode sends halves to the even neighbour: 12.5 gives 12 and
  // 37.5 gives 38. For {7,7,8} against {7,7,7,8}, 3 common entries give 600 over 7, which is 85.7,
  // so 86.
  return static_cast<int>(
      std::nearbyint(common * 200.0 / static_cast<double>(first.size() + second.size())));
}

TEST(ShingleMatchPercent, SharedEntriesOverAllEntries) {
  const struct {
    const char* name;
    TShingleList first, second;
    int want;
  } cases[] = {
      {"empty first", {}, {1, 2}, 0},
      {"empty second", {1, 2}, {}, 0},
      {"equal texts", {1, 2, 3, 4}, {4, 3, 2, 1}, 100},
      {"nothing shared", {1, 2}, {3, 4}, 0},
      {"12.5 rounds to 12", {1, 2, 3}, {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, 12},
      {"37.5 rounds to 38", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 9, 10, 11, 12, 13}, 38},
      {"repeats in the first list count once per match", {7, 7, 7}, {7}, 50},
      {"repeats in the second list", {7}, {7, 7, 7}, 50},
      {"repeats on both sides", {7, 7, 8}, {7, 7, 7, 8}, 86},
      {"identical lists with repeats", {5, 5, 6}, {5, 5, 6}, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShingleMatchPercent(c.first, c.second), c.want) << c.name;
    EXPECT_EQ(ReferencePercent(c.first, c.second), c.want) << c.name << " (reference)";
  }
}

TEST(ShingleMatchPercent, AgreesWithTheReferenceAndNeverExceeds100) {
  std::mt19937 rng(11);
  for (int i = 0; i < 3000; ++i) {
    // Few distinct values, so that repeats and collisions are common.
    std::uniform_int_distribution<uint32_t> value(0, 1u + static_cast<uint32_t>(i % 40));
    std::uniform_int_distribution<size_t> size(0, 60);
    TShingleList a(size(rng)), b(size(rng));
    for (auto& v : a) v = value(rng) * 0x10000u;  // equal low bits stress the hash
    for (auto& v : b) v = value(rng) * 0x10000u;
    const int percent = ShingleMatchPercent(a, b);
    ASSERT_EQ(percent, ReferencePercent(a, b));
    ASSERT_LE(percent, 100);
    // The percentage must not depend on which list comes first.
    ASSERT_EQ(percent, ShingleMatchPercent(b, a));
  }
}

}  // namespace
}  // namespace vb
