// Bracket matching for the article editor: from a caret in a template, the
// nearest unclosed opening spin token to the left and the nearest unopened
// closing token to the right, each marked matched or invalid. Pure function
// of a text snapshot; safe from any thread.
#pragma once

#include <array>
#include <string_view>

namespace vb {

struct TBracketPair {
  std::string_view open;
  std::string_view close;
};

// The six token pairs; the order decides which token is recognised first.
inline constexpr std::array<TBracketPair, 6> kBracketPairs{
    {{"(((", ")))"}, {"<<<", ">>>"}, {"[#", "#]"}, {"[%", "%]"}, {"{", "}"}, {"[", "]"}}};

struct TBracketMark {
  int colorIndex = 0;  // 0 matched, 1 invalid
  int element = 0;     // 0 opening token, 1 closing token
  int pair = 0;        // 1..6, row of kBracketPairs
  int start = 0;       // 0-based index into the text (CR LF counts two)
  int column = 0;      // 1-based column of the first character
  int line = 0;        // 1-based line
  int length = 0;      // 0: nothing found
  bool Empty() const { return length == 0; }
  std::string_view Token() const;
  bool operator==(const TBracketMark&) const = default;
};

struct TBracketMarks {
  TBracketMark open;   // search to the left of the caret
  TBracketMark close;  // search to the right
};

// `text` is the article with lines joined by CR LF; the caret is 1-based
// (column, line), clamped to the text.
TBracketMarks MatchBrackets(std::string_view text, int caretColumn, int caretLine);

}  // namespace vb
