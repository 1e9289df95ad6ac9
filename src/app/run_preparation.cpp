/*
 * Builds the request a Multiply run reads, checks a run before it starts, and supplies the
 * catalogue entries that say how a run ended. PrepareMultiply copies the settings into one heap
 * object, folds the project's clean-up flags into that copy, and points the request at the synonym
 * source held in the same object. PrepareRunOutput runs its checks in a fixed order and makes the
 * output folder only after every check has passed. kOutcomes maps each listed outcome to a
 * catalogue identifier and a default text; it is used both to add missing entries and to look up
 * an outcome's text.
 */
#include "app/run_preparation.h"

#include "app/output_target.h"
#include "generation/article_writer.h"
#include "text/format.h"
#include "text/strings.h"

namespace vb {

void CopyCleanupFlags(const TProject& project, TGenerationSettings& settings) {
  settings.Cleanup = project.CleanupFlags();
}

std::unique_ptr<TPreparedMultiply> PrepareMultiply(const TProject& project,
                                                   const TGenerationSettings& settings,
                                                   const TLanguageWordLists* languages,
                                                   bool notUseOriginalWord, bool withArticle) {
  // The heap object is never copied or moved, so the address taken below for request.Synonyms
  // stays valid for as long as the object lives.
  auto prepared = std::make_unique<TPreparedMultiply>();
  prepared->Settings = settings;
  // The flags go into the prepared copy; the caller's settings are left unchanged.
  CopyCleanupFlags(project, prepared->Settings);
  prepared->Synonyms = project.Synonyms().ToSynonymSource(notUseOriginalWord);
  TMultiplyRequest& request = prepared->Request;
  // Without `withArticle`, TemplateText keeps its default value.
  if (withArticle) request.TemplateText = JoinLinesCrLf(project.ArticleLines());
  request.Synonyms = &prepared->Synonyms;
  request.Links = project.Links().Entries();
  // The options are built from the prepared copy, so they include the project's clean-up flags.
  request.Options = FillCloneOptions(prepared->Settings);
  request.Mode = prepared->Settings.GenerationType;
  request.Languages = languages;
  return prepared;
}

std::optional<TRunRefusal> PrepareRunOutput(const TGenerationSettings& settings,
                                            const std::vector<std::string>& inputs,
                                            int32_t workerCount) {
  // Sequential and parallel workers would each walk the same combinations.
  if (workerCount > 1 && ToGenerationMode(settings.GenerationType) != TGenerationMode::Random)
    return TRunRefusal{
        "More than one worker needs the multiply type \"Random\" (sequential and parallel runs "
        "use one)",
        true};
  // These options are built only to try the prefix; the request gets its own options in
  // PrepareMultiply.
  const TCloneOptions options = FillCloneOptions(settings);
  try {
    // A trial format with counter 1: a bad prefix throws EFormatError here instead of during the
    // run, and the refusal is a file refusal, not a usage one.
    FormatArticlePrefix(options.ArticlePrefix, options.OutputOptions, 1);
  } catch (const EFormatError& e) {
    return TRunRefusal{std::string("Article prefix: ") + e.what(), false};
  }
  // An output that would overwrite an input counts as a usage refusal (Usage true).
  if (auto overwritten = OutputOverwrites(settings, inputs))
    return TRunRefusal{"The output '" + overwritten->Output + "' is one of the run's inputs (" +
                           overwritten->Input + "); choose another target",
                       true};
  if (auto refusal = OutputTargetRefusal(settings)) return TRunRefusal{*refusal, false};
  // This comes last, so nothing is created when any earlier check refuses.
  if (auto error = MakeFolder(OutputFolder(settings))) return TRunRefusal{*error, false};
  return std::nullopt;
}

namespace {

struct OutcomeRow {
  TRunOutcome outcome;
  const char* id;
  const char* text;
};

// Each outcome has one row, so a lookup by outcome finds it, and missing entries are appended in
// this order.
const OutcomeRow kOutcomes[] = {
    {TRunOutcome::CountReached, "MsgEndCount", "the requested number of articles was reached"},
    {TRunOutcome::IterationLimit, "MsgEndIter", "the iteration limit was reached"},
    {TRunOutcome::Exhausted, "MsgEndNoMore", "the template has no further combinations"},
    {TRunOutcome::Cancelled, "MsgEndCancel", "interrupted; the articles made so far are kept"},
    {TRunOutcome::Error, "MsgEndError", "a worker stopped with an error"},
    {TRunOutcome::NotStarted, "MsgEndNoType", "no multiply type selected"},
};

// Text, no caption, the default button, no icon.
std::string Entry(const OutcomeRow& row) {
  return std::string(row.id) + "||" + row.text + "||||||D||||||||";
}

}  // namespace

void AddRunOutcomeMessages(TMsgArray& catalogue) {
  // The existing entries are kept as they are: an identifier the catalogue already has keeps its
  // own text, and only missing rows are appended.
  std::vector<std::string> entries = catalogue.MessagesArray();
  for (const OutcomeRow& row : kOutcomes) {
    if (catalogue.MsgIndex(row.id) >= 0) continue;
    entries.push_back(Entry(row));
  }
  // The whole array is stored once, after every missing row has been added.
  catalogue.SetMessagesArray(std::move(entries));
}

const char* RunOutcomeMessageId(TRunOutcome outcome) {
  for (const OutcomeRow& row : kOutcomes)
    if (row.outcome == outcome) return row.id;
  // An outcome that has no row gives an empty identifier.
  return "";
}

std::string RunOutcomeText(const TMsgArray& catalogue, TRunOutcome outcome) {
  return catalogue.MsgText(RunOutcomeMessageId(outcome));
}

}  // namespace vb
