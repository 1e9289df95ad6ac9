/*
 * These tests check that NormalizeText, the fast normaliser, and NormalizeTextReference, the
 * literal pattern-step form, give the same output. They are compared on hand-picked cases and on
 * thousands of random texts over several word-list configurations. EscapeForPattern is tested on
 * its own. NormalizeTextTracked must give the same text as NormalizeText, plus one source index
 * per output byte.
 */
#include "similarity/normalizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/cp1251_text.h"
#include "text/cp1251.h"

namespace vb {
namespace {

using vb::testing::W;

// Letters, digits and the space pass through. Every other byte becomes a backslash, an x and two
// upper-case hex digits, NUL and 0xFF included.
TEST(EscapeForPattern, KeepsAlphanumericsAndSpaceAndHexesTheRest) {
  const struct {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {"Az 09", "Az 09"},
      {".", "\\x2E"},
      {W("а"), "\\xE0"},
      {"a|b(c)", "a\\x7Cb\\x28c\\x29"},
      {std::string("\0\xFF\\", 3), "\\x00\\xFF\\x5C"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeForPattern(c.in), c.want) << c.in;
}

// stopWords chooses whether stop words are removed and the result trimmed. name labels a failing
// case.
struct NormCase {
  const char* name;
  std::string in;
  bool stopWords;
  std::string want;
};

// Both implementations must reach the same expected text, and the second message tells which of
// the two failed.
void CheckBoth(const TLanguageWordLists& lists, const NormCase& c) {
  EXPECT_EQ(NormalizeText(lists, c.in, c.stopWords), c.want) << c.name;
  EXPECT_EQ(NormalizeTextReference(lists, c.in, c.stopWords), c.want) << c.name << " (reference)";
}

TEST(NormalizeText, StepsOnSmallTexts) {
  // Comma and full stop are stop symbols, and three stop words are set; no endings are given, so
  // nothing is lemmatised.
  const TLanguageWordLists lists(",.", {"the", "a", W("и")}, {}, {});
  // The stop symbols turn into spaces and white space runs shrink to one space, so "Price, ..."
  // ends as "price here". A block needs at least one character between its markers and ends at the
  // first closing marker, even across a line break. The vertical tab is not white space here.
  const NormCase cases[] = {
      {"lower case, Cyrillic too", W("Привет МИР"), false, W("привет мир")},
      {"no-change block and stop symbol", "Price, (((Fixed text))) here", false, "price here"},
      {"block body needs a character", "a ((())) b", false, "a ((())) b"},
      {"shortest block, across lines", "x (((a\r\n))) y ))) z", false, "x y ))) z"},
      {"unclosed block stays", "x (((a )) y", false, "x (((a )) y"},
      {"white space runs, 0x85 and 0xA0",
       "a\t\r\n b\x85\xA0"
       "c\x0B"
       "d",
       false,
       "a b c\x0B"
       "d"},
      {"no trim without stop words", " a b ", false, " a b "},
      {"stop words between separators", "The cat and a dog", true, "cat and dog"},
      {"second adjacent stop word stays", " x the a y ", true, "x a y"},
      {"stop word before a letter or digit",
       "the"
       "\xE0 the1 a-b",
       true, "the\xE0 the1 -b"},
      {"separators stay", "x (the) y", true, "x () y"},
      {"Cyrillic stop word", W("кот И пёс"), true, W("кот пёс")},
      {"trim of controls after removal", "\x01 the x \x02", true, "x"},
      {"no-break space survives the trim", "\xA0 the x", true, " x"},
      {"everything removed", "the", true, ""},
  };
  for (const auto& c : cases) CheckBoth(lists, c);
}

// Lower-casing runs before stop symbols are removed, yet an upper-case stop symbol still removes
// the lower-case letter.
TEST(NormalizeText, CaselessQuirksOfThePatterns) {
  // A stop symbol also takes its caseless partner in the program's tables:
  // a capital А (0xC0) removes the lower-case а that lower-casing produced.
  const TLanguageWordLists symbols(W("А"), {}, {}, {});
  // Each а of "мама" becomes a space; the two are not adjacent, so nothing collapses.
  CheckBoth(symbols, {"Cyrillic capital stop symbol", W("мама"), false, W("м м ")});
  const TLanguageWordLists latin("B", {}, {}, {});
  // "Abba" lowers to "abba", both b bytes become spaces, and that run shrinks to one: "a a".
  CheckBoth(latin, {"Latin capital stop symbol", "Abba", false, "a a"});
}

TEST(NormalizeText, StopWordsWithSeparatorsFollowListOrder) {
  // The first alternative that fits wins, even when a later one is longer,
  // and separator-only words are tried inside a separator run.
  const TLanguageWordLists lists("", {"e", "e.g", "-", "it's"}, {}, {});
  // In "x e.g. y" the listed "e" fits first, so only the e goes and ".g." stays.
  const NormCase cases[] = {
      {"first alternative wins", "x e.g. y", true, "x .g. y"},
      {"word with apostrophe", "so it's fine", true, "so fine"},
      {"dash inside a run", "a - b", true, "a b"},
      {"dash needs separators after", "a -b", true, "a -b"},
  };
  for (const auto& c : cases) CheckBoth(lists, c);
  const TLanguageWordLists longFirst("", {"e.g", "e"}, {}, {});
  // With "e.g" listed first, the whole abbreviation goes and only its final full stop is left.
  CheckBoth(longFirst, {"longer listed first", "x e.g. y", true, "x . y"});
}

// Random texts over a vocabulary chosen to hit the normaliser's corners.
std::string RandomText(std::mt19937& rng, const std::vector<std::string>& vocabulary) {
  // Spaces appear several times, so they are drawn more often than other pieces.
  static const std::vector<std::string> pieces = {
      " ",   " ",   " ",    "  ", ", ",   ". ",   "-",    "'",  "(",    ")",
      "(((", ")))", "\r\n", "\t", "\x85", "\xA0", "\x0B", "@",  "?!",   "\"",
      ";",   "_",   "[",    "]",  "\xAB", "\xBB", "1",    "42", "\x01", ":"};
  // A length of 0 is possible, so empty texts are tested too. coin picks 0 to 9 and serves as a
  // tenth-step chance.
  std::uniform_int_distribution<size_t> length(0, 60), coin(0, 9);
  std::string text;
  const size_t n = length(rng);
  for (size_t i = 0; i < n; ++i) {
    // About half the pieces are vocabulary words and half are separators, block markers or
    // controls.
    if (coin(rng) < 5) {
      std::string w =
          vocabulary[std::uniform_int_distribution<size_t>(0, vocabulary.size() - 1)(rng)];
      // Three words in ten are upper-cased, so the case-folding step always has something to fold.
      if (coin(rng) < 3) w = AnsiUpperCase(w);
      text += w;
    } else {
      text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)];
    }
  }
  return text;
}

TEST(NormalizeText, MatchesTheLiteralPatternStepsOnGeneratedTexts) {
  const std::vector<std::string> vocabulary = {
      "the",    "a",      "an",     "of",    "cat",   "dog",      "theme",    "x",
      "1st",    "e.g",    "it's",   "-",     W("и"),  W("в"),     W("кот"),   W("Чай"),
      W("чай"), W("ЯМА"), W("яма"), W("ёж"), W("Ёж"), W("слово"), "\xFF\xFF", "\xDF"};
  // The configurations include empty lists and a repeated stop word. Stop words are made of
  // separators or a single space, and letters are also used as stop symbols.
  const std::vector<TLanguageWordLists> configurations = {
      TLanguageWordLists(),
      TLanguageWordLists(".,;:!?()\"\t", {"the", "a", "an", "of"}, {}, {}),
      TLanguageWordLists("", {"the", "a", "an", "of"}, {}, {}),
      TLanguageWordLists(".,", {W("и"), W("в"), W("Чай"), W("яма"), W("Ёж"), "\xDF"}, {}, {}),
      TLanguageWordLists("-'_", {"e", "e.g", "-", "it's", "the", "a", "the"}, {}, {}),
      TLanguageWordLists(".", {"e.g", "it's", "e", "it", "-", "of"}, {}, {}),
      TLanguageWordLists(W("ЖaЯ") + "(", {"x", "1st", "cat", "--", " "}, {}, {}),
  };
  // A fixed seed makes every failing text repeatable.
  std::mt19937 rng(20240611);
  for (size_t c = 0; c < configurations.size(); ++c) {
    for (int i = 0; i < 1500; ++i) {
      const std::string text = RandomText(rng, vocabulary);
      for (bool stopWords : {false, true}) {
        // ASSERT stops at the first disagreement, and the message prints the configuration index
        // and the whole text.
        ASSERT_EQ(NormalizeText(configurations[c], text, stopWords),
                  NormalizeTextReference(configurations[c], text, stopWords))
            << "configuration " << c << ", stop words " << stopWords << ", text [" << text << "]";
      }
    }
  }
}

TEST(NormalizeText, TrackedFormGivesTheSameTextAndWhereEachCharacterCameFrom) {
  const std::vector<std::string> vocabulary = {"the",  "a",      "of",     "cat",     "dog",
                                               "it's", "-",      "(((",    ")))",     "e.g",
                                               W("и"), W("кот"), W("Чай"), "\xFF\xFF"};
  const std::vector<TLanguageWordLists> configurations = {
      TLanguageWordLists(),
      TLanguageWordLists(".,;:!?()\"\t", {"the", "a", "an", "of"}, {}, {}),
      TLanguageWordLists("-'_", {"e", "e.g", "-", "it's", "the", "a"}, {}, {}),
  };
  std::mt19937 rng(7);
  std::string out;
  std::vector<size_t> origin;
  for (size_t c = 0; c < configurations.size(); ++c) {
    // mapped is read as a 256-entry byte table, indexed by the unsigned source byte.
    const auto& mapped = configurations[c].Prepared().mapped;
    for (int i = 0; i < 1000; ++i) {
      const std::string text = RandomText(rng, vocabulary);
      for (bool stopWords : {false, true}) {
        // out and origin are reused across calls. The size check below shows that each call leaves
        // them the same length as each other.
        NormalizeTextTracked(configurations[c], text, stopWords, out, origin);
        ASSERT_EQ(out, NormalizeText(configurations[c], text, stopWords)) << text;
        ASSERT_EQ(origin.size(), out.size());
        size_t last = 0;
        for (size_t k = 0; k < out.size(); ++k) {
          // npos marks an output byte with no source. Only a space may have one.
          if (origin[k] == std::string::npos) {
            EXPECT_EQ(out[k], ' ');
            continue;
          }
          ASSERT_LT(origin[k], text.size());
          // last holds the previous origin plus one. After origin 4, last is 5, so a next origin
          // of 4 passes and 3 fails.
          EXPECT_GE(origin[k] + 1, last) << "positions only move forward";
          last = origin[k] + 1;
          const char from = static_cast<char>(mapped[static_cast<unsigned char>(text[origin[k]])]);
          // A space may stand for a stop symbol or a white space run, so only bytes other than the
          // space are compared with the mapped source byte.
          if (out[k] != ' ') {
            EXPECT_EQ(out[k], from) << text << " at " << k;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vb
