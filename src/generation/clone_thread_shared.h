// TCloneThreadShareData: what the clone workers of one multiply run share —
// the iteration counter, the number of workers inside their run, the number
// of kept articles, the statistics of the kept articles, and the problems the
// workers met (skipped link anchors among them). One lock guards it all and is held only briefly,
// never while another lock is requested.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "generation/article_writer.h"
#include "similarity/value_stat.h"

namespace vb {

// Why one worker left its run.
enum class TWorkerEnd : uint8_t {
  Running,         // not ended yet
  CountReached,    // the requested number of articles is held
  IterationLimit,  // the run's iterations are used up
  Exhausted,       // the template has no further combination
  Stopped,         // a stop was requested
  Error,           // an error ended it
};

// The sizes and match of one kept article, as its statistics record them.
struct TArticleMeasures {
  int32_t Match = 0;        // the similarity test's match value
  int32_t FullSize = 0;     // the tidied article
  int32_t NoSpaceSize = 0;  // the same without spaces (code 32)
  int32_t NoCrLfSize = 0;   // without CR, LF and the no-link fences
  // Its number among the shingle lists the similarity test accepted (0-based);
  // -1 when the test did not run.
  int64_t Accepted = -1;
};

// What went wrong during a run without ending it for every worker.
struct TRunProblems {
  // The text of every error that ended a worker, once each, in order.
  std::vector<std::string> Errors;
  // Articles whose file could not be written, and the first such failure.
  int32_t WriteFailures = 0;
  TWriteFailure FirstWriteFailure;
  // Link anchors placement skipped, each once, in the order first met.
  std::vector<TSkippedAnchor> SkippedAnchors;
};

// A consistent copy of everything the run shares.
// Articles kept once a run had performed `Iterations` iterations.
struct TTallyPoint {
  int32_t Iterations = 0;
  int32_t Kept = 0;
};

struct TCloneRunState {
  TValueStat MatchStat, FullSizeStat, NoSpaceSizeStat, NoCrLfSizeStat;
  int32_t RunningWorkers = 0;
  int32_t Iterations = 0;
  int32_t AcceptedCount = 0;
  int32_t EndedWorkers = 0;
  std::vector<TWorkerEnd> EndReasons;  // of the ended workers, in order of ending
  TRunProblems Problems;
};

class TCloneThreadShareData : public TSkippedAnchorSink {
 public:
  TCloneThreadShareData() = default;
  TCloneThreadShareData(const TCloneThreadShareData&) = delete;
  TCloneThreadShareData& operator=(const TCloneThreadShareData&) = delete;

  // A worker enters its run.
  void WorkerStarted();
  // A worker leaves its run (also after an error).
  void WorkerEnded(TWorkerEnd reason);
  // Counts one more iteration of the run and returns the new count.
  int32_t NextIteration();
  // Records a kept article: its statistics, and `held` as the number of
  // articles kept so far (the article's own number).
  void ArticleKept(const TArticleMeasures& measures, int32_t held);
  void ReportError(const std::string& text);
  void ReportWriteFailure(const TWriteFailure& failure);
  void AnchorSkipped(const TSkippedAnchor& skipped) override;

  TCloneRunState State() const;
  // The Accepted of every kept article, by article number - 1.
  std::vector<int64_t> KeptAcceptedNumbers() const;
  int32_t Iterations() const;
  // The kept count at every whole step of iterations, taken as the next
  // iteration starts: with one worker it is the same for the same seed,
  // however the run was timed.
  std::vector<TTallyPoint> TallyCurve() const;
  static constexpr int32_t kTallyStep = 50;
  // Waits until `workers` workers have ended or `timeout` passes; true when
  // they have.
  bool WaitForEnded(int32_t workers, std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable ended_;
  TCloneRunState state_;
  std::vector<int64_t> accepted_;  // kept apart: State() is copied often
  std::vector<TTallyPoint> tally_;
};

}  // namespace vb
