// Strings of the JSON reports: escaped, and always well-formed UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "app/json_text.h"

namespace vb {
namespace {

TEST(JsonString, EscapesAndKeepsEveryReportValidUtf8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain.txt", "\"plain.txt\""},
      {"a \"quoted\" \\ name", "\"a \\\"quoted\\\" \\\\ name\""},
      {"tab\there\n", "\"tab\\u0009here\\u000a\""},
      {"\xD1\x81\xD0\xB0\xD0\xB4.txt", "\"\xD1\x81\xD0\xB0\xD0\xB4.txt\""},  // UTF-8 kept
      {"\xF1\xE0\xE4.txt", "\"\\ufffd\\ufffd\\ufffd.txt\""},                 // Windows-1251 bytes
      {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                                    // overlong '/'
      {"cut \xE2\x82", "\"cut \\ufffd\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vb
