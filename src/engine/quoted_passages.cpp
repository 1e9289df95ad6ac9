/*
 * Collects every `quote` character outside the fenced spans, pairs them strictly in text order,
 * and keeps a pair only when its passage is non-empty and free of round brackets, double quotes
 * and stray single quotes.
 */
#include "engine/quoted_passages.h"

#include "text/cp1251.h"

namespace vb {
namespace {

bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= '0' && b <= '9') || IsAnsiLetter(c);
}

bool IsApostrophe(std::string_view text, size_t at) {
  return at > 0 && at + 1 < text.size() && IsWordByte(text[at - 1]) && IsWordByte(text[at + 1]);
}

}  // namespace

std::vector<TMarkupSpan> QuotedPassages(std::string_view text, char quote) {
  const std::vector<TMarkupSpan> fenced = UnchangedSpans(text);
  size_t nextFence = 0;
  std::vector<size_t> quotes;
  for (size_t i = 0; i < text.size(); ++i) {
    while (nextFence < fenced.size() && fenced[nextFence].End() <= i) ++nextFence;
    if (nextFence < fenced.size() && fenced[nextFence].Start <= i) {
      // Jumps to the fence's last byte so that the loop's increment lands just past it; nextFence
      // only moves forward, so each fence is passed once.
      i = fenced[nextFence].End() - 1;
      continue;
    }
    if (text[i] != quote) continue;
    if (quote == '\'' && IsApostrophe(text, i)) continue;
    quotes.push_back(i);
  }
  std::vector<TMarkupSpan> spans;
  // Quotes pair first with second, third with fourth; a rejected pair still uses up both quotes,
  // and an odd last quote opens nothing.
  for (size_t k = 0; k + 1 < quotes.size(); k += 2) {
    const size_t open = quotes[k];
    const size_t close = quotes[k + 1];
    if (close == open + 1) continue;
    bool clean = true;
    for (size_t i = open + 1; i < close && clean; ++i) {
      const char c = text[i];
      if (c == '(' || c == ')' || c == '"') clean = false;
      // An apostrophe inside a passage is a letter of its word.
      if (c == '\'' && !IsApostrophe(text, i)) clean = false;
    }
    if (clean) spans.push_back({open, close - open + 1, TMarkupKind::Unchanged});
  }
  return spans;
}

}  // namespace vb
