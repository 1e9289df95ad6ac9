// Where each piece of an assembled article came from: the rewritten template
// text of the parse, one variant of a block, or the separator of a pick list.
// Filled only when the caller asks for it (the assembly's form that takes an
// origins list); a Multiply run does not.
#pragma once

#include <cstdint>
#include <vector>

namespace vb {

class TParserSentence;

// One run of article characters copied from one text of the parse.
struct TOriginRun {
  uint32_t Start = 0;   // first character in the article
  uint32_t Length = 0;  // characters in the article
  // The block whose text the run was copied from; null for the rewritten
  // template text.
  const TParserSentence* Block = nullptr;
  // The variant of Block (its index in Variants); kSeparator for a pick
  // list's separator, kListComma for the ", " that a separator beginning
  // with "*" puts between the earlier items; unused for the template text.
  int32_t Variant = 0;
  uint32_t Offset = 0;  // where the run starts in that text

  static constexpr int32_t kSeparator = -1;
  static constexpr int32_t kListComma = -2;
};

// The runs of one article, in article order, not overlapping. Characters
// that no run covers do not occur: every output character was copied from
// some text of the parse.
using TArticleOrigins = std::vector<TOriginRun>;

}  // namespace vb
