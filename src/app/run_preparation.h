// Preparing a Multiply run from what the program holds: the generation
// settings, the project (article, synonyms, links and its clean-up options)
// and the article language. Both front ends start a run through these, and
// the words for how a run ended come from the message catalogue.
// User-interface thread (the prepared request is then read by the run).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/msg_array.h"
#include "engine/synonym_source.h"
#include "generation/clone_options.h"
#include "generation/multiply_run.h"
#include "project/project.h"
#include "similarity/language_lists.h"

namespace vb {

// The project's clean-up options go into the settings of the run.
void CopyCleanupFlags(const TProject& project, TGenerationSettings& settings);

// A request with the synonym source it points to; neither copied nor moved,
// so the pointer stays good.
struct TPreparedMultiply {
  TPreparedMultiply() = default;
  TPreparedMultiply(const TPreparedMultiply&) = delete;
  TPreparedMultiply& operator=(const TPreparedMultiply&) = delete;

  TGenerationSettings Settings;  // as the run uses them (clean-up flags copied in)
  TSynonymSource Synonyms;
  TMultiplyRequest Request;
};

// What the Multiply button reads when pressed: the settings with the
// project's clean-up flags, the editor's text, the synonym store (without the
// original word as a synonym when `notUseOriginalWord`), the links and the
// language's word lists (none: no language chosen). Without `withArticle`
// the template text is left empty for the caller to fill (a window hands
// its editor's text to a worker that converts it there).
std::unique_ptr<TPreparedMultiply> PrepareMultiply(const TProject& project,
                                                   const TGenerationSettings& settings,
                                                   const TLanguageWordLists* languages,
                                                   bool notUseOriginalWord,
                                                   bool withArticle = true);

// Why a run must not start: the text both front ends show, and whether it
// is about how the run was asked for (the command line's usage error)
// rather than about the files.
struct TRunRefusal {
  std::string Message;
  bool Usage = false;
};

// Checks a run before it starts and changes nothing until every check has
// passed, in this order: more than one worker needs the type "Random"; a
// prefix that takes the counter must be a format for one integer; no
// output file may be one of `inputs` (the project, the language file, the
// settings files); the target must be able to take the articles. Then the
// missing output folder is made. The refusal, or nothing when the run may
// start.
std::optional<TRunRefusal> PrepareRunOutput(const TGenerationSettings& settings,
                                            const std::vector<std::string>& inputs,
                                            int32_t workerCount);

// The catalogue entries for how a run ended ("MsgEndCount", "MsgEndIter",
// "MsgEndNoMore", "MsgEndCancel", "MsgEndError", "MsgEndNoType"), added to
// a catalogue that does not have them yet.
void AddRunOutcomeMessages(TMsgArray& catalogue);
// The identifier of an outcome's entry, and its text from the catalogue.
const char* RunOutcomeMessageId(TRunOutcome outcome);
std::string RunOutcomeText(const TMsgArray& catalogue, TRunOutcome outcome);

}  // namespace vb
