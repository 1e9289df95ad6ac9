/*
 * Checks ParseTemplate, which rewrites a template string in place and returns its top-level
 * blocks. A table of cases runs each input against one shared synonym store. For each case it
 * compares the text written back by Render and the kind letters from Kinds. Further tests look at
 * single block fields, the store's not-original flag, pick-list variant indexes, parent links of
 * nested blocks, and how block ids avoid numbers that the text already names.
 */
#include "engine/template_parser.h"

#include <gtest/gtest.h>

#include "engine_test_util.h"

namespace vb {
namespace {

using test::Kinds;
using test::Render;

// Passes the flag straight through as FromStoreLines' second argument.
// OriginalWordOptionAndShortLines sets it to true, which leaves "friend" with only "buddy".
TSynonymSource Store(std::vector<std::string> lines, bool not_original = false) {
  return TSynonymSource::FromStoreLines(std::move(lines), not_original);
}

// One row of the table: name labels a failing case, and input is copied before parsing because
// ParseTemplate rewrites its string.
struct ParseCase {
  const char* name;
  std::string input;
  std::string rendered;  // the rewritten text with the blocks written out
  std::string kinds;     // kinds of the top-level list, in order
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// Render needs the rewritten text and the returned blocks together to write each block back as its
// kind letter and braces. Passing the original input instead would show no blocks at all.
TEST_P(ParseTable, RendersAsExpected) {
  const ParseCase& c = GetParam();
  // The cases rely on these three lines. "friend" and "good" each get one other word. The two-word
  // phrase "good day" outranks "good" alone, as "longest phrase wins" shows.
  TSynonymSource store = Store({"friend||friend||buddy", "good||good||fine", "good day||hello"});
  std::string text = c.input;
  TSentenceList blocks = ParseTemplate(text, store);
  EXPECT_EQ(Render(text, blocks), c.rendered) << c.name;
  EXPECT_EQ(Kinds(blocks), c.kinds) << c.name;
}

// The kinds column lists only top-level blocks, so a nested block shows up in the rendered text
// but adds no letter ("nested blocks" gives "C"). The letters follow kind before text position:
// "result order" puts U, then S, then C even though the choice comes first in the text.
const ParseCase kParseCases[] = {
    {"worked example", "(((Keep))) {Hello|Hi} friend, [b]look[/b]!",
     "U{Keep} C{Hello|Hi} S{friend|buddy}, [b]look[/b]!", "USC"},
    {"plain text", "Nothing to see here.\r\n", "Nothing to see here.\r\n", ""},
    {"empty variant", "{a||b}", "C{a||b}", "C"},
    {"empty block", "{}", "C{}", "C"},
    {"square opens, curly closes", "[a|b}", "C{a|b}", "C"},
    {"curly opens, square closes", "{a|b]", "C{a|b}", "C"},
    {"percent run after curly", "{%a|b%}", "C{a|b}", "C"},
    {"hash run after curly", "{#a|b#}", "C{a|b}", "C"},
    {"double run is a choice", "[##a|b##]", "C{a|b}", "C"},
    {"square trims line breaks", "[\r\nfirst|\r\nsecond\r\n]", "C{first|second}", "C"},
    {"curly keeps line breaks", "{\r\nfirst|\r\nsecond\r\n}", "C{\r\nfirst|\r\nsecond\r\n}", "C"},
    {"shuffle", "[% x | y %]", "H{ x | y }", "H"},
    {"pick list", "[#, |2|red|green|blue#]", "P{, |2|red|green|blue}", "P"},
    {"pick list, count with leading space", "[#, | 2|a|b#]", "P{, |2|a|b}", "P"},
    {"pick list, hexadecimal count", "[#-|$3|a|b#]", "P{-|3|a|b}", "P"},
    {"pick list without count", "[#x#]", "N{x}", "N"},
    {"pick list of zero", "[#, |0|a#]", "N{a}", "N"},
    {"pick list, count not a number", "[#, |two|a|b#]", "N{a|b}", "N"},
    {"pick list, space after count", "[#, |2 |a|b#]", "N{a|b}", "N"},
    {"pick list, tab before count", "[#, |\t2|a|b|c#]", "N{a|b|c}", "N"},
    {"pick list without items", "[#, |3#]", "N{}", "N"},
    {"pick list, negative count", "[#, |-2|a#]", "N{a}", "N"},
    {"tag with closing tag", "[b]bold[/b]", "[b]bold[/b]", ""},
    {"tag without closing tag", "[b]bold", "C{b}bold", "C"},
    {"closing tag before the opening", "[/b] [b]x", "[/b] C{b}x", "C"},
    {"any closing tag stays", "[/anything]", "[/anything]", ""},
    {"tag with attribute", "[color=red]", "C{color=red}", "C"},
    {"tag names compare exactly", "[bold]x[/bold]", "C{bold}x[/bold]", "C"},
    {"closing tag found case-insensitively", "[B]x[/b]", "[B]x[/b]", ""},
    {"tag closed by a curly bracket", "[b}x[/b]", "[b]x[/b]", ""},
    {"tags inside a variant", "{x [b]y[/b]|z}", "C{x [b]y[/b]|z}", "C"},
    {"no-change passage keeps markup", "(((a {b|c} d)))", "U{a {b|c} d}", "U"},
    {"lazy no-change passage", "(((a))) b )))", "U{a} b )))", "U"},
    {"unmatched brackets stay", "} ] a|b { [ x", "} ] a|b { [ x", ""},
    {"neighbouring blocks", "{a|b}{c|d}", "C{a|b}C{c|d}", "CC"},
    {"nested blocks", "{a {x|y}|b}", "C{a C{x|y}|b}", "C"},
    {"synonym inside a spin block", "{good|bad} luck", "C{S{good|fine}|bad} luck", "C"},
    {"synonym inside a no-change passage", "(((good))) good", "U{good} S{good|fine}", "US"},
    {"result order", "x {a|b} good (((u)))", "x C{a|b} S{good|fine} U{u}", "USC"},
    {"longest phrase wins", "Good day!", "S{hello}!", "S"},
    {"phrase needs its word end", "Good days", "S{good|fine} days", "S"},
    {"word inside a longer word", "goodness", "goodness", ""},
    {"hyphen is a plain delimiter", "re-good", "re-S{good|fine}", "S"},
    {"parenthesis swallows the word", "(good)", "(good)", ""},
    {"percent swallows the word", "%good", "%good", ""},
    {"bar and brace do not", "|good {good", "|S{good|fine} {S{good|fine}", "SS"},
    {"unclosed no-change ends recognition", "good (((good", "S{good|fine} (((good", "S"},
    {"upper-case word", "FRIEND!", "S{friend|buddy}!", "S"},
    // The brackets of a tag stay as they are: text around them that looks
    // like the markers of the step-by-step rule is not touched.
    {"exclamations after a tag", "[b]Sale[/b]!!! Now $!!! only", "[b]Sale[/b]!!! Now $!!! only",
     ""},
    {"exclamations after a tag in a variant", "{[b]Wow[/b]!!!|no}", "C{[b]Wow[/b]!!!|no}", "C"},
    {"tag in a pick-list separator", "[#[b]&[/b]|2|a|b#]", "P{[b]&[/b]|2|a|b}", "P"},
};

INSTANTIATE_TEST_SUITE_P(Parser, ParseTable, ::testing::ValuesIn(kParseCases));

TEST(ParseTemplate, WorkedExampleFields) {
  std::string text = "(((Keep))) {Hello|Hi} Friend, [b]look[/b]!";
  TSentenceList blocks = ParseTemplate(text, Store({"friend||friend||buddy"}));
  // The three blocks come back as passage, synonym, choice, matching the U, S, C order of the
  // table.
  ASSERT_EQ(blocks.size(), 3u);
  const TParserSentence& u = *blocks[0];
  const TParserSentence& s = *blocks[1];
  const TParserSentence& c = *blocks[2];
  // Positions are 1-based and counted in the text as earlier stages left it. The passage starts at
  // 1, and the choice at 17 sits right after the passage's 15-character placeholder and one space.
  EXPECT_EQ(u.SourceText, "(((Keep)))");
  EXPECT_EQ(u.Position, 1);
  EXPECT_EQ(s.SourceText, "Friend");  // as written
  EXPECT_EQ(s.SourceLength, 6);
  EXPECT_EQ(s.Position, 1 + 15 + 1 + 10 + 1);  // after stage 1's placeholder and "{Hello|Hi} "
  EXPECT_EQ(c.SourceText, "{Hello|Hi}");
  EXPECT_EQ(c.Position, 17);
  // Once parsing ends, the string holds only placeholders where blocks were. The comma and the tag
  // pair stay as written.
  EXPECT_EQ(text, u.Placeholder + " " + c.Placeholder + " " + s.Placeholder + ", [b]look[/b]!");
  for (const auto& b : blocks) {
    // A placeholder is the id wrapped in "(%" and "%)". Its fixed length is what lets later
    // positions be worked out, as the synonym's position above shows.
    EXPECT_EQ(b->Placeholder, "(%" + b->Id + "%)");
    EXPECT_EQ(b->Placeholder.size(), kPlaceholderLength);
    EXPECT_EQ(b->Current, 0);
    EXPECT_EQ(b->Parent, nullptr);
  }
  EXPECT_NE(u.Id, s.Id);
  EXPECT_NE(s.Id, c.Id);
}

TEST(ParseTemplate, OriginalWordOptionAndShortLines) {
  std::string text = "friend, pal and mate";
  TSentenceList blocks =
      ParseTemplate(text, Store({"friend||friend||buddy", "pal||pal", "mate"}, true));
  // "pal" has nothing left once its own word is dropped; "mate" has no synonyms at all.
  EXPECT_EQ(Render(text, blocks), "S{buddy}, pal and mate");
}

TEST(ParseTemplate, PickListKeepsVariantIndexes) {
  std::string text = "[#, |2|red|green|blue#]";
  // The block's fields split on "|": separator at 0, count at 1, then red, green and blue at 2, 3
  // and 4. Each variant keeps its field number rather than its place in Variants.
  TSentenceList blocks = ParseTemplate(text, {});
  ASSERT_EQ(blocks.size(), 1u);
  const TParserSentence& p = *blocks[0];
  EXPECT_EQ(p.Separator, ", ");
  EXPECT_EQ(p.PickCount, 2);
  ASSERT_EQ(p.Variants.size(), 3u);
  EXPECT_EQ(p.Variants[0].Index, 2);
  EXPECT_EQ(p.Variants[2].Index, 4);
}

TEST(ParseTemplate, ChildrenInCreationOrderWithParent) {
  std::string text = "{(((u))) good {x|y}|b [%p|q%]}";
  TSentenceList blocks = ParseTemplate(text, Store({"good||good||fine"}));
  ASSERT_EQ(blocks.size(), 1u);
  const TParserSentence& outer = *blocks[0];
  EXPECT_EQ(Kinds(outer.Children), "USCH");
  // The outer choice holds its children in the order they were made: passage, synonym, inner
  // choice, shuffle. Each child points back at the outer block.
  for (const auto& child : outer.Children) EXPECT_EQ(child->Parent, &outer);
}

TEST(ParseTemplate, IdsAvoidNumbersNamedByTheText) {
  // The user text names block numbers 1 and 2: the parse uses neither, so
  // those stretches can never be taken for a block.
  std::string text = "{a|b} (%PSI00000001%) (%PSI2%) {c|d}";
  TSentenceList blocks = ParseTemplate(text, {});
  ASSERT_EQ(blocks.size(), 2u);
  for (const auto& b : blocks) {
    EXPECT_NE(b->IdNumber, 1u);
    EXPECT_NE(b->IdNumber, 2u);
  }
  // Both placeholder-like stretches come back untouched, with only the two choices rendered as
  // blocks.
  EXPECT_EQ(Render(text, blocks), "C{a|b} (%PSI00000001%) (%PSI2%) C{c|d}");
}

}  // namespace
}  // namespace vb
