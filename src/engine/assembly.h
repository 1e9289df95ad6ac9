// Variant selection and article assembly: moves the blocks of a parse to
// their next combination in one of the three multiply types and builds the
// text of one article from the current combination. Works without recursion,
// so any nesting depth is safe. Random draws come from the TRandomSource
// passed in; a worker may use a generator of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/article_origins.h"
#include "engine/parser_sentences.h"
#include "text/random.h"
#include "text/stored_enum.h"

namespace vb {

enum class TGenerationMode : uint8_t {
  Sequential = 0,  // one block moves one variant forward per iteration
  Random = 1,      // every movable block takes a random variant
  Parallel = 2,    // every block not yet at its last variant moves forward
};
// The mode a stored item index names; nothing for -1 or an unknown one.
inline std::optional<TGenerationMode> ToGenerationMode(int32_t stored) {
  return EnumFromStored(stored, TGenerationMode::Sequential, TGenerationMode::Parallel);
}

// True for kinds that never move (None, Unchanged); nothing inside them moves either.
bool IsFixedKind(TSentenceKind kind);

// Moves the block and its subtree; true when any `Current` changed.
bool AdvanceSentence(TParserSentence& block, TGenerationMode mode,
                     TRandomSource& random = TGlobalRandom::Instance());

// One iteration's selection step over the top-level blocks; false when
// nothing could move (the run ends).
bool AdvanceTemplate(const TSentenceList& blocks, TGenerationMode mode,
                     TRandomSource& random = TGlobalRandom::Instance());

// The block's text for the current combination, nested blocks expanded.
std::string SentenceText(const TParserSentence& block,
                         TRandomSource& random = TGlobalRandom::Instance());

// Replaces every "(%PSI" ... "%)" of `text` by the text of the block of
// `blocks` it names, or by nothing when it names none; returns the number of
// placeholders replaced.
int32_t ExpandPlaceholders(const TSentenceList& blocks, std::string& text,
                           TRandomSource& random = TGlobalRandom::Instance());

// One raw article: the rewritten template with its placeholders expanded.
// The second form reuses `article`'s storage (it must not be the template).
std::string AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                            TRandomSource& random = TGlobalRandom::Instance());
void AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                     std::string& article, TRandomSource& random = TGlobalRandom::Instance());
// The same, also recording where every run of the article came from; the
// same random draws give the same article as the forms above.
void AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                     std::string& article, TArticleOrigins& origins,
                     TRandomSource& random = TGlobalRandom::Instance());

}  // namespace vb
