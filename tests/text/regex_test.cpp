#include "text/regex.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

TEST(RegexTables, Iso8859CasePairsAndClasses) {
  // Caseless folding follows the ISO 8859-1 pairs, not Windows-1251:
  // 0xC0-0xDE pair with 0xE0-0xFE except 0xD7/0xF7; 0xDF and 0xFF have none.
  TRegex cyr("[\xE0-\xFF]+");
  EXPECT_TRUE(cyr.IsMatch("\xC0"));
  EXPECT_FALSE(cyr.IsMatch("\xD7"));  // Ч only as lower case
  EXPECT_FALSE(cyr.IsMatch("\xDF"));  // Я only as lower case
  EXPECT_TRUE(TRegex("\xE0").IsMatch("\xC0"));
  EXPECT_FALSE(TRegex("\xFF").IsMatch("\xDF"));

  const struct {
    unsigned char c;
    bool space;
    bool word;
  } table[] = {
      {0x09, true, false},  {0x0A, true, false},  {0x0B, false, false}, {0x0C, true, false},
      {0x0D, true, false},  {0x20, true, false},  {0x85, true, false},  {0xA0, true, false},
      {'_', false, true},   {'7', false, true},   {0xAA, false, true},  {0xB2, false, true},
      {0xB3, false, true},  {0xB5, false, true},  {0xB9, false, true},  {0xBA, false, true},
      {0xC0, false, true},  {0xD7, false, false}, {0xF7, false, false}, {0xFF, false, true},
      {0xA8, false, false}, {0xB8, false, false}, {'-', false, false}};
  TRegex space("^\\s$"), word("^\\w$");
  for (const auto& row : table) {
    std::string s(1, static_cast<char>(row.c));
    EXPECT_EQ(space.IsMatch(s), row.space) << std::hex << int(row.c);
    EXPECT_EQ(word.IsMatch(s), row.word) << std::hex << int(row.c);
  }
}

TEST(RegexReplaceAll, NeverAcceptsEmptyMatchAndExpandsGroups) {
  const struct {
    const char* pattern;
    const char* subject;
    const char* repl;
    const char* want;
  } cases[] = {
      {"x*", "axxbx", "-", "a-b-"},  // empty matches skipped
      {"(\\w)(\\d)", "a1 b2", "$2$1", "1a 2b"},
      {"(a)|(b)", "ab", "[$1$2]", "[a][b]"},  // unset group is empty
      {"a", "AAa", "b", "bbb"},               // caseless by default
      {"a.b", "a\nb", "ok", "ok"},            // dot-all by default
      {"(o)", "foo", "${1}0$", "fo0$o0$"},    // ${n} and a lone $
      {"aa", "aaa", "b", "ba"},               // continue after the match
  };
  for (const auto& c : cases)
    EXPECT_EQ(TRegex(c.pattern).ReplaceAll(c.subject, c.repl), c.want)
        << c.pattern << " on " << c.subject;
  EXPECT_EQ(TRegex("a", 0).ReplaceAll("Aa", "b"), "Ab");
}

TEST(RegexFindAll, StepsOverEmptyMatchesByOneCharacter) {
  auto all = TRegex("x*").FindAll("axx");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Start(), 0u);
  EXPECT_EQ(all[0].Length(), 0u);
  EXPECT_EQ(all[1].Start(), 1u);
  EXPECT_EQ(all[1].Length(), 2u);
  EXPECT_EQ(all[2].Start(), 3u);
}

TEST(RegexErrors, BadPatternAndRunawayMatchRaise) {
  EXPECT_THROW(TRegex("(abc"), ERegexError);
  TRegex runaway("(a+)+$", 0);
  std::string subject(5000, 'a');
  subject += 'b';
  EXPECT_THROW(runaway.ReplaceAll(subject, "x"), ERegexError);
}

}  // namespace
}  // namespace vb
