#include "text/cp1251.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

TEST(Cp1251Case, MapsLatinAndEveryCyrillicPair) {
  struct Case {
    unsigned char upper, lower;
  };
  const Case pairs[] = {{'A', 'a'},           {'Z', 'z'},           {0xC0, 0xE0},
                        {0xDF, 0xFF},         {0xC7, 0xE7},         {0xD7, 0xF7},
                        {0xA8, 0xB8} /* Ё */, {0xAA, 0xBA} /* Є */, {0xAF, 0xBF} /* Ї */,
                        {0xB2, 0xB3} /* І */, {0xA1, 0xA2} /* Ў */, {0xA5, 0xB4} /* Ґ */,
                        {0x80, 0x90} /* Ђ */, {0x81, 0x83} /* Ѓ */, {0x8A, 0x9A},
                        {0x8C, 0x9C},         {0x8D, 0x9D},         {0x8E, 0x9E},
                        {0x8F, 0x9F},         {0xA3, 0xBC} /* Ј */, {0xBD, 0xBE} /* Ѕ */};
  for (const auto& p : pairs) {
    EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(p.lower))), p.upper)
        << std::hex << int(p.lower);
    EXPECT_EQ(static_cast<unsigned char>(AnsiLowerChar(static_cast<char>(p.upper))), p.lower)
        << std::hex << int(p.upper);
  }
  for (int c : {0x31, 0x2E, 0x20, 0x85, 0xA0, 0xB9}) {
    EXPECT_EQ(AnsiUpperChar(static_cast<char>(c)), static_cast<char>(c));
    EXPECT_EQ(AnsiLowerChar(static_cast<char>(c)), static_cast<char>(c));
  }
  EXPECT_TRUE(AnsiSameText("\xC4\xF0\xF3\xE3 Abc", "\xE4\xD0\xD3\xC3 aBC"));
  EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
  EXPECT_EQ(AnsiCompareText("\xB8", "\xA8"), 0);
}

TEST(Cp1251Utf8, RoundTripsEveryByte) {
  std::string all;
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
  EXPECT_EQ(Cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB9"), "Привет Ё№");
  EXPECT_EQ(Utf8ToCp1251("€—«»"), "\x88\x97\xAB\xBB");
}

TEST(Cp1251Utf8, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xADz"), "a?z");  // CJK character
  EXPECT_EQ(Utf8ToCp1251("a\xFFz"), "a?z");          // invalid lead byte
  EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");            // truncated sequence
}

// Overlong forms, surrogates and code points above U+10FFFF are not UTF-8:
// each ill-formed sequence becomes '?' and never the character it spells.
TEST(Cp1251Utf8, IllFormedSequencesNeverDecodeToCharacters) {
  const struct {
    std::string utf8, cp1251;
  } cases[] = {
      {"\xC0\xBCscript\xC0\xBE", "??script??"},  // overlong '<' and '>'
      {"a\xC0\xA9", "a??"},                      // overlong ')'
      {"\xE0\x80\xAF", "???"},                   // overlong '/', three bytes
      {"\xF0\x80\x80\xAF", "????"},              // overlong '/', four bytes
      {"\xED\xA0\x80x", "???x"},                 // a surrogate
      {"\xF4\x90\x80\x80", "????"},              // above U+10FFFF
      {"\xF5\x80", "??"},                        // no such lead byte
      {"\xE2\x82", "?"},                         // cut short: one '?'
      {"\xE2\x82z", "?z"},                       // cut short before a letter
      {"\xD0\x9F\xE2\x82\xAC", "\xCF\x88"},      // well-formed: П€
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    const bool wellFormed = c.cp1251.find('?') == std::string::npos;
    EXPECT_EQ(IsWellFormedUtf8(c.utf8), wellFormed) << c.utf8;
    EXPECT_EQ(FirstUnconvertibleUtf8(c.utf8).has_value(), !wellFormed) << c.utf8;
  }
  EXPECT_TRUE(IsWellFormedUtf8("\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"));  // emoji, U+10FFFF
}

TEST(Cp1251Utf8, FirstUnconvertibleNamesTheOffset) {
  std::string all;
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(FirstUnconvertibleUtf8(Cp1251ToUtf8(all)), std::nullopt);  // every byte's character
  const struct {
    std::string text;
    size_t offset;
  } cases[] = {
      {"a\xE4\xB8\xADz", 1},      // CJK character
      {"ab\xF0\x9F\x98\x80", 2},  // emoji
      {"\xD0\x9F\xFF", 2},        // invalid lead byte after a Cyrillic letter
      {"abc\xD0", 3},             // truncated sequence
      {"\xC0\xAF", 0},            // overlong '/'
      {"x\xED\xA0\x80", 1},       // a surrogate
      {"ok\xD0\x9Fz\xE2", 5},     // the first bad place, not the first non-ASCII
  };
  for (const auto& c : cases) EXPECT_EQ(FirstUnconvertibleUtf8(c.text), c.offset) << c.text;
}

}  // namespace
}  // namespace vb
