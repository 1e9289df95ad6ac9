/*
 * Tests SimpleHttpEncode and SimpleHttpDecode, which turn text into a stored form with no CR or LF
 * and back again. Control bytes and '+' become %XX, a literal '%' is doubled, and leading and
 * trailing spaces become '+'. Inner spaces and bytes from 0x7F up stay as they are.
 */
#include "config/simple_http.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

struct Case {
  std::string plain;
  std::string stored;
};

TEST(SimpleHttp, EncodesAndDecodesTheStoredForms) {
  const Case cases[] = {
      {"Hello,\r\n world 100%", "Hello,%0D%0A world 100%%"},
      {" a+b ", "+a%2Bb+"},
      {"   ", "+++"},
      {"", ""},
      {"a  b", "a  b"},
      {"  a b  ", "++a b++"},
      {"tab\there", "tab%09here"},
      {std::string("\x01\x1F", 2), "%01%1F"},
      {"\xC0\xEF\xFF\x7F!", "\xC0\xEF\xFF\x7F!"},
      {"50%+", "50%%%2B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SimpleHttpEncode(c.plain), c.stored) << c.plain;
    EXPECT_EQ(SimpleHttpDecode(c.stored), c.plain) << c.stored;
  }
}

TEST(SimpleHttp, DecodeKeepsPercentsThatStartNoEscape) {
  // Decode keeps a '%' not followed by two hex digits or another '%', reads either case of hex
  // digit, and turns any '+' into a space.
  const Case cases[] = {
      {"ab%4", "ab%4"}, {"%G1x", "%G1x"}, {"%", "%"},
      {"x%", "x%"},     {"%2b%2B", "++"}, {"a+b", "a b"},
      {"%%41", "%41"},  {"%4%41", "%4A"}, {"%00", std::string(1, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(SimpleHttpDecode(c.plain), c.stored) << c.plain;
}

TEST(SimpleHttp, EveryByteRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Each input, with or without surrounding spaces, must store without CR or LF and decode to
  // itself.
  for (const std::string& text : {all, " " + all + " ", all + "  ", std::string("%%++  %")}) {
    const std::string stored = SimpleHttpEncode(text);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(SimpleHttpDecode(stored), text);
  }
}

}  // namespace
}  // namespace vb
