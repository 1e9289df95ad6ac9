/*
 * Tests the block type and the placeholder readers. A block's id is "PSI" plus eight upper-case
 * hex digits, and its placeholder wraps the id in "(%" and "%)". Variants get their indices from
 * AddVariant, SplitVariants and AddVariants. ReadPlaceholderNumber accepts hex of either case
 * within 32 bits, while ReadPlaceholderAt accepts only the exact upper-case form.
 */
#include "engine/parser_sentences.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

std::string Texts(const TParserSentence& b) {
  std::string s;
  for (const auto& v : b.Variants) s += "<" + v.Text + ":" + std::to_string(v.Index) + ">";
  return s;
}

TEST(ParserSentence, CreatedEmpty) {
  TParserSentence b(TSentenceKind::Choice, 0x00A3F210u);
  EXPECT_EQ(b.Id, "PSI00A3F210");
  EXPECT_EQ(b.Placeholder, "(%PSI00A3F210%)");
  EXPECT_EQ(b.Current, 0);
  EXPECT_EQ(b.PickCount, 0);
  EXPECT_EQ(b.Parent, nullptr);
  EXPECT_TRUE(b.SourceText.empty() && b.Separator.empty() && b.Variants.empty() &&
              b.Children.empty());

  // Blocks made without an id still get distinct numbers.
  TParserSentence a(TSentenceKind::None), c(TSentenceKind::None);
  EXPECT_NE(a.IdNumber, c.IdNumber);
}

TEST(ParserSentence, AddVariantNumbering) {
  TParserSentence b(TSentenceKind::Choice, 1);
  b.AddVariant("a");
  // An explicit index is kept, while an omitted index is the variant's position in the list, so
  // "c" gets 2, not 8.
  b.AddVariant("b", 7);
  b.AddVariant("c");
  EXPECT_EQ(Texts(b), "<a:0><b:7><c:2>");
}

TEST(ParserSentence, SplitVariants) {
  // Empty text still yields one empty variant, and empty pieces between delimiters are kept. The
  // two-byte delimiter "||" splits as a single unit, giving three variants for "a||b||c".
  struct Case {
    const char* text;
    const char* delimiter;
    int32_t count;
    const char* variants;
  } cases[] = {
      {"a|b|c", "|", 3, "<a:0><b:1><c:2>"},
      {"abc", "|", 1, "<abc:0>"},
      {"", "|", 1, "<:0>"},
      {"a||b", "|", 3, "<a:0><:1><b:2>"},
      {"|a|", "|", 3, "<:0><a:1><:2>"},
      {"a||b||c", "||", 3, "<a:0><b:1><c:2>"},
  };
  for (const auto& c : cases) {
    TParserSentence b(TSentenceKind::Choice, 1);
    EXPECT_EQ(b.SplitVariants(c.text, c.delimiter), c.count) << c.text;
    EXPECT_EQ(Texts(b), c.variants) << c.text;
  }
}

TEST(ParserSentence, AddVariantsTextAndSource) {
  TParserSentence b(TSentenceKind::Synonym, 1);
  EXPECT_EQ(b.AddVariants({"x", "y"}), 2);
  EXPECT_EQ(Texts(b), "<x:0><y:1>");
  EXPECT_EQ(b.VariantText(1), "y");
  // An index out of range on either side gives an empty string rather than failing.
  EXPECT_EQ(b.VariantText(2), "");
  EXPECT_EQ(b.VariantText(-1), "");
  b.SetSourceText("Friend");
  // SourceLength follows the byte length of the text that was set.
  EXPECT_EQ(b.SourceLength, 6);
}

TEST(ParserSentence, TrimLineBreaks) {
  // Only CR and LF are stripped, and only at the two ends. Spaces, tabs and inner breaks stay.
  const std::pair<const char*, const char*> cases[] = {
      {"\r\nfirst\r\n", "first"},
      {"\n\r\n x \t\r", " x \t"},
      {"\r\n\r\n", ""},
      {"a\r\nb", "a\r\nb"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimLineBreaks(in), out) << in;
}

TEST(Placeholders, ReadingNumbers) {
  // Leading zeros are allowed, as "0000000001" shows. Empty text, a non-hex byte, a leading space
  // or a value above 32 bits gives 0.
  const std::pair<const char*, uint32_t> cases[] = {
      {"00A3F210", 0x00A3F210u},
      {"00a3f210", 0x00A3F210u},
      {"1", 1u},
      {"FFFFFFFF", 0xFFFFFFFFu},
      {"", 0u},
      {"100000000", 0u},
      {"12G", 0u},
      {" 1", 0u},
      {"0000000001", 1u},
  };
  for (const auto& [digits, value] : cases)
    EXPECT_EQ(ReadPlaceholderNumber(digits), value) << digits;

  uint32_t id = 0;
  // Reading starts at the given offset, here the "(%" after "x", and the hex digits become the id.
  EXPECT_TRUE(ReadPlaceholderAt("x(%PSI0000001F%)", 1, id));
  EXPECT_EQ(id, 0x1Fu);
  EXPECT_FALSE(ReadPlaceholderAt("(%PSI0000001f%)", 0, id));  // the exact form is upper-case
  EXPECT_FALSE(ReadPlaceholderAt("(%PSI0000001F%", 0, id));
}

}  // namespace
}  // namespace vb
