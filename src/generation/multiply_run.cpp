/*
 * Runs the Multiply command without a window and supplies the helpers its window uses for
 * progress, statistics and the results page. Execute clears the article list and picks a worker
 * count and seeds. It builds one TCloneThread per worker, each with its own template parse, all
 * sharing the article list, the accepted shingle store and the share data. WaitForWorkers then
 * polls the share data until every worker has ended or the sink cancels, StopWorkers halts and
 * frees the threads, and FillResult reads the final shared state into the result.
 */
#include "generation/multiply_run.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/template_parser.h"
#include "text/random.h"
#include "text/strings.h"

namespace vb {
namespace {

// Seeds of further workers of a seeded run step by the golden ratio.
constexpr uint32_t kSeedStep = 0x9E3779B9u;
// Progress is reported whenever the iteration count crosses a multiple.
constexpr int32_t kProgressStep = 50;

// A function-local static, so one empty instance lives for the whole process and outlives every
// worker that holds a reference to it.
const TLanguageWordLists& NoLanguage() {
  static const TLanguageWordLists lists;
  return lists;
}

const TSynonymSource& NoSynonyms() {
  static const TSynonymSource synonyms;
  return synonyms;
}

// Precedence is fixed: a cancel beats an error, an error beats reaching the count, and that beats
// the iteration limit. For example, one worker ending CountReached and another ending Error gives
// Error. A Stopped end without a user cancel still reports Cancelled, and a run with none of these
// reasons counts as Exhausted.
TRunOutcome OutcomeOf(const TCloneRunState& state, bool cancelled, int32_t articleCount) {
  const auto& reasons = state.EndReasons;
  auto any = [&](TWorkerEnd r) {
    return std::find(reasons.begin(), reasons.end(), r) != reasons.end();
  };
  if (cancelled) return TRunOutcome::Cancelled;
  if (any(TWorkerEnd::Error) || !state.Problems.Errors.empty()) return TRunOutcome::Error;
  if (state.AcceptedCount >= articleCount || any(TWorkerEnd::CountReached))
    return TRunOutcome::CountReached;
  if (any(TWorkerEnd::IterationLimit)) return TRunOutcome::IterationLimit;
  if (any(TWorkerEnd::Stopped)) return TRunOutcome::Cancelled;
  return TRunOutcome::Exhausted;
}

}  // namespace

// Values outside the enum fall through the switch to "Unknown".
const char* RunOutcomeName(TRunOutcome outcome) {
  switch (outcome) {
    case TRunOutcome::NotStarted:
      return "NotStarted";
    case TRunOutcome::CountReached:
      return "CountReached";
    case TRunOutcome::IterationLimit:
      return "IterationLimit";
    case TRunOutcome::Exhausted:
      return "Exhausted";
    case TRunOutcome::Cancelled:
      return "Cancelled";
    case TRunOutcome::Error:
      return "Error";
  }
  return "Unknown";
}

// Iterations are clamped to [0, max(maxIterations, 0)], and the total is at least 1, so a progress
// bar never divides by zero. With no article target, the iteration figures are used alone.
TRunProgressPosition RunProgressPosition(int64_t iterations, int64_t maxIterations,
                                         int64_t articles, int64_t articleCount) {
  TRunProgressPosition byIterations{
      std::clamp<int64_t>(iterations, 0, std::max<int64_t>(maxIterations, 0)),
      std::max<int64_t>(maxIterations, 1)};
  if (articleCount <= 0) return byIterations;
  // Example: 300 of 1000 iterations and 40 of 100 articles give 40*1000 = 40000 > 300*100 = 30000,
  // so the article figures win. On a tie, iterations are used.
  const TRunProgressPosition byArticles{std::clamp<int64_t>(articles, 0, articleCount),
                                        articleCount};
  // a/b > c/d exactly when a*d > c*b (every figure fits 32 bits).
  return byArticles.Done * byIterations.Total > byIterations.Done * byArticles.Total ? byArticles
                                                                                     : byIterations;
}

// Pid 0 asks for the calling thread's affinity mask. When the call fails, the result is 0, which
// CloneWorkerCount turns into a single worker.
int32_t ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// An unknown mode yields an empty optional, which compares unequal to Random and so also gives 1.
// Example: 8 processors with 49 iterations gives 1 worker, and with 50 iterations gives 8.
int32_t CloneWorkerCount(int32_t processors, int32_t maxIterations, int32_t mode) {
  if (processors <= 0 || maxIterations < 50 || ToGenerationMode(mode) != TGenerationMode::Random)
    return 1;
  return processors;
}

// Negative durations print as zero. Hours are not wrapped: 90061 s prints "25:01:01".
std::string FormatElapsed(std::chrono::seconds elapsed) {
  const int64_t total = std::max<int64_t>(elapsed.count(), 0);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
  return buffer;
}

std::vector<std::string> StatisticsLines(const TMsgArray& messages, std::chrono::seconds elapsed,
                                         const TCloneRunState& state) {
  // Wraps each figure as a 64-bit integer argument for the catalogue's format strings.
  auto n = [](int64_t v) { return TFormatArg{v}; };
  const TValueStat& full = state.FullSizeStat;
  const TValueStat& noSpace = state.NoSpaceSizeStat;
  const TValueStat& noCrLf = state.NoCrLfSizeStat;
  return {
      messages.MsgTextFmt("MsgStTime", {TFormatArg{FormatElapsed(elapsed)}}),
      messages.MsgTextFmt("MsgStCntM", {n(state.MatchStat.Count)}),
      messages.MsgTextFmt("MsgStMaxM", {n(state.MatchStat.Max)}),
      messages.MsgTextFmt("MsgStMinM", {n(state.MatchStat.Min)}),
      messages.MsgTextFmt("MsgStAvgM", {n(state.MatchStat.Average)}),
      messages.MsgTextFmt("MsgStMaxC1", {n(full.Max), n(noSpace.Max), n(noCrLf.Max)}),
      messages.MsgTextFmt("MsgStMinC1", {n(full.Min), n(noSpace.Min), n(noCrLf.Min)}),
      messages.MsgTextFmt("MsgStAvgC1", {n(full.Average), n(noSpace.Average), n(noCrLf.Average)}),
  };
}

std::vector<std::string> ResultItems(const TMsgArray& messages, TGeneratedArticles& articles,
                                     int32_t articleCount) {
  // The read access is held only while counting. The count is capped by articleCount, and a
  // negative articleCount gives no items.
  size_t count = 0;
  {
    TGeneratedArticles::TReadAccess list(articles);
    count = std::min(list->Count(), static_cast<size_t>(std::max(articleCount, 0)));
  }
  std::vector<std::string> items;
  items.reserve(count);
  // Items are numbered from 1, matching the article numbers shown to the user.
  for (size_t i = 1; i <= count; ++i)
    items.push_back(messages.MsgTextFmt("MsgArticle", {TFormatArg{static_cast<int64_t>(i)}}));
  return items;
}

TResultArticleView ResultArticleView(TGeneratedArticles& articles, int32_t index) {
  // An out-of-range index leaves the view disabled with empty text, so every character count stays
  // 0.
  TResultArticleView view;
  {
    TGeneratedArticles::TWriteAccess list(articles);
    if (index >= 0 && static_cast<size_t>(index) < list->Count()) {
      view.Enabled = true;
      view.Text = (*list)[static_cast<size_t>(index)]->Text;
    }
  }
  // The editor holds lines; each is followed by CR LF, the last one too.
  const std::string shown = JoinLinesCrLf(SplitLines(view.Text));
  // Counts are taken on the editor form of the text, not the stored one. For example, a shown text
  // "a b\r\n" gives 5 characters, 4 without spaces and 3 without CR and LF.
  view.Characters = static_cast<int64_t>(shown.size());
  if (view.Characters > 0) {
    view.NoSpaceCharacters = view.Characters - std::count(shown.begin(), shown.end(), ' ');
    view.NoCrLfCharacters = view.Characters - std::count(shown.begin(), shown.end(), '\r') -
                            std::count(shown.begin(), shown.end(), '\n');
  }
  return view;
}

TMultiplyRun::TMultiplyRun(TGeneratedArticles& generatedArticles, const TMsgArray& messages,
                           TProgressSink* progress, TMultiplyRunOptions options)
    : generatedArticles_(generatedArticles),
      messages_(messages),
      progress_(progress),
      options_(std::move(options)) {}

namespace {

// Stops the workers still running, at a raised priority, and waits for all.
void StopWorkers(std::vector<std::unique_ptr<TCloneThread>>& workers) {
  // The first pass only asks unfinished workers to stop and raises their priority, so they reach
  // their stop check sooner. The short sleep happens only when some worker was asked.
  bool stopping = false;
  for (auto& worker : workers) {
    if (worker->Finished()) continue;
    worker->Stop(true);
    worker->SetPriority(TThreadPriority::Higher);
    stopping = true;
  }
  if (stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Every worker is joined before clear destroys the threads, so no thread still touches the
  // shared store or the list afterwards.
  for (auto& worker : workers) worker->WaitFor();
  workers.clear();
}

using TWorkers = std::vector<std::unique_ptr<TCloneThread>>;

// Waits for the workers, reporting progress whenever the iteration count
// crosses a multiple of 50, until they have all ended or the user cancels
// (true).
bool WaitForWorkers(const TWorkers& workers, TCloneThreadShareData& shareData,
                    const TCloneOptions& options, TProgressSink* progress,
                    const TMsgArray& messages, const TMultiplyRunOptions& runOptions) {
  // lastStep starts at -1, so the first pass always reports. Integer division groups iterations by
  // 50: 0..49 is step 0 and 50 is step 1.
  const auto workerCount = static_cast<int32_t>(workers.size());
  int32_t lastStep = -1;
  auto allFinished = [&] {
    return std::all_of(workers.begin(), workers.end(), [](const auto& w) { return w->Finished(); });
  };
  for (;;) {
    // Cancel is checked first on every pass, so a cancel wins even when the workers have just
    // ended.
    if (progress && progress->Cancelled()) return true;
    const TCloneRunState state = shareData.State();
    // The loop ends either when the ended-worker counter reaches the worker count or when every
    // thread reports itself finished, whichever is seen first.
    if (state.EndedWorkers >= workerCount || allFinished()) return false;
    if (progress && state.Iterations / kProgressStep != lastStep) {
      lastStep = state.Iterations / kProgressStep;
      const TRunProgressPosition at = RunProgressPosition(
          state.Iterations, options.MaxIterations, state.AcceptedCount, options.ArticleCount);
      progress->Progress(
          at.Done, at.Total,
          messages.MsgTextFmt("MsgProcOf", {TFormatArg{int64_t{state.Iterations}},
                                            TFormatArg{int64_t{options.MaxIterations}},
                                            TFormatArg{int64_t{state.AcceptedCount}},
                                            TFormatArg{int64_t{options.ArticleCount}}}));
      // Iterations passed to Tally are capped at the limit, since workers may overshoot it.
      if (runOptions.Tally)
        runOptions.Tally(std::min(state.Iterations, std::max(options.MaxIterations, 0)),
                         state.AcceptedCount);
    }
    // The 1 ms timeout paces the loop and lets cancel and progress be checked between waits.
    shareData.WaitForEnded(workerCount, std::chrono::milliseconds(1));
  }
}

// The figures of an ended run: outcome, counts, statistics, the result
// items and each kept article's highest match.
void FillResult(TMultiplyResult& result, const TCloneThreadShareData& shareData,
                const TAcceptedShingles& acceptedShingles, const TCloneOptions& options,
                bool cancelled, const TMsgArray& messages, const TMultiplyRunOptions& runOptions,
                TGeneratedArticles& articles) {
  // result.Elapsed must already be set by the caller, because the statistics lines read it.
  result.State = shareData.State();
  result.Problems = result.State.Problems;
  result.Outcome = OutcomeOf(result.State, cancelled, options.ArticleCount);
  result.Iterations = std::min(result.State.Iterations, std::max(options.MaxIterations, 0));
  {
    TGeneratedArticles::TReadAccess list(articles);
    result.Articles = static_cast<int32_t>(list->Count());
  }
  result.StatisticsLines = StatisticsLines(
      messages, std::chrono::duration_cast<std::chrono::seconds>(result.Elapsed), result.State);
  result.ResultItems = ResultItems(messages, articles, options.ArticleCount);
  // Tally points past the capped iteration count are dropped, so the curve ends where the reported
  // iterations do.
  for (const TTallyPoint& point : shareData.TallyCurve())
    if (point.Iterations <= result.Iterations) result.Tally.push_back(point);
  if (runOptions.Tally) runOptions.Tally(result.Iterations, result.Articles);
  if (options.Compare && runOptions.MaxMatches) {
    result.MaxMatch = options.MaxMatch;
    const std::vector<int32_t> highest = acceptedShingles.HighestMatches();
    const std::vector<int64_t> accepted = shareData.KeptAcceptedNumbers();
    result.MaxMatches.reserve(accepted.size());
    // Kept article numbers map to the store's highest matches by accepted id; an id outside that
    // table gives 0.
    for (int64_t id : accepted)
      result.MaxMatches.push_back(id >= 0 && static_cast<size_t>(id) < highest.size()
                                      ? highest[static_cast<size_t>(id)]
                                      : 0);
  }
  result.ShingleEntries = acceptedShingles.Entries();
  result.SimilarityBytes = acceptedShingles.MemoryBytes();
}

}  // namespace

// acceptedShingles and shareData are declared before the workers, so they are destroyed after
// them. StopWorkers also frees the workers before FillResult reads the shared state.
TMultiplyResult TMultiplyRun::Execute(const TMultiplyRequest& request) {
  TMultiplyResult result;
  TAcceptedShingles acceptedShingles(options_.Similarity);
  TCloneThreadShareData shareData;
  generatedArticles_.Clear();
  const std::optional<TGenerationMode> selected = ToGenerationMode(request.Mode);
  // An unselected or unknown mode returns a NotStarted result, but only after the article list has
  // been cleared.
  if (!selected) return result;
  const TGenerationMode mode = *selected;
  const TCloneOptions& options = request.Options;
  const TLanguageWordLists& languages = request.Languages ? *request.Languages : NoLanguage();
  const TSynonymSource& synonyms = request.Synonyms ? *request.Synonyms : NoSynonyms();
  acceptedShingles.RecordHighestMatches(options_.MaxMatches);
  // A negative article count is passed as 0.
  acceptedShingles.ExpectLists(static_cast<size_t>(std::max<int32_t>(options.ArticleCount, 0)));

  const auto started = std::chrono::steady_clock::now();
  const int32_t workerCount =
      options_.WorkerCount > 0
          ? options_.WorkerCount
          : CloneWorkerCount(ProcessorCount(), options.MaxIterations, ToStored(mode));
  result.WorkerCount = workerCount;

  // Every worker gets its own parse, links, options and generator; the
  // shared objects above outlive them all (the workers go first).
  TWorkers workers;
  workers.reserve(static_cast<size_t>(workerCount));
  for (int32_t i = 0; i < workerCount; ++i) {
    // Worker i of a seeded run gets seed + i * kSeedStep, wrapping modulo 2^32. Worker 0 therefore
    // gets the given seed itself.
    const uint32_t seed = options_.Seed ? *options_.Seed + static_cast<uint32_t>(i) * kSeedStep
                                        : TGlobalRandom::Instance().Draw(0xFFFFFFFFu);
    workers.push_back(std::make_unique<TCloneThread>(
        generatedArticles_, acceptedShingles, shareData, languages,
        ParseTemplateCopy(request.TemplateText, synonyms), mode, request.Links, options, seed));
  }
  // Workers are resumed only after every one has been built and has parsed its own template copy.
  for (auto& worker : workers) worker->Resume();
  const bool cancelled =
      WaitForWorkers(workers, shareData, options, progress_, messages_, options_);
  StopWorkers(workers);

  result.Elapsed = std::chrono::steady_clock::now() - started;
  FillResult(result, shareData, acceptedShingles, options, cancelled, messages_, options_,
             generatedArticles_);
  return result;
}

}  // namespace vb
