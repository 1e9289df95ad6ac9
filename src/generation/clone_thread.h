// TCloneThread: one clone worker of a multiply run. It owns its parse of the
// template, its options, its copy of the links and its random generator, and
// repeats one iteration — next combination, similarity test, clean-up, size
// check, encodings and links, numbering and write — until the run's article
// count, its iteration limit, the end of the combinations, a stop request or
// an error. An error ends only this worker and is reported to the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "generation/accepted_shingles.h"
#include "generation/clone_options.h"
#include "generation/clone_thread_shared.h"
#include "similarity/language_lists.h"
#include "text/random.h"
#include "threads/thread_object_list.h"
#include "threads/thread_queued_common.h"

namespace vb {

// The kept articles of the last run: records whose text is the article as
// written (prefix, article, suffix) and whose index is its 1-based number.
using TGeneratedArticles = TThreadObjectList<TVariantItem>;

class TCloneThread : public TQueuedCommonThread {
 public:
  // Created suspended; Resume starts the run. The shared objects must
  // outlive the worker.
  TCloneThread(TGeneratedArticles& generatedArticles, TAcceptedShingles& acceptedShingles,
               TCloneThreadShareData& shareData, const TLanguageWordLists& languages,
               TParsedTemplate parse, TGenerationMode mode, std::vector<std::string> links,
               TCloneOptions options, uint32_t seed);
  ~TCloneThread() override;

 protected:
  void Execute() override;

 private:
  TWorkerEnd RunIterations();
  // Finishes an article that passed the similarity test (clean-up, size
  // check, statistics, encoding, links, then keeping it): an end reason when the run ends here,
  // else none (kept or rejected).
  std::optional<TWorkerEnd> Finish(std::string& article, TShingleList& shingles,
                                   TSimilarityVerdict verdict);
  // Numbers, writes and keeps the finished article under the list's lock.
  std::optional<TWorkerEnd> Keep(const std::string& article, const TArticleMeasures& measures);
  bool CountReached();

  TGeneratedArticles& generatedArticles_;
  TAcceptedShingles& acceptedShingles_;
  TSentenceList blocks_;
  TCloneThreadShareData& shareData_;
  TGenerationMode mode_;
  std::string templateText_;
  const TLanguageWordLists& languages_;
  std::vector<std::string> links_;
  TCloneOptions options_;

  TLocalRandom random_;
  TSimilarityScratch scratch_;
};

}  // namespace vb
