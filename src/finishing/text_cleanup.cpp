#include "finishing/text_cleanup.h"

#include "text/cp1251.h"
#include "text/regex.h"

namespace vb {
namespace {

// The fixed patterns, compiled once for the process; a TRegex is immutable and
// may be used by every worker at the same time.
struct CleanupPatterns {
  TRegex lineBreak{"[\\x0D\\x0A]"};
  TRegex spaceBeforeMark{"[ \\x0D\\x0A]+([,.:?;!])"};
  // The letter class holds the raw bytes 0xE0-0xFF (Cyrillic а-я). With the
  // ISO 8859-1 tables, caseless matching lets it take capitals too, except
  // Ч (0xD7) and Я (0xDF), which have no partner there.
  // A mark between two digits is part of a number (0.93, 3,5, 10:30) and
  // gets no space: the leading assertion refuses a digit, mark, digit.
  TRegex markBeforeWord{
      "(?!(?<=[0-9])[,.:?;!][0-9])([,.:?;!])([a-z\xE0-\xFF"
      "0-9]{3,})(?=\\ )"};
  TRegex spaceRun{" {2,}"};
  TRegex sentenceBreak{"(\\.\\ +|[\\x0D\\x0A]+|\\.$)"};
};

const CleanupPatterns& Patterns() {
  static const CleanupPatterns patterns;
  return patterns;
}

void CapitalizeSentences(std::string& text) {
  const std::vector<TSynSearch> breaks = FindSentenceBreaks(text);
  // 0-based current position; each break's positions are 1-based.
  size_t current = 0;
  for (const TSynSearch& brk : breaks) {
    const auto start = static_cast<size_t>(brk.Start - 1);
    if (start > current) {
      while (current < text.size() && text[current] == ' ') ++current;
      if (current < text.size()) text[current] = AnsiUpperChar(text[current]);
    }
    current = static_cast<size_t>(brk.End - 1);
  }
  // Text after the last break keeps its case.
}

}  // namespace

std::vector<TSynSearch> FindSentenceBreaks(std::string_view text) {
  std::vector<TSynSearch> breaks;
  for (const TRegexMatch& m : Patterns().sentenceBreak.FindAll(text)) {
    TSynSearch brk;
    brk.Start = static_cast<int32_t>(m.Start() + 1);
    brk.End = static_cast<int32_t>(m.End() + 1);
    breaks.push_back(std::move(brk));
  }
  return breaks;
}

void CleanUpArticle(std::string& text, bool onePerRow, bool deleteSpaces, bool insertSpaces,
                    bool deleteExtraSpaces, bool capitalizeSentences) {
  const CleanupPatterns& p = Patterns();
  if (onePerRow) text = p.lineBreak.ReplaceAll(text, " ");
  if (deleteSpaces) text = p.spaceBeforeMark.ReplaceAll(text, "$1");
  if (insertSpaces) text = p.markBeforeWord.ReplaceAll(text, "$1 $2");
  if (deleteExtraSpaces) text = p.spaceRun.ReplaceAll(text, " ");
  if (capitalizeSentences) CapitalizeSentences(text);
}

}  // namespace vb
