// TMultiplyRun: the Multiply command without its window. It clears the list
// of generated articles, parses the template once per clone worker, runs the
// workers, reports progress and watches for a cancel through a progress
// sink, stops and frees the workers, and returns why the run ended, the
// statistics lines of the message catalogue and every problem the workers
// met. The kept articles stay in the caller's list.
//
// Random draws: every worker owns a TLocalRandom. Its seed is drawn from the
// process-wide generator, or, when the run is given a seed, is that seed for
// the first worker (and that seed plus a fixed step for each further one), so
// a single-worker run with a seed is reproducible.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/msg_array.h"
#include "engine/synonym_source.h"
#include "generation/accepted_shingles.h"
#include "generation/clone_options.h"
#include "generation/clone_thread.h"
#include "generation/clone_thread_shared.h"
#include "similarity/language_lists.h"
#include "threads/progress.h"

namespace vb {

// Why a run ended.
enum class TRunOutcome : uint8_t {
  NotStarted,      // no multiply type was selected
  CountReached,    // the requested number of articles is held
  IterationLimit,  // the iteration limit was reached
  Exhausted,       // the template ran out of combinations
  Cancelled,       // the user cancelled
  Error,           // a worker ended by an error (see the problems)
};

// "CountReached", "IterationLimit", ...
const char* RunOutcomeName(TRunOutcome outcome);

// What the command reads from the window when it starts.
struct TMultiplyRequest {
  // The editor's text: its lines, each followed by CR LF.
  std::string TemplateText;
  const TSynonymSource* Synonyms = nullptr;          // none: no synonym points
  std::vector<std::string> Links;                    // link entries, in list order
  TCloneOptions Options;                             // copied for every worker
  int32_t Mode = ToStored(TGenerationMode::Random);  // "Multiply type:" item; -1 none selected
  const TLanguageWordLists* Languages = nullptr;     // none: no language chosen
};

// How the run is carried out; the defaults are the program's.
struct TMultiplyRunOptions {
  // Number of clone workers; 0 applies the rule of CloneWorkerCount to the
  // processors this process may use.
  int32_t WorkerCount = 0;
  std::optional<uint32_t> Seed;  // see the file comment
  TSimilarityMethod Similarity = TSimilarityMethod::Index;
  // Article files in UTF-8 and with LF line ends instead of Windows-1251
  // and CR LF.
  bool Utf8Files = false;
  bool LfLineEnds = false;
  // Every kept article's highest match with the others (the result's
  // MaxMatches). Costs a full count over the kept lists per kept article:
  // a run that keeps most candidates takes up to about twice as long.
  bool MaxMatches = false;
  // Called on the thread that runs Execute whenever progress is reported,
  // and once more at the end: iterations performed and articles kept so far
  // (every iteration that kept nothing was rejected).
  std::function<void(int64_t iterations, int64_t kept)> Tally = nullptr;
};

struct TMultiplyResult {
  TRunOutcome Outcome = TRunOutcome::NotStarted;
  // The statistics lines, in the catalogue's words ("Time: 00:00:03", ...).
  std::vector<std::string> StatisticsLines;
  // Items of the results list ("Article: 1", ...), one per kept article.
  std::vector<std::string> ResultItems;
  TRunProblems Problems;
  int32_t WorkerCount = 0;
  int32_t Iterations = 0;  // performed, at most the iteration limit
  int32_t Articles = 0;    // kept
  std::chrono::steady_clock::duration Elapsed{};
  TCloneRunState State;  // the shared counters and statistics at the end
  // Articles kept at every whole step of iterations (see TallyCurve).
  std::vector<TTallyPoint> Tally;
  // Every kept article's highest match with any other kept one, by article
  // number - 1; empty when the similarity test did not run or the run was
  // told not to record them.
  std::vector<int32_t> MaxMatches;
  int32_t MaxMatch = -1;  // the run's maximum-match setting; -1 with no MaxMatches
  // The store of accepted shingle lists at the end: its entries (shingles of
  // all accepted lists) and the bytes it holds.
  size_t ShingleEntries = 0;
  size_t SimilarityBytes = 0;
};

// Processors this process may run on (its affinity mask), or 0 when that
// cannot be read.
// Where a run stands for its progress bar: of the two limits (iterations
// performed of the most allowed, articles kept of those asked for) the one
// nearer its end; `total` is at least 1.
struct TRunProgressPosition {
  int64_t Done = 0;
  int64_t Total = 1;
};
TRunProgressPosition RunProgressPosition(int64_t iterations, int64_t maxIterations,
                                         int64_t articles, int64_t articleCount);

int32_t ProcessorCount();

// One worker per processor for the "Random" type with at least 50
// iterations; one otherwise, and one when the processor count is unknown.
int32_t CloneWorkerCount(int32_t processors, int32_t maxIterations, int32_t mode);

// "HH:NN:SS" of whole seconds (hours are not wrapped).
std::string FormatElapsed(std::chrono::seconds elapsed);

// The statistics lines: time, article count, match maximum, minimum and
// average, then characters maximum, minimum and average (full/no SP/no CRLF).
std::vector<std::string> StatisticsLines(const TMsgArray& messages, std::chrono::seconds elapsed,
                                         const TCloneRunState& state);

// "Article: 1", "Article: 2", ... for the articles of the list, at most
// `articleCount` of them.
std::vector<std::string> ResultItems(const TMsgArray& messages, TGeneratedArticles& articles,
                                     int32_t articleCount);

// What the results page shows for the chosen item (choosing an article in its list).
struct TResultArticleView {
  bool Enabled = false;  // a valid item is chosen
  std::string Text;      // the article as written
  // Lengths of the editor's text (its lines, each followed by CR LF), without
  // spaces (code 32), and without CR and LF; the latter two are 0 when the
  // first is.
  int64_t Characters = 0;
  int64_t NoSpaceCharacters = 0;
  int64_t NoCrLfCharacters = 0;
};
TResultArticleView ResultArticleView(TGeneratedArticles& articles, int32_t index);

class TMultiplyRun {
 public:
  // The list, the catalogue and the sink must outlive the run; a null sink
  // reports nothing and never cancels.
  TMultiplyRun(TGeneratedArticles& generatedArticles, const TMsgArray& messages,
               TProgressSink* progress = nullptr, TMultiplyRunOptions options = {});

  // Runs the command to its end and returns its result. Errors of the set-up
  // (before any worker runs) propagate; errors inside workers are reported in
  // the result.
  TMultiplyResult Execute(const TMultiplyRequest& request);

 private:
  TGeneratedArticles& generatedArticles_;
  const TMsgArray& messages_;
  TProgressSink* progress_;
  TMultiplyRunOptions options_;
};

}  // namespace vb
