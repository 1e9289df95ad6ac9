// Small text helpers shared by several layers.
#include <gtest/gtest.h>

#include "text/strings.h"

namespace vb {
namespace {

TEST(HexDigitValue, BothCasesUnlessUpperOnly) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('a', true), -1);
  EXPECT_EQ(HexDigitValue('C', true), 12);
  for (char c : {'g', 'G', ' ', '/', ':', '@', '`', '\xC0'}) EXPECT_EQ(HexDigitValue(c), -1) << c;
}

}  // namespace
}  // namespace vb
