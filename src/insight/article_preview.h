// One article of a template with the passage each of its characters came
// from: the step the template insight repeats for its sample, and the single
// article a live preview shows (words from a choice against fixed text).
// Any thread; works on the caller's parse, which it does not change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/article_origins.h"
#include "engine/template_parser.h"
#include "insight/template_source_map.h"
#include "project/cleanup_flags.h"
#include "similarity/language_lists.h"
#include "text/random.h"

namespace vb {

struct TTracedArticle {
  std::string Article;                // raw, as the similarity test sees it
  TArticleOrigins Origins;            // where each run of it came from
  std::vector<int32_t> CharPassages;  // passage of every character, -1 for none
};

// Assembles the parse's current combination with its origins. `map` must
// have been made from this parse.
void TraceArticle(const TParsedTemplate& parse, const TTemplateSourceMap& map,
                  TRandomSource& random, TTracedArticle& out);

// The passage of every word of the article's normalised text (the words its
// shingles are made of, in order): that of the word's first character.
void WordPassages(const TLanguageWordLists& lists, const TTracedArticle& article,
                  std::vector<int32_t>& out);

// A stretch of the previewed article from one passage.
struct TPreviewSpan {
  uint32_t Start = 0;  // in the tidied article
  uint32_t Length = 0;
  int32_t Passage = -1;  // index into the map's passages; -1: added by the clean-up
  bool Chosen = false;   // the passage is a choice (a variant, synonym or separator)
};

struct TArticlePreview {
  std::string Text;  // the article after clean-up
  std::vector<TPreviewSpan> Spans;
};

// The next article of a Random Multiply (the parse is advanced), tidied with
// `cleanup`, and its spans. Clean-up only moves spaces and changes capitals,
// so every other character keeps its passage.
TArticlePreview PreviewArticle(TParsedTemplate& parse, const TTemplateSourceMap& map,
                               const TCleanupFlags& cleanup, TRandomSource& random);

// The passages of a tidied text, given those of the raw text it came from.
std::vector<int32_t> PassagesAfterCleanup(std::string_view raw,
                                          const std::vector<int32_t>& rawPassages,
                                          std::string_view tidied);

}  // namespace vb
