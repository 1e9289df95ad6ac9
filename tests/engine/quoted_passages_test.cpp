#include "engine/quoted_passages.h"

#include <gtest/gtest.h>

#include <string>

namespace vb {
namespace {

// The passages as the text would read with each one fenced.
std::string Fenced(const std::string& text, char quote) {
  std::string out = text;
  const auto spans = QuotedPassages(text, quote);
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
    out.insert(it->End(), ")))");
    out.insert(it->Start, "(((");
  }
  return out;
}

TEST(QuotedPassages, QuotesPairInTextOrder) {
  const struct {
    char quote;
    const char* text;
    const char* fenced;
  } cases[] = {
      // A passage fenced already still closes its pair: the words between
      // two quoted passages are never taken for one.
      {'"', "Buy \"(((Red Apple Pie)))\" or \"Blue Sky\" today.",
       "Buy \"(((Red Apple Pie)))\" or (((\"Blue Sky\"))) today."},
      {'"', "\"a\" and \"b\"", "(((\"a\"))) and (((\"b\")))"},
      {'"', "\"\" x \"y\"", "\"\" x (((\"y\")))"},
      // A pair holding a bracket or the other quote is left, and still a pair.
      {'"', "\"b (c)\" then \"d\"", "\"b (c)\" then (((\"d\")))"},
      {'"', "\"it's 'x'\" then \"d\"", "\"it's 'x'\" then (((\"d\")))"},
      // An apostrophe inside a word is no quote.
      {'"', "\"Don't Stop\" now", "(((\"Don't Stop\"))) now"},
      {'\'', "Don't say 'yes' or 'no'", "Don't say ((('yes'))) or ((('no')))"},
      // An odd quote at the end opens nothing.
      {'"', "\"a\" 12\" pipe", "(((\"a\"))) 12\" pipe"},
      // Quotes inside a no-change passage, closed or running to the end,
      // do not count.
      {'"', "(((say \"Hi\"))) \"Yo\"", "(((say \"Hi\"))) (((\"Yo\")))"},
      {'"', "(((say \"Hi There\" now", "(((say \"Hi There\" now"},
      // A passage may run over a line break.
      {'"', "\"Big\r\nTown\"", "(((\"Big\r\nTown\")))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Fenced(c.text, c.quote), c.fenced);
  }
}

}  // namespace
}  // namespace vb
