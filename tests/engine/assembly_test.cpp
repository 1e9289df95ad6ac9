/*
 * Tests the article assembler. AdvanceTemplate moves parsed blocks to their next choice in
 * Sequential, Parallel or Random mode, and AssembleArticle builds text from the current choices.
 * SentenceText and ExpandPlaceholders are also tested alone on hand-built sentences. Randomness
 * arrives through TRandomSource: ScriptedRandom fixes each draw and records its bound, while
 * seeded TLocalRandom makes expected lists repeatable.
 */
#include "engine/assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/template_parser.h"

namespace vb {
namespace {

// Returns the scripted values in turn and records each bound asked for.
class ScriptedRandom final : public TRandomSource {
 public:
  explicit ScriptedRandom(std::vector<uint32_t> values) : values_(std::move(values)) {}
  uint32_t Draw(uint32_t n) override {
    bounds.push_back(n);
    // Once the script runs out, draws give 0.
    uint32_t v = next_ < values_.size() ? values_[next_++] : 0;
    // A scripted value not below the bound also becomes 0, so a result always lies in [0, n).
    return v < n ? v : 0;
  }
  std::vector<uint32_t> bounds;

 private:
  std::vector<uint32_t> values_;
  size_t next_ = 0;
};

// Every article of a run in one mode, until the template runs out (at most `limit`).
std::vector<std::string> RunArticles(const std::string& templ, TGenerationMode mode,
                                     TRandomSource& random, const TSynonymSource& store = {},
                                     size_t limit = 50) {
  TParsedTemplate parsed = ParseTemplateCopy(templ, store);
  std::vector<std::string> articles;
  // Advancing before assembling means the starting choice is never output: "{A|B|C} {x|y}" in
  // Sequential gives B x, C x, C y but not A x. The loop ends when AdvanceTemplate returns false
  // or limit articles are made.
  while (articles.size() < limit && AdvanceTemplate(parsed.Blocks, mode, random))
    articles.push_back(AssembleArticle(parsed.Blocks, parsed.TemplateText, random));
  return articles;
}

using Articles = std::vector<std::string>;

TEST(Assembly, SequentialAndParallelRuns) {
  TLocalRandom random(1);
  const TSynonymSource store = TSynonymSource::FromStoreLines({"friend||friend||buddy"});
  struct Case {
    const char* templ;
    TGenerationMode mode;
    Articles expected;
  } cases[] = {
      {"{A|B|C} {x|y}", TGenerationMode::Sequential, {"B x", "C x", "C y"}},
      {"{A|B|C} {x|y}", TGenerationMode::Parallel, {"B y", "C y"}},
      {"{a {x|y}|b}", TGenerationMode::Sequential, {"a y", "b"}},
      {"{a {x|y}|b}", TGenerationMode::Parallel, {"b"}},
      {"{A|B}", TGenerationMode::Sequential, {"B"}},
      {"{A}", TGenerationMode::Sequential, {}},
      {"{A}", TGenerationMode::Parallel, {}},
      {"(((x)))", TGenerationMode::Sequential, {}},
      {"(((x)))", TGenerationMode::Parallel, {}},
      {"[#, |0|a|b#] {p|q}",
       TGenerationMode::Sequential,
       {" q"}},  // a block of kind None never moves, outputs nothing
      // Synonym points outside spin blocks come first in the list, so they move first.
      {"{a|b} friend", TGenerationMode::Sequential, {"a buddy", "b buddy"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunArticles(c.templ, c.mode, random, store), c.expected)
        << c.templ << " mode " << int(c.mode);
  }
}

TEST(Assembly, RandomRunsCoverEveryCombination) {
  TLocalRandom random(12345);
  std::set<std::string> seen;
  // 200 draws over six combinations are expected to reach all of them with this seed.
  for (const auto& a : RunArticles("{A|B|C} {x|y}", TGenerationMode::Random, random, {}, 200))
    seen.insert(a);
  EXPECT_EQ(seen, (std::set<std::string>{"A x", "A y", "B x", "B y", "C x", "C y"}));

  // One-variant blocks keep producing the same text; a fixed template produces nothing.
  EXPECT_EQ(RunArticles("{A}", TGenerationMode::Random, random, {}, 3), (Articles{"A", "A", "A"}));
  EXPECT_TRUE(RunArticles("(((x)))", TGenerationMode::Random, random).empty());
}

TEST(Assembly, RandomAdvanceDrawsChildrenFirstFromTheGivenSource) {
  TParsedTemplate parsed = ParseTemplateCopy("{a {x|y|z}|b} {p|q}", {});
  ScriptedRandom random({2, 0, 1});
  ASSERT_TRUE(AdvanceTemplate(parsed.Blocks, TGenerationMode::Random, random));
  // The nested {x|y|z} draws first (bound 3, value 2 gives z), then its parent (bound 2, value 0
  // gives a), then {p|q} (value 1 gives q).
  EXPECT_EQ(random.bounds, (std::vector<uint32_t>{3, 2, 2}));
  EXPECT_EQ(AssembleArticle(parsed.Blocks, parsed.TemplateText, random), "a z q");
}

TEST(Assembly, ShuffleAndPickListTexts) {
  TLocalRandom random(99);
  struct Case {
    const char* templ;
    std::set<std::string> possible;
  } cases[] = {
      {"[%a|b|c%]", {"abc", "acb", "bac", "bca", "cab", "cba"}},
      {"[% x | y %]", {"x  y", "y  x"}},
      {"[%only%]", {"only"}},
      {"[#, |1|only#]", {"only"}},
      {"[#, |5|a|b#]", {"a, b", "b, a"}},
      {"[#* and |2|r|g|b#]", {"r and g", "r and b", "g and r", "g and b", "b and r", "b and g"}},
      {"[#* and |3|r|g#]", {"r and g", "g and r"}},
      {"[#*|3|r|g|b#]", {"r, gb", "r, bg", "g, rb", "g, br", "b, rg", "b, gr"}},
      // An empty first item leaves the result empty, so no separator precedes the next.
      {"[#-|2||b#]", {"b", "b-"}},
      // Nested blocks are expanded after the order is drawn; the shuffle is trimmed as a whole.
      {"[% {A} |b%]", {"A b", "b A"}},
  };
  for (const auto& c : cases) {
    TParsedTemplate parsed = ParseTemplateCopy(c.templ, {});
    std::set<std::string> seen;
    // Every output must be allowed, and over 300 draws every allowed output must appear. A *
    // before the separator means it joins only the last two items while the earlier ones take ",
    // ": r + ", " + g + "" + b gives "r, gb".
    for (int i = 0; i < 300; ++i) {
      std::string a = AssembleArticle(parsed.Blocks, parsed.TemplateText, random);
      EXPECT_TRUE(c.possible.count(a)) << c.templ << " gave " << a;
      seen.insert(a);
    }
    EXPECT_EQ(seen, c.possible) << c.templ;
  }
}

TEST(Assembly, SynonymTakesTheLetterCaseOfTheWord) {
  struct Case {
    const char* written;
    const char* synonym;
    const char* expected;
  } cases[] = {
      {"friend", "buddy", "buddy"},
      {"Friend", "buddy", "Buddy"},
      {"FRIEND", "buddy", "BUDDY"},
      {"3D", "three-d", "THREE-D"},
      {"fRIEND", "buddy", "buddy"},
      {"\xE4\xF0\xF3\xE3", "\xEF\xE0\xEB", "\xEF\xE0\xEB"},
      {"\xC4\xF0\xF3\xE3", "\xEF\xE0\xEB", "\xCF\xE0\xEB"},  // Cyrillic capital first letter
      {"Friend", "", ""},
  };
  // An all-capital word gives an all-capital synonym, and digits do not count against this ("3D").
  // A capital first letter alone capitalises the first letter, and mixed case leaves the synonym
  // as is.
  for (const auto& c : cases) {
    TParserSentence s(TSentenceKind::Synonym, 1);
    s.SetSourceText(c.written);
    s.AddVariant(c.synonym);
    EXPECT_EQ(SentenceText(s), c.expected) << c.written;
  }
}

TEST(Assembly, SentenceTextOfEmptyKinds) {
  TParserSentence none(TSentenceKind::None, 1);
  none.AddVariant("x");
  EXPECT_EQ(SentenceText(none), "");
  TParserSentence out_of_range(TSentenceKind::Choice, 2);
  out_of_range.AddVariant("x");
  // Current past the last variant gives empty text rather than failing.
  out_of_range.Current = 1;
  EXPECT_EQ(SentenceText(out_of_range), "");
}

TEST(Assembly, ExpandPlaceholdersResolvesOnlyTheListInScope) {
  TSentenceList list;
  list.push_back(std::make_unique<TParserSentence>(TSentenceKind::Choice, 0x10));
  list.back()->AddVariant("ten");
  list.push_back(std::make_unique<TParserSentence>(TSentenceKind::Choice, 0x2A));
  list.back()->AddVariant("forty-two");

  struct Case {
    std::string text;
    std::string expanded;
    int32_t count;
  } cases[] = {
      {"a (%PSI00000010%) b (%PSI0000002A%).", "a ten b forty-two.", 2},
      {"(%PSI2a%)(%PSI10%)", "forty-twoten", 2},      // any hexadecimal reading
      {"x (%PSI12345678%) y", "x  y", 1},             // names no block: removed
      {"x (%PSIzz%) y (%PSI%) z", "x  y  z", 2},      // unreadable numbers read as 0
      {"x (%PSI00000010 y", "x (%PSI00000010 y", 0},  // no closing: left alone
      {"plain", "plain", 0},
  };
  // Taken by value so ExpandPlaceholders can rewrite c.text in place. The return value counts the
  // placeholders replaced, including those that named no block.
  for (auto c : cases) {
    EXPECT_EQ(ExpandPlaceholders(list, c.text), c.count) << c.expanded;
    EXPECT_EQ(c.text, c.expanded);
  }
}

TEST(Assembly, ReplacementsAreNotSearchedAgain) {
  // A variant that itself holds placeholder text of a top-level block: it
  // belongs to the block's own (empty) children, so it disappears.
  TSentenceList list;
  list.push_back(std::make_unique<TParserSentence>(TSentenceKind::Choice, 1));
  list.push_back(std::make_unique<TParserSentence>(TSentenceKind::Choice, 2));
  list[0]->AddVariant("<" + list[1]->Placeholder + ">");
  list[1]->AddVariant("two");
  std::string text = list[0]->Placeholder + list[1]->Placeholder;
  // The first replacement is not searched again, so its inner placeholder is removed rather than
  // replaced by two.
  EXPECT_EQ(ExpandPlaceholders(list, text), 2);
  EXPECT_EQ(text, "<>two");
}

TEST(Assembly, UnsortedListsStillResolve) {
  TSentenceList list;
  list.push_back(std::make_unique<TParserSentence>(TSentenceKind::Choice, 9));
  list.back()->AddVariant("nine");
  list.push_back(std::make_unique<TParserSentence>(TSentenceKind::Choice, 3));
  list.back()->AddVariant("three");
  std::string text = "(%PSI00000003%)(%PSI00000009%)";
  // Placeholders resolve whatever the order of blocks in the list.
  ExpandPlaceholders(list, text);
  EXPECT_EQ(text, "threenine");
}

}  // namespace
}  // namespace vb
