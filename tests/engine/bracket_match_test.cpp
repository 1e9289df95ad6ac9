/*
 * Checks MatchBrackets on a table of templates, each with a '^' marking the caret. The test strips
 * the marker and turns its byte index into a 1-based column and line, counting lines over CRLF
 * breaks. It then compares the open and close tokens, their colour indices and the text at their
 * reported start and length. A second test checks line, column and start across CRLF lines, and
 * what a caret far past the end returns.
 */
#include "engine/bracket_match.h"

#include <gtest/gtest.h>

#include <string>

namespace vb {
namespace {

struct Case {
  const char* text;  // '^' marks the caret
  const char* open;  // expected opening token, "" for none
  // Checked only when the expected token is not empty, since a missing token carries no colour.
  int openColor;
  const char* close;
  int closeColor;
};

TEST(BracketMatch, Table) {
  const Case cases[] = {
      {"{a^|b}", "{", 0, "}", 0},
      {"[#a^|[b|c]|d#]", "[#", 0, "#]", 0},
      {"{a^|b]", "{", 1, "]", 1},
      {"}^", "", 0, "", 0},
      {"^]", "", 0, "]", 0},
      {"{a [b} c^]", "[", 1, "]", 0},
      {"^(((x)))", "(((", 0, ")))", 0},
      {"[ ^{a} ]", "[", 0, "]", 0},
      {"^", "", 0, "", 0},
      {"<<<a\r\nb^>>>", "<<<", 0, ">>>", 0},
      {"[%a%^]", "[%", 0, "%]", 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    const size_t caret = text.find('^');
    text.erase(caret, 1);
    // caret column/line from the index
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i + 1 < caret; ++i)
      if (text[i] == '\r' && text[i + 1] == '\n') ++line, lineStart = i + 2;
    const TBracketMarks m = MatchBrackets(text, static_cast<int>(caret - lineStart) + 1, line);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(m.open.Token(), c.open);
    EXPECT_EQ(m.close.Token(), c.close);
    // Start and length are checked against the caret-free text only for a token that was found.
    if (!m.open.Empty()) {
      EXPECT_EQ(m.open.colorIndex, c.openColor);
      EXPECT_EQ(text.substr(static_cast<size_t>(m.open.start), static_cast<size_t>(m.open.length)),
                c.open);
    }
    if (!m.close.Empty()) {
      EXPECT_EQ(m.close.colorIndex, c.closeColor);
      EXPECT_EQ(
          text.substr(static_cast<size_t>(m.close.start), static_cast<size_t>(m.close.length)),
          c.close);
    }
  }
}

TEST(BracketMatch, PositionAcrossLinesAndClampedCaret) {
  const std::string text = "ab\r\ncd{x\r\ny}";
  TBracketMarks m = MatchBrackets(text, 2, 3);  // after y
  EXPECT_EQ(m.open.line, 2);
  EXPECT_EQ(m.open.column, 3);
  EXPECT_EQ(m.open.start, 6);
  EXPECT_EQ(m.close.line, 3);
  EXPECT_EQ(m.close.column, 2);
  m = MatchBrackets(text, 99, 99);  // past the end: clamped, nothing right of it
  EXPECT_TRUE(m.close.Empty());
  EXPECT_TRUE(m.open.Empty());  // "}" left of the caret pushes "{", which it consumes
}

}  // namespace
}  // namespace vb
