/*
 * Tests parsing binding lines into a property path, key path and value name, and the text forms of
 * floats and INI integers.
 */
#include "config/wreg_binding.h"

#include <cmath>

#include <gtest/gtest.h>

#include "config/wreg_values.h"

namespace vb {
namespace {

TEST(WregBinding, LinesSplitIntoPropertyPathKeysAndValueName) {
  struct Case {
    std::string line;
    std::string property;
    std::vector<std::string> subKeys;
    std::string value;
  };
  // Fields are trimmed, and the part after the comma splits at backslashes into keys, the last of
  // which is the value name. An empty element ends the path, and anything after a second comma is
  // dropped.
  const Case cases[] = {
      {"Left,Left", "Left", {}, "Left"},
      {"  edtArticle.Lines ,\tArticle  ", "edtArticle.Lines", {}, "Article"},
      {"tbMenu.CurrentDock, Toolbars \\ Menu \\Dock",
       "tbMenu.CurrentDock",
       {"Toolbars", "Menu"},
       "Dock"},
      {"x,A\\\\B", "x", {}, "A"},
      {"x,A\\ \\B", "x", {}, "A"},
      {"x,Key,ignored\\more", "x", {}, "Key"},
      {"x,A\\B\\", "x", {"A"}, "B"},
      {"x", "x", {}, ""},
      {"x,\\A", "x", {}, ""},
      {"mLoadLast.Checked ;, k", "mLoadLast.Checked ;", {}, "k"},
  };
  for (const Case& c : cases) {
    auto b = ParseBindingLine(c.line);
    ASSERT_TRUE(b) << c.line;
    EXPECT_EQ(b->propertyPath, c.property) << c.line;
    EXPECT_EQ(b->subKeys, c.subKeys) << c.line;
    EXPECT_EQ(b->valueName, c.value) << c.line;
  }
  // Blank lines, comment lines and lines with an empty property path give no binding.
  for (const char* line : {"", "   ", "; Left,Left", "  ;Left,Left", ",Key", "  , Key"})
    EXPECT_FALSE(ParseBindingLine(line)) << line;
}

TEST(WregBinding, KeyPathLooksAtNoMoreThan255Elements) {
  std::string line = "x,";
  // The line holds 300 elements k1 to k300, and only the first 255 are read, so k255 is the value
  // name and k1 to k254 are the keys.
  for (int i = 1; i <= 300; ++i) line += (i > 1 ? "\\k" : "k") + std::to_string(i);
  auto b = ParseBindingLine(line);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->valueName, "k255");
  EXPECT_EQ(b->subKeys.size(), 254u);
}

TEST(WregValues, FloatsUseGeneralFormatWithADot) {
  struct Case {
    double value;
    std::string text;
  };
  // Values use up to 15 significant digits and switch to an exponent below 1E-4 and from 1E15 up;
  // each text parses back to the same double.
  const Case cases[] = {
      {0, "0"},           {0.1, "0.1"},
      {-2.5, "-2.5"},     {100, "100"},
      {0.0001, "0.0001"}, {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"}, {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},     {-1.25e20, "-1.25E20"},
      {INFINITY, "INF"},  {-INFINITY, "-INF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFloatGeneral(c.value), c.text);
    double back = -1;
    ASSERT_TRUE(ParseFloatText(c.text, back)) << c.text;
    EXPECT_EQ(back, c.value) << c.text;
  }
  EXPECT_EQ(FormatFloatGeneral(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(FormatFloatGeneral(2.0 / 3), "0.666666666666667");
  EXPECT_EQ(FormatFloatGeneral(std::nan("")), "NAN");
  double v = 0;
  // Surrounding spaces and a plus sign are accepted, but a comma decimal, hex and trailing
  // characters are not.
  EXPECT_TRUE(ParseFloatText(" +2.5e1 ", v));
  EXPECT_EQ(v, 25);
  for (const char* bad : {"", "abc", "1,5", "0x10", "1e", "--1", "1.5x", " . "})
    EXPECT_FALSE(ParseFloatText(bad, v)) << bad;
}

TEST(WregValues, IniIntegersAreDecimalOrHexadecimal) {
  // Integers are decimal, or hex after 0x or $. A leading space is allowed but a trailing one is
  // not, and any failure gives 0. 0xFFFFFFFF wraps to -1, while a decimal too large for 32 bits
  // gives 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"42", 42}, {"-7", -7}, {"0x1F", 31}, {"$10", 16},        {" 12", 12},
      {"12 ", 0}, {"abc", 0}, {"", 0},      {"0xFFFFFFFF", -1}, {"99999999999", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseIniInteger(text), value) << text;
}

}  // namespace
}  // namespace vb
