// The stages of the template parser, one function each, in the order
// ParseTemplate runs them. Each works on the text in place, appends the
// blocks it makes to the result list and draws block ids from one allocator.
// Exposed for tests that compare the stages with a step-by-step rendering.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/parser_sentences.h"
#include "engine/synonym_source.h"

namespace vb::parser_stages {

// Block ids of one parse: a running counter from 1 that skips every number
// the template text itself already names in the placeholder form, so that user
// text can never stand for, or be taken for, one of the parse's blocks.
class TIdAllocator {
 public:
  explicit TIdAllocator(std::string_view original_text);
  uint32_t Next();

 private:
  uint32_t next_ = 1;
  std::unordered_set<uint32_t> taken_;
};

// Stage 1: "(((" ... ")))" passages become Unchanged blocks.
void ExtractUnchangedBlocks(std::string& text, TSentenceList& result, TIdAllocator& ids);

// Stages 2 and 3: words and phrases of the word list become Synonym blocks
// and are replaced by their placeholders.
void ExtractSynonymPoints(std::string& text, TSentenceList& result, TIdAllocator& ids,
                          const TSynonymSource& synonyms);

// Stages 4 and 5: spin blocks, innermost first, with tag protection and
// nesting; square-bracket tags stay in the text as written. The blocks
// already in `result` must be in id order, as the allocator hands ids out.
void ExtractSpinBlocks(std::string& text, TSentenceList& result, TIdAllocator& ids);

// The kind rules of a spin block whose variants have just been split from its
// content: `opening` is '[' or '{', `run` the "#"/"%" run after it.
void SetSpinKind(TParserSentence& block, char opening, std::string_view run);

}  // namespace vb::parser_stages
