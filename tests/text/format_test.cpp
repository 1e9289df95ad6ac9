/*
 * Checks the text layer's helpers against fixed expectations: FormatText's directives and the
 * templates it refuses, RoundHalfEven, the TLcg32 and TLocalRandom draws, and the string
 * splitting, trimming and integer parsing routines. Most tests walk a table of inputs and wanted
 * results, streaming the input into the failure message so one bad row is named without stopping
 * the others.
 */
#include "text/format.h"
#include "text/random.h"
#include "text/rounding.h"
#include "text/strings.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

TEST(FormatText, Directives) {
  // The rows pin the edge rules: "%%" prints one '%', a lone '%' at the end prints nothing, and -1
  // under %u comes out as 4294967295, that is 2^32 - 1, while %x prints upper-case digits.
  const struct {
    const char* templ;
    std::vector<TFormatArg> args;
    const char* want;
  } cases[] = {
      {"Articles: %d", {int64_t{12}}, "Articles: 12"},
      {"%5d|%-5d|", {int64_t{42}, int64_t{42}}, "   42|42   |"},
      {"%.4d", {int64_t{7}}, "0007"},
      {"%x %u", {int64_t{255}, int64_t{-1}}, "FF 4294967295"},
      {"%.3s|%6s|%-6s|",
       {std::string("abcdef"), std::string("ab"), std::string("ab")},
       "abc|    ab|ab    |"},
      {"100%% done", {}, "100% done"},
      {"end %", {}, "end "},
      {"%d%%", {int64_t{-5}}, "-5%"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.templ, c.args), c.want) << c.templ;
}

TEST(FormatText, MismatchIsAnError) {
  // Too few arguments, too many, the wrong kind for a directive and an unknown directive all throw
  // EFormatError.
  EXPECT_THROW(FormatText("%d %d", {int64_t{1}}), EFormatError);
  EXPECT_THROW(FormatText("%d", {int64_t{1}, int64_t{2}}), EFormatError);
  EXPECT_THROW(FormatText("%s", {int64_t{1}}), EFormatError);
  EXPECT_THROW(FormatText("%d", {std::string("x")}), EFormatError);
  EXPECT_THROW(FormatText("%q", {int64_t{1}}), EFormatError);
  std::string why;
  // ValidateFormat reports the same mismatch without throwing, and its message quotes the
  // offending directive.
  EXPECT_FALSE(ValidateFormat("%s", {int64_t{1}}, &why));
  EXPECT_NE(why.find("%s"), std::string::npos);
}

// A width or precision beyond any sane prefix is refused before anything is
// allocated, naming the template, instead of overflowing or running out of
// memory.
TEST(FormatText, HugeWidthOrPrecisionIsAnError) {
  // Each template goes past the 1000 that the last two checks accept; 2147483648 and 4294967297
  // sit just beyond the 32-bit signed and unsigned ranges, and the twenty-digit precision beyond
  // 64 bits.
  for (const char* templ : {"%.2147483648d", "%4294967297d", "%99999999999x", "%1001d", "%.1001d",
                            "%-1001s", "%.99999999999999999999999s", "<%1001u>"}) {
    // An 's' template gets a string and the others an integer, so the size is the only thing wrong
    // with each call.
    const std::vector<TFormatArg> args{std::string_view(templ).find('s') != std::string_view::npos
                                           ? TFormatArg(std::string("x"))
                                           : TFormatArg(int64_t{7})};
    try {
      FormatText(templ, args);
      ADD_FAILURE() << templ << ": no error";
    } catch (const EFormatError& e) {
      // The error message must carry the whole template text.
      EXPECT_NE(std::string(e.what()).find(templ), std::string::npos) << e.what();
    }
    EXPECT_FALSE(ValidateFormat(templ, args)) << templ;
  }
  // 1000 is accepted for both width and precision, each giving a result of exactly 1000
  // characters.
  EXPECT_EQ(FormatText("%1000d", {int64_t{7}}).size(), 1000u);
  EXPECT_EQ(FormatText("%.1000d", {int64_t{7}}).size(), 1000u);
}

TEST(Rounding, HalfToEven) {
  // Only exact halves go to the even neighbour (12.5 to 12, 13.5 to 14, -2.5 to -2); anything else
  // rounds to the nearest (1.49 to 1, 99.9 to 100).
  const struct {
    double in;
    int64_t out;
  } cases[] = {{12.5, 12}, {13.5, 14}, {37.5, 38}, {0.5, 0}, {1.49, 1}, {-2.5, -2}, {99.9, 100}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Random, LcgSequenceAndRange) {
  TLcg32 lcg(0);
  // seed1 = 1, seed2 = 134775814: draws below 10 are (10*seed) >> 32.
  EXPECT_EQ(lcg.Draw(10), 0u);
  EXPECT_EQ(lcg.Seed(), 1u);
  // 10 * 134775814 = 1347758140, below 2^32 = 4294967296, so the shift gives 0 and this draw is 0
  // as well.
  EXPECT_EQ(lcg.Draw(10), static_cast<uint32_t>((10ull * 134775814u) >> 32));
  TLocalRandom r(12345);
  // The bound holds for a thousand draws from one seed.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(r.Draw(7), 7u);
}

TEST(Strings, SplitTrimAndIntegers) {
  // A trailing separator leaves one empty last piece, so "a||b||" gives three; SplitLines accepts
  // CRLF, CR and LF alike, keeps an empty line in the middle and adds no piece after the final
  // break.
  EXPECT_EQ(SplitByString("a||b||", "||"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(SplitLines("a\r\nb\rc\n\nd\r\n"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_EQ(Trim("\r\n x y \t"), "x y");
  // ParseInteger takes one leading space but not a tab, a minus sign and a '$' or "0x" hex prefix;
  // trailing space, empty text, words and 99999999999 fail.
  const struct {
    const char* text;
    bool ok;
    int64_t value;
  } ints[] = {{"2", true, 2},     {" 2", true, 2},   {"-3", true, -3},         {"$1F", true, 31},
              {"0x10", true, 16}, {"\t2", false, 0}, {" \t2", false, 0},       {"2 ", false, 0},
              {"two", false, 0},  {"", false, 0},    {"99999999999", false, 0}};
  for (const auto& c : ints) {
    int64_t v = 0;
    EXPECT_EQ(ParseInteger(c.text, v), c.ok) << c.text;
    // The value is checked only on success; what it holds after a failure is left open.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace vb
