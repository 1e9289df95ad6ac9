/*
 * Checks the checksum helpers and the running statistics. StringCrc32 must equal the bitwise
 * complement of the standard CRC-32. TCrcPrefixes, after Assign, must give any range's checksum
 * exactly as StringCrc32 gives it for that substring. AddStatValue must keep true extremes in any
 * order, round the average half to even, and keep a total wide enough that it does not wrap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "similarity/crc_utils.h"
#include "similarity/value_stat.h"

namespace vb {
namespace {

// An empty input gives all ones here, because the standard CRC-32 of nothing is 0 and this one is
// its complement.
TEST(StringCrc32, IsTheComplementOfStandardCrc32) {
  const struct {
    std::string text;
    uint32_t want;
  } cases[] = {
      {"", 0xFFFFFFFFu},
      {"abc", 0xCADBBE3Du},
      {"123456789", ~0xCBF43926u},               // the standard check value
      {std::string("\0\xFF", 2), ~0x6CDBFD72u},  // every bit of a byte counts
  };
  for (const auto& c : cases) EXPECT_EQ(StringCrc32(c.text), c.want) << c.text;
}

// 9000 random bytes, including zero bytes, are checked over 2000 random ranges, and every fourth
// range is cut to at most 96 bytes so that short ranges are also covered.
TEST(TCrcPrefixes, SubstringsEqualTheirDirectChecksum) {
  std::mt19937 rng(3);
  std::string text(9000, '\0');
  for (char& c : text) c = static_cast<char>(rng());
  TCrcPrefixes prefixes;
  prefixes.Assign(text);
  std::uniform_int_distribution<size_t> pos(0, text.size());
  for (int i = 0; i < 2000; ++i) {
    size_t a = pos(rng), b = pos(rng);
    if (a > b) std::swap(a, b);
    if (i % 4 == 0) b = std::min(text.size(), a + i % 97);  // short ones too
    ASSERT_EQ(prefixes.SubstringCrc32(a, b), StringCrc32(std::string_view(text).substr(a, b - a)))
        << a << ".." << b;
  }
  EXPECT_EQ(prefixes.SubstringCrc32(0, text.size()),
            StringCrc32(text));  // longer than the operators
  // An empty range gives the same value as an empty string.
  EXPECT_EQ(prefixes.SubstringCrc32(5, 5), 0xFFFFFFFFu);
}

TEST(AddStatValue, KeepsTrueExtremesWhateverTheOrder) {
  const struct {
    std::vector<int32_t> values;
    int32_t max, min, average;
  } cases[] = {
      {{5, 0, 7}, 7, 0, 4},  // a 0 is a value, not "unset"
      {{0, 5, 7}, 7, 0, 4},   {{7, 5, 0}, 7, 0, 4},
      {{-3, -8}, -3, -8, -6},  // -5.5 rounds to the even -6
      {{12, 13}, 13, 12, 12},  // 12.5 -> 12
      {{13, 14}, 14, 13, 14},  // 13.5 -> 14
      {{0}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TValueStat stat;
    int32_t last = 0;
    for (int32_t v : c.values) last = AddStatValue(stat, v);
    EXPECT_EQ(stat.Max, c.max);
    EXPECT_EQ(stat.Min, c.min);
    EXPECT_EQ(stat.Average, c.average);
    EXPECT_EQ(last, c.average);
    EXPECT_EQ(stat.Count, static_cast<int32_t>(c.values.size()));
  }
}

// Three values of 2,000,000,000 sum to 6,000,000,000, which does not fit an int32_t, so Total must
// be a wider type while Average still fits.
TEST(AddStatValue, TotalOfManyLargeValuesDoesNotOverflow) {
  TValueStat stat;
  for (int i = 0; i < 3; ++i) AddStatValue(stat, 2'000'000'000);
  EXPECT_EQ(stat.Total, 6'000'000'000);
  EXPECT_EQ(stat.Average, 2'000'000'000);
}

}  // namespace
}  // namespace vb
