/*
 * Checks AnalyzeTemplate's report: blocks counted by kind, movable blocks, article counts under
 * sequential, parallel and random generation, and the line and column of each empty pick list.
 * FindUnmatchedBrackets is checked separately, with warnings that name a line and a column for
 * every bracket left without a partner.
 */
#include "engine/template_report.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TemplateReport, BlocksByKindAndMovable) {
  TTemplateReport r =
      AnalyzeTemplate("(((u))) {a|b|c} [#, |2|x|y|z#] [%p|q%] [#x#] word {m|[#, |0|n#] word}",
                      TSynonymSource::FromStoreLines({"word||word||term"}));
  // BlocksByKind is indexed by each kind's stored number. The two None blocks are "[#x#]" and the
  // nested "[#, |0|n#]". Both "word" occurrences count as synonyms, one of them inside the choice.
  EXPECT_EQ(r.BlocksByKind[ToStored(TSentenceKind::Unchanged)], 1);
  EXPECT_EQ(r.BlocksByKind[ToStored(TSentenceKind::Synonym)], 2);
  EXPECT_EQ(r.BlocksByKind[ToStored(TSentenceKind::Choice)], 2);
  EXPECT_EQ(r.BlocksByKind[ToStored(TSentenceKind::PickList)], 1);
  EXPECT_EQ(r.BlocksByKind[ToStored(TSentenceKind::Shuffle)], 1);
  EXPECT_EQ(r.BlocksByKind[ToStored(TSentenceKind::None)], 2);
  EXPECT_EQ(r.TotalBlocks(), 9);
  EXPECT_EQ(r.MovableBlocks, 6);
  // Steps: choice 2 + pick list 2 + shuffle 1 + two synonyms 1 each + choice 1.
  EXPECT_EQ(r.SequentialArticles.Value, 8u);
  EXPECT_EQ(r.ParallelArticles.Value, 2u);
  EXPECT_TRUE(r.Warnings.empty());
}

TEST(TemplateReport, ArticleCounts) {
  struct Case {
    std::string templ;
    const char* sequential;
    const char* parallel;
    const char* random;
  } cases[] = {
      {"{A|B|C} {x|y}", "3", "2", "6"},
      {"{a {x|y}|b}", "2", "1", "3"},
      {"[%a|b|c%]", "2", "2", "6"},
      {"[#, |2|a|b|c#]", "2", "2", "6"},
      {"[#, |2|{a|b}|c#]", "2", "1", "4"},  // ordered pairs, the first item in two forms
      {"[#{,|;}|2|a|b#]", "2", "1", "4"},   // a choice in the separator counts too
      {"[#, |9|a|b#]", "1", "1", "2"},
      {"{A}", "0", "0", "1"},
      {"(((x {a|b})))", "0", "0", "0"},
      {"plain", "0", "0", "0"},
      {Repeat("{0|1|2|3|4|5|6|7|8|9}", 18), "162", "9", "1000000000000000000"},
      {Repeat("{0|1|2|3|4|5|6|7|8|9}", 19), "171", "9", "more than 10^18"},
      {"[%a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y%]", "24", "24", "more than 10^18"},
  };
  // Sequential adds one less than each block's count of forms: "{A|B|C} {x|y}" gives 2 + 1 = 3,
  // and random multiplies them to 6. A shuffle of three or a pick of two from three gives 6
  // orders. Eighteen ten-way choices reach exactly 10^18 (sequential 18 × 9 = 162). A nineteenth
  // choice, or 25 shuffled items, goes past it, so Text prints the words instead of a number.
  for (const auto& c : cases) {
    TTemplateReport r = AnalyzeTemplate(c.templ, {});
    EXPECT_EQ(r.SequentialArticles.Text(), c.sequential) << c.templ;
    EXPECT_EQ(r.ParallelArticles.Text(), c.parallel) << c.templ;
    EXPECT_EQ(r.RandomArticles.Text(), c.random) << c.templ;
  }
}

TEST(TemplateReport, UnmatchedBrackets) {
  struct Case {
    const char* text;
    std::vector<std::string> warnings;
  } cases[] = {
      {"ab {c\r\nd} }\r\n[x (((y\r\n",
       {"line 2, column 4: unmatched \"}\"", "line 3, column 1: unmatched \"[\"",
        "line 3, column 4: unmatched \"(((\""}},
      {"(((a { ] b))) )))", {"line 1, column 15: unmatched \")))\""}},
      {"[b]x[/b] {a|b] [a|b}", {}},
      {"x\ry {", {"line 1, column 5: unmatched \"{\""}},  // a lone CR does not end a line
      {"\n\n  ]", {"line 3, column 3: unmatched \"]\""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& w : FindUnmatchedBrackets(c.text)) got.push_back(w.Text());
    EXPECT_EQ(got, c.warnings) << c.text;
  }
}

TEST(TemplateReport, EmptyPickListsArePlacedWhereTheyOpen) {
  const TSynonymSource store = TSynonymSource::FromStoreLines({"word||word||term"});
  struct Case {
    const char* text;
    std::vector<TTextPlace> places;
  } cases[] = {
      {"ab\r\n[#x#] c", {{2, 1}}},
      // Blocks before and around it were replaced by placeholders of
      // another length: synonyms, a passage, an enclosing choice.
      {"word (((z))) {word [#, |0|n#]|y} [#x#]\n[#a|-1|b#]", {{1, 20}, {1, 34}, {2, 1}}},
      {"[#, |2|a|[#x#]#] [#, |2|a|b#]", {{1, 10}}},
      {"{a|{b|[#x#]}} [%p|[#, |1#]%]", {{1, 7}, {1, 19}}},
      {"(((a [#x#]))) [#y#]", {{1, 15}}},
      {"[#, |2|a|b#] {a|b}", {}},
  };
  // Places are given in the text as typed, not the rewritten one. In "[#, |2|a|[#x#]#]" the nine
  // characters "[#, |2|a|" put the inner empty list at column 10. A list with count 0 or a
  // negative count is empty as well.
  for (const auto& c : cases) {
    const TTemplateReport r = AnalyzeTemplate(c.text, store);
    EXPECT_EQ(r.EmptyPickLists, c.places) << c.text;
    // Every empty pick list is also a block of kind None, so the two counts must agree.
    EXPECT_EQ(static_cast<int64_t>(r.EmptyPickLists.size()),
              r.BlocksByKind[ToStored(TSentenceKind::None)])
        << c.text;
  }
}

}  // namespace
}  // namespace vb
