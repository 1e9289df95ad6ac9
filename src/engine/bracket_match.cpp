#include "engine/bracket_match.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vb {

std::string_view TBracketMark::Token() const {
  if (pair < 1 || pair > static_cast<int>(kBracketPairs.size())) return {};
  const TBracketPair& p = kBracketPairs[static_cast<size_t>(pair - 1)];
  return element == 0 ? p.open : p.close;
}

namespace {

// 1-based position p: does the text at p start with token?
bool StartsAt(std::string_view text, long p, std::string_view token) {
  if (p < 1) return false;
  const size_t at = static_cast<size_t>(p - 1);
  return at + token.size() <= text.size() && text.compare(at, token.size(), token) == 0;
}

// Column and line (1-based) of a 0-based index.
void LineColumn(std::string_view text, size_t index, int& column, int& line) {
  line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < index && i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      if (i + 2 <= index) {
        ++line;
        lineStart = i + 2;
      }
      ++i;
    }
  }
  column = static_cast<int>(index - lineStart) + 1;
}

// How far the search start moves from the caret so that it does not begin
// inside a token of several characters that the caret touches (the first
// such token found, up to two characters to the left): positive moves left.
long CaretSkip(std::string_view text, long caret) {
  for (long k = 0; k <= 2; ++k) {
    for (const TBracketPair& pair : kBracketPairs) {
      for (int element = 0; element < 2; ++element) {
        std::string_view token = element == 0 ? pair.open : pair.close;
        if (token.size() == 1) continue;
        const long at = caret - k < 1 ? 1 : caret - k;
        if (StartsAt(text, at, token))
          return element == 1 ? k : k - static_cast<long>(token.size());
      }
    }
  }
  return 0;
}

// Characters a token can start with (forward) or end with (backward): the
// search passes every other position over at once.
const std::array<bool, 256>& TokenEdges(bool backward) {
  static const auto edges = [] {
    std::array<std::array<bool, 256>, 2> table{};
    for (const TBracketPair& pair : kBracketPairs)
      for (std::string_view token : {pair.open, pair.close}) {
        table[0][static_cast<unsigned char>(token.front())] = true;
        table[1][static_cast<unsigned char>(token.back())] = true;
      }
    return table;
  }();
  return edges[backward ? 1 : 0];
}

struct TTokenHit {
  int pair = 0;     // 1..6, row of kBracketPairs; 0: no token
  int element = 0;  // 0 opening, 1 closing
  long start = 0;   // 1-based
  std::string_view token;
};

// The first token of the table that starts (forward) or ends (backward) at
// the 1-based position.
TTokenHit TokenAt(std::string_view text, long position, bool backward) {
  for (size_t n = 0; n < kBracketPairs.size(); ++n) {
    for (int element = 0; element < 2; ++element) {
      std::string_view token = element == 0 ? kBracketPairs[n].open : kBracketPairs[n].close;
      const long start = backward ? position - static_cast<long>(token.size()) + 1 : position;
      if (start >= 1 && StartsAt(text, start, token))
        return {static_cast<int>(n) + 1, element, start, token};
    }
  }
  return {};
}

// From the 1-based caret, the nearest token to the left (backward) or the
// right that is not paired in between: an opening token to the left, a
// closing one to the right. Tokens of the other kind met on the way are
// expected to be closed (opened) first; one that closes the wrong pair is
// marked invalid.
bool FindBracket(std::string_view text, long caret, bool backward, TBracketMark& mark) {
  const long textLength = static_cast<long>(text.size());
  long i = caret - CaretSkip(text, caret);
  if (backward) --i;
  std::vector<std::string_view> expected;
  const std::array<bool, 256>& edge = TokenEdges(backward);
  const int searched = backward ? 0 : 1;
  while (i > 0 && i <= textLength) {
    if (!edge[static_cast<unsigned char>(text[static_cast<size_t>(i - 1)])]) {
      i = backward ? i - 1 : i + 1;
      continue;
    }
    const TTokenHit hit = TokenAt(text, i, backward);
    const long step = hit.pair != 0 ? static_cast<long>(hit.token.size()) : 1;
    if (hit.pair != 0) {
      const TBracketPair& pair = kBracketPairs[static_cast<size_t>(hit.pair - 1)];
      if (hit.element != searched) {
        expected.push_back(backward ? pair.open : pair.close);
      } else {
        int color = -1;
        if (expected.empty())
          color = 0;
        else if (expected.back() == hit.token)
          expected.pop_back();
        else
          color = 1;
        if (color >= 0) {
          mark.colorIndex = color;
          mark.element = hit.element;
          mark.pair = hit.pair;
          mark.start = static_cast<int>(hit.start - 1);
          mark.length = static_cast<int>(hit.token.size());
          LineColumn(text, static_cast<size_t>(mark.start), mark.column, mark.line);
          return true;
        }
      }
    }
    i = backward ? i - step : i + step;
  }
  return false;
}

}  // namespace

TBracketMarks MatchBrackets(std::string_view text, int caretColumn, int caretLine) {
  // Character index of the caret: line starts, the line clamped to the last
  // one and the column to the line's length + 1.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(i + 2), ++i;
  const size_t lineIndex =
      caretLine < 1 ? 0 : std::min(static_cast<size_t>(caretLine - 1), starts.size() - 1);
  const size_t lineStart = starts[lineIndex];
  const size_t lineEnd = lineIndex + 1 < starts.size() ? starts[lineIndex + 1] - 2 : text.size();
  const size_t column =
      caretColumn < 1 ? 0 : std::min(static_cast<size_t>(caretColumn - 1), lineEnd - lineStart);
  const long caret = static_cast<long>(lineStart + column) + 1;

  TBracketMarks marks;
  const bool left = FindBracket(text, caret, true, marks.open);
  const bool right = FindBracket(text, caret, false, marks.close);
  if (left && right && marks.open.pair != marks.close.pair) {
    marks.open.colorIndex = 1;
    marks.close.colorIndex = 1;
  }
  return marks;
}

}  // namespace vb
