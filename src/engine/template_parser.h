// The template parser: turns an article template into its blocks — no-change
// passages, synonym points and spin blocks — and rewrites the text so that
// every top-level block stands as its placeholder. Accepts any text; markup
// that forms no block stays as written.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/parser_sentences.h"
#include "engine/synonym_source.h"

namespace vb {

// Square-bracket tags of forum markup, compared exactly; "[tag]" with a
// following "[/tag]" is text, not a spin block.
extern const std::array<std::string_view, 29> BbcodeTagNames;
bool IsBbcodeTagName(std::string_view word);

// Parses `text` and rewrites it in place. Returns the top-level blocks: the
// no-change passages outside spin blocks, then the synonym points outside spin
// blocks, then the outermost spin blocks, each group in text order.
TSentenceList ParseTemplate(std::string& text, const TSynonymSource& synonyms);

// One worker's parse: the blocks and the rewritten template text.
struct TParsedTemplate {
  TSentenceList Blocks;
  std::string TemplateText;
};
TParsedTemplate ParseTemplateCopy(std::string_view text, const TSynonymSource& synonyms);

}  // namespace vb
