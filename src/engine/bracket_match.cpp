#include "engine/bracket_match.h"

#include <algorithm>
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

bool FindBracket(std::string_view text, long P, bool backward, TBracketMark& mark) {
  const long L = static_cast<long>(text.size());
  long skip = 0;
  bool found = false;
  for (long k = 0; k <= 2 && !found; ++k) {
    for (const TBracketPair& pair : kBracketPairs) {
      for (int element = 0; element < 2 && !found; ++element) {
        std::string_view token = element == 0 ? pair.open : pair.close;
        if (token.size() == 1) continue;
        long at = P - k < 1 ? 1 : P - k;
        if (StartsAt(text, at, token)) {
          found = true;
          skip = element == 1 ? k : k - static_cast<long>(token.size());
        }
      }
      if (found) break;
    }
  }
  long i = P - skip;
  if (backward) --i;
  std::vector<std::string_view> expected;
  // Characters a token can start with (forward) or end with (backward):
  // every other position is passed over at once.
  static const auto edges = [] {
    std::array<std::array<bool, 256>, 2> table{};
    for (const TBracketPair& pair : kBracketPairs)
      for (std::string_view token : {pair.open, pair.close}) {
        table[0][static_cast<unsigned char>(token.front())] = true;
        table[1][static_cast<unsigned char>(token.back())] = true;
      }
    return table;
  }();
  const std::array<bool, 256>& edge = edges[backward ? 1 : 0];
  while (i > 0 && i <= L) {
    if (!edge[static_cast<unsigned char>(text[static_cast<size_t>(i - 1)])]) {
      i = backward ? i - 1 : i + 1;
      continue;
    }
    long step = 1;
    int hitPair = 0, hitElement = 0;
    long hitStart = 0;
    for (size_t n = 0; n < kBracketPairs.size() && hitPair == 0; ++n) {
      for (int element = 0; element < 2; ++element) {
        std::string_view token = element == 0 ? kBracketPairs[n].open : kBracketPairs[n].close;
        const long start = backward ? i - static_cast<long>(token.size()) + 1 : i;
        if (start < 1) continue;
        if (StartsAt(text, start, token)) {
          hitPair = static_cast<int>(n) + 1;
          hitElement = element;
          hitStart = start;
          step = static_cast<long>(token.size());
          break;
        }
      }
    }
    if (hitPair != 0) {
      const TBracketPair& pair = kBracketPairs[static_cast<size_t>(hitPair - 1)];
      const int searched = backward ? 0 : 1;
      if (hitElement != searched) {
        expected.push_back(backward ? pair.open : pair.close);
      } else {
        std::string_view token = hitElement == 0 ? pair.open : pair.close;
        int color = -1;
        if (expected.empty())
          color = 0;
        else if (expected.back() == token)
          expected.pop_back();
        else
          color = 1;
        if (color >= 0) {
          mark.colorIndex = color;
          mark.element = hitElement;
          mark.pair = hitPair;
          mark.start = static_cast<int>(hitStart - 1);
          mark.length = static_cast<int>(token.size());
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
  const long P = static_cast<long>(lineStart + column) + 1;

  TBracketMarks marks;
  const bool left = FindBracket(text, P, true, marks.open);
  const bool right = FindBracket(text, P, false, marks.close);
  if (left && right && marks.open.pair != marks.close.pair) {
    marks.open.colorIndex = 1;
    marks.close.colorIndex = 1;
  }
  return marks;
}

}  // namespace vb
