// Analysis of a template for the command line's check: its blocks by kind,
// how many articles each multiply type can produce, and the brackets that
// pair with nothing and the pick lists that give nothing, by line and column.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/markup_spans.h"
#include "engine/parser_sentences.h"
#include "engine/synonym_source.h"
#include "engine/template_parser.h"

namespace vb {

// A count of articles, exact up to 10^18; above that only "more than".
struct TArticleCount {
  static constexpr uint64_t kLimit = 1'000'000'000'000'000'000ull;
  uint64_t Value = 0;
  bool MoreThanLimit = false;
  std::string Text() const;  // the number, or "more than 10^18"
};

struct TBracketWarning {
  std::string Bracket;       // "{", "}", "[", "]", "(((" or ")))"
  int32_t Line = 0;          // 1-based; a line ends at LF
  int32_t Column = 0;        // 1-based, in characters
  std::string Text() const;  // e.g. line 3, column 7: unmatched "{"
};

// A place in a template: 1-based line (a line ends at LF) and column (in
// characters).
struct TTextPlace {
  int32_t Line = 0;
  int32_t Column = 0;
  bool operator==(const TTextPlace&) const = default;
};

struct TTemplateReport {
  std::array<int64_t, 6> BlocksByKind{};  // indexed by TSentenceKind, every level
  int64_t MovableBlocks = 0;
  TArticleCount SequentialArticles;  // the sum of (variants - 1) over movable blocks
  TArticleCount ParallelArticles;    // the largest variant count - 1 over movable blocks
  TArticleCount RandomArticles;      // distinct combinations of choices
  std::vector<TBracketWarning> Warnings;
  // Where each "[#...#]" without a positive count or without items opens,
  // in text order (as many as BlocksByKind counts for them).
  std::vector<TTextPlace> EmptyPickLists;
  // Store words that the parser takes out of a pick list's head or a tag.
  std::vector<TMarkupHit> MarkupHits;

  int64_t TotalBlocks() const;
};

// Block counts and article counts of a parse.
TTemplateReport AnalyzeBlocks(const TSentenceList& blocks);

// Parses a copy of `text` and analyses it, with the bracket warnings and
// the store words that hit markup.
TTemplateReport AnalyzeTemplate(std::string_view text, const TSynonymSource& synonyms);

// Where the empty pick lists of a parse of `text` open in `text`.
std::vector<TTextPlace> FindEmptyPickLists(std::string_view text, const TParsedTemplate& parsed);

// Brackets that pair with nothing. "(((" pairs with the first ")))" after it
// and everything between is text; "{" and "[" pair with the next unpaired
// "}" or "]", whichever kind it is (as the parser reads them).
std::vector<TBracketWarning> FindUnmatchedBrackets(std::string_view text);

}  // namespace vb
