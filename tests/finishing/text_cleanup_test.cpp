#include "finishing/text_cleanup.h"

#include <gtest/gtest.h>

#include <string>

namespace vb {
namespace {

// Flags in the order of CleanUpArticle: one row, delete spaces, insert
// spaces, delete extra spaces, capitalise.
struct Flags {
  bool onePerRow, deleteSpaces, insertSpaces, deleteExtraSpaces, capitalize;
};
constexpr Flags kNone{false, false, false, false, false};
constexpr Flags kRow{true, false, false, false, false};
constexpr Flags kRowExtra{true, false, false, true, false};
constexpr Flags kDelete{false, true, false, false, false};
constexpr Flags kInsert{false, false, true, false, false};
constexpr Flags kExtra{false, false, false, true, false};
constexpr Flags kCaps{false, false, false, false, true};
constexpr Flags kRowCaps{true, false, false, false, true};
constexpr Flags kAll{true, true, true, true, true};
constexpr Flags kDefaults{false, true, true, true, true};

struct Case {
  const char* name;
  Flags flags;
  std::string in;
  std::string want;
};

std::string Clean(std::string text, const Flags& f) {
  CleanUpArticle(text, f.onePerRow, f.deleteSpaces, f.insertSpaces, f.deleteExtraSpaces,
                 f.capitalize);
  return text;
}

TEST(CleanUpArticle, EachStepAndTheirOrder) {
  const Case cases[] = {
      {"empty, all steps", kAll, "", ""},
      {"no step changes nothing", kNone, "a  b ,c. d\r\n", "a  b ,c. d\r\n"},
      // Step 1: every CR and every LF becomes one space.
      {"row: CR LF is two spaces", kRow, "first\r\nsecond", "first  second"},
      {"row then collapse", kRowExtra, "first\r\nsecond", "first second"},
      {"row: lone LF and CR", kRow, "a\nb\rc", "a b c"},
      // Step 2: spaces and line breaks before , . : ? ; ! go, tabs stay.
      {"delete before marks", kDelete, "Hello , world !", "Hello, world!"},
      {"delete line break before mark", kDelete, "end\r\n.", "end."},
      {"delete every mark kind", kDelete, "a ,b .c :d ?e ;f !g", "a,b.c:d?e;f!g"},
      {"tab is not deleted", kDelete, "a\t,b \t.", "a\t,b \t."},
      // Step 3: a space after a mark followed by 3+ letters/digits and a space.
      {"insert after comma", kInsert, "one,two three", "one, two three"},
      {"two letters only", kInsert, "a,bc d", "a,bc d"},
      {"no space after run", kInsert, "one,two", "one,two"},
      {"digits count after a letter", kInsert, "v.1415 is", "v. 1415 is"},
      {"domain is split", kInsert, "site.com is", "site. com is"},
      {"run must end at a space", kInsert, "x,abc-d e", "x,abc-d e"},
      {"Latin capitals match", kInsert, "x,ABC y", "x, ABC y"},
      {"Cyrillic lower case", kInsert, "x,\xF1\xEB\xEE\xE2\xEE y", "x, \xF1\xEB\xEE\xE2\xEE y"},
      {"Cyrillic capital", kInsert, "x,\xD8\xE0\xF0 y", "x, \xD8\xE0\xF0 y"},
      {"capital CHE does not match", kInsert, "x,\xD7\xE0\xF1 y", "x,\xD7\xE0\xF1 y"},
      {"capital YA does not match", kInsert, "x,\xDF\xE1\xEB y", "x,\xDF\xE1\xEB y"},
      {"lower che and ya match", kInsert, "x,\xF7\xFF\xF7 y", "x, \xF7\xFF\xF7 y"},
      {"lookahead space shared", kInsert, "a,bcd,efg h", "a,bcd, efg h"},
      // Step 4: only runs of the space character collapse.
      {"three spaces to one", kExtra, "a   b", "a b"},
      {"tab and single spaces stay", kExtra, "a \t b", "a \t b"},
      {"single leading and trailing stay", kExtra, " a  b ", " a b "},
      // Step 5: capital after ". ", after line breaks, and before a final period.
      {"last sentence unchanged", kCaps, "one. two. three", "One. Two. three"},
      {"final period", kCaps, "one. two. three.", "One. Two. Three."},
      {"? and ! do not end sentences", kCaps, "why? yes. ok", "Why? yes. ok"},
      {"leading spaces skipped", kCaps, "  hello. x.", "  Hello. X."},
      {"line break ends a sentence", kCaps, "first line\r\nsecond line",
       "First line\r\nsecond line"},
      {"period before final LF", kCaps, "one. two.\n", "One. Two.\n"},
      {"non-letter keeps case", kCaps, "\"one. <b>two. 3x.", "\"one. <b>two. 3x."},
      {"Cyrillic capitals", kCaps, "\xEF\xF0\xE8. \xEC\xE8\xF0.", "\xCF\xF0\xE8. \xCC\xE8\xF0."},
      {"period without space continues", kCaps, "a.b. c.", "A.b. C."},
      {"row removes the breaks first", kRowCaps, "one\r\ntwo", "one  two"},
      // All steps together, in their order.
      {"defaults", kDefaults, "hello , world.this is  it .next\r\nline",
       "Hello, world. This is it.next\r\nline"},  // "next" is followed by CR, not a space
      {"all", kAll, "hello , world.this is\r\nit .next line.",
       "Hello, world. This is it. Next line."},
  };
  for (const Case& c : cases) EXPECT_EQ(Clean(c.in, c.flags), c.want) << c.name;
}

// A mark between two digits belongs to a number and gets no space; a mark
// after a digit and before a letter, or after a letter and before a digit,
// still does.
TEST(CleanUpArticle, InsertSpacesLeavesNumbersWhole) {
  const Case cases[] = {
      {"decimal point", kInsert, "it is 0.93 of it", "it is 0.93 of it"},
      {"pi", kInsert, "3.1415 is", "3.1415 is"},
      {"decimal comma", kInsert, "3,5 and 3,555 kg", "3,5 and 3,555 kg"},
      {"time", kInsert, "at 10:30 sharp", "at 10:30 sharp"},
      {"thousands", kInsert, "1,000,000 people", "1,000,000 people"},
      {"version", kInsert, "v1.2.345 out", "v1.2.345 out"},
      {"digit then word", kInsert, "in 2024,then more", "in 2024, then more"},
      {"word then number", kInsert, "page,123 next", "page, 123 next"},
      {"after a sentence with digits", kInsert, "was 7.Then it", "was 7. Then it"},
      {"with every step", kDefaults, "it is 0.93 , then 10:30.next one.",
       "It is 0.93, then 10:30. Next one."},
  };
  for (const Case& c : cases) EXPECT_EQ(Clean(c.in, c.flags), c.want) << c.name;
}

TEST(FindSentenceBreaks, PositionsAreOneBasedAndDoNotOverlap) {
  const auto breaks = FindSentenceBreaks("ab.  c\r\n\r\nd.");
  ASSERT_EQ(breaks.size(), 3u);
  EXPECT_EQ(breaks[0].Start, 3);  // ".  "
  EXPECT_EQ(breaks[0].End, 6);
  EXPECT_EQ(breaks[1].Start, 7);  // CR LF CR LF
  EXPECT_EQ(breaks[1].End, 11);
  EXPECT_EQ(breaks[2].Start, 12);  // final period
  EXPECT_EQ(breaks[2].End, 13);
  EXPECT_TRUE(breaks[0].Text.empty());
  EXPECT_TRUE(breaks[0].Extra.empty());
}

}  // namespace
}  // namespace vb
