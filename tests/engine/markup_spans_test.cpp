/*
 * Tests the markup span helpers. BlankMarkup must turn markup bytes into spaces and keep the
 * article's words. UnchangedSpans must pair "(((" and ")))" as the parser does.
 * FindSynonymsInMarkup must name store words that fall inside markup, with the line, the word and
 * the kind of markup each one hits.
 */
#include "engine/markup_spans.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

TEST(MarkupSpans, BlankMarkupLeavesOnlyTheArticlesWords) {
  const struct {
    const char* text;
    const char* blanked;
  } cases[] = {
      // "~" stands for a blanked byte.
      {"We sell [#, |2|apples|pears#] now", "We sell ~~~~~~~apples|pears#] now"},
      {"[# and |3|a|b#]", "~~~~~~~~~~a|b#]"},
      {"(((2 kinds))) of", "~~~~~~~~~~~~~ of"},
      {"open ((( to the end", "open ~~~~~~~~~~~~~~"},
      {"[b]fruit[/b] and [URL=http://x.example]shop[/url]",
       "~~~fruit~~~~ and ~~~~~~~~~~~~~~~~~~~~~~shop~~~~~~"},
      {"<<<daily>>> [/anything]", "~~~daily~~~ ~~~~~~~~~~~"},
      // Not markup: a bracket that is a spin block, a tag name never closed,
      // a pick list whose head runs into another block.
      {"[b] alone", "[b] alone"},
      {"{a|b} [x|y]", "{a|b} [x|y]"},
      {"[#{x|y}|2|a#]", "[#{x|y}|2|a#]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string expected = c.blanked;
    for (char& ch : expected)
      if (ch == '~') ch = ' ';
    EXPECT_EQ(BlankMarkup(c.text), expected);
  }
}

TEST(MarkupSpans, UnchangedSpansPairAsTheParserDoes) {
  // A stray ")))" with no opening is ignored, and an unclosed "(((" runs to the end. The second
  // span starts at byte 14 and ends at 18, the text's length.
  const auto spans = UnchangedSpans("(((a))) b ))) (((c");
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].Start, 0u);
  EXPECT_EQ(spans[0].Length, 7u);
  EXPECT_EQ(spans[1].Start, 14u);
  EXPECT_EQ(spans[1].End(), 18u);
}

TEST(MarkupSpans, StoreWordsThatTheParserWouldTakeOutOfMarkupAreNamed) {
  const TSynonymSource synonyms = TSynonymSource::FromStoreLines(
      {"2||two||ii", "b||bold||strong", "kinds||sorts", "apples||fruit"});
  const auto hits = FindSynonymsInMarkup(
      "[#, |2|apples|pears#] (((2 kinds))) [b]x[/b] [b]y[/b] 2 apples", synonyms);
  // "2" is hit in the pick list head and "b" as a forum tag name, the latter reported once
  // although two tags use it. "kinds" inside "(((...)))" and "apples" among the pick items give no
  // hit.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].Word, "2");
  EXPECT_EQ(hits[0].Kind, TMarkupKind::PickListHead);
  EXPECT_EQ(hits[0].Text(),
            "store line 1 \"2\" hits the separator or count of the pick list \"[#, |2|\"");
  EXPECT_EQ(hits[1].Word, "b");
  EXPECT_EQ(hits[1].Kind, TMarkupKind::ForumTag);
  // Here "apples" appears only as plain text and "b" is not a store word, so the tag adds nothing.
  EXPECT_TRUE(FindSynonymsInMarkup("2 apples and [b]x[/b]",
                                   TSynonymSource::FromStoreLines({"apples||fruit"}))
                  .empty());
}

}  // namespace
}  // namespace vb
