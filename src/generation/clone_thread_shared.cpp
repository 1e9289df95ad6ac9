/*
 * Keeps the state shared by a run's workers behind one mutex: every method takes the lock only for
 * its own update or copy, and readers get copies rather than references. WorkerEnded wakes
 * WaitForEnded, NextIteration records a tally point at each whole step of iterations, and
 * ArticleKept keeps the kept articles' Accepted values apart from the state copied by State().
 */
#include "generation/clone_thread_shared.h"

#include <algorithm>
#include <limits>

namespace vb {

void TCloneThreadShareData::WorkerStarted() {
  std::lock_guard lock(lock_);
  ++state_.RunningWorkers;
}

void TCloneThreadShareData::WorkerEnded(TWorkerEnd reason) {
  {
    std::lock_guard lock(lock_);
    --state_.RunningWorkers;
    ++state_.EndedWorkers;
    state_.EndReasons.push_back(reason);
  }
  // The notification comes after the lock is released, so a woken waiter can take the lock at
  // once; its predicate rechecks EndedWorkers.
  ended_.notify_all();
}

int32_t TCloneThreadShareData::NextIteration() {
  std::lock_guard lock(lock_);
  // Every worker counts one iteration past the limit before it stops; the
  // counter must not wrap however large the limit.
  if (state_.Iterations < std::numeric_limits<int32_t>::max()) ++state_.Iterations;
  // `done` counts the iterations begun before this one. With kTallyStep 50, the call that raises
  // Iterations to 51 records {50, AcceptedCount}.
  const int32_t done = state_.Iterations - 1;
  if (done > 0 && done % kTallyStep == 0) tally_.push_back({done, state_.AcceptedCount});
  return state_.Iterations;
}

std::vector<TTallyPoint> TCloneThreadShareData::TallyCurve() const {
  std::lock_guard lock(lock_);
  return tally_;
}

void TCloneThreadShareData::ArticleKept(const TArticleMeasures& measures, int32_t held) {
  std::lock_guard lock(lock_);
  AddStatValue(state_.MatchStat, measures.Match);
  AddStatValue(state_.NoCrLfSizeStat, measures.NoCrLfSize);
  AddStatValue(state_.NoSpaceSizeStat, measures.NoSpaceSize);
  AddStatValue(state_.FullSizeStat, measures.FullSize);
  // Numbers may reach this call out of order, so gaps are filled with -1 until their own article
  // arrives: held 3 on an empty vector gives [-1, -1, Accepted].
  state_.AcceptedCount = held;
  if (held >= 1) {
    const auto at = static_cast<size_t>(held - 1);
    if (accepted_.size() <= at) accepted_.resize(at + 1, -1);
    accepted_[at] = measures.Accepted;
  }
}

std::vector<int64_t> TCloneThreadShareData::KeptAcceptedNumbers() const {
  std::lock_guard lock(lock_);
  return accepted_;
}

void TCloneThreadShareData::ReportError(const std::string& text) {
  std::lock_guard lock(lock_);
  auto& errors = state_.Problems.Errors;
  // A linear search that drops repeated texts, so the same error from several workers is listed
  // once.
  if (std::find(errors.begin(), errors.end(), text) == errors.end()) errors.push_back(text);
}

void TCloneThreadShareData::AnchorSkipped(const TSkippedAnchor& skipped) {
  std::lock_guard lock(lock_);
  auto& list = state_.Problems.SkippedAnchors;
  if (std::none_of(list.begin(), list.end(),
                   [&](const TSkippedAnchor& s) { return s.Anchor == skipped.Anchor; }))
    list.push_back(skipped);
}

void TCloneThreadShareData::ReportWriteFailure(const TWriteFailure& failure) {
  std::lock_guard lock(lock_);
  // The post-increment counts every failure but stores only the first one.
  if (state_.Problems.WriteFailures++ == 0) state_.Problems.FirstWriteFailure = failure;
}

TCloneRunState TCloneThreadShareData::State() const {
  std::lock_guard lock(lock_);
  return state_;
}

int32_t TCloneThreadShareData::Iterations() const {
  std::lock_guard lock(lock_);
  return state_.Iterations;
}

bool TCloneThreadShareData::WaitForEnded(int32_t workers, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(lock_);
  // The predicate guards against spurious wake-ups; the check is repeated after a timeout to give
  // the result.
  ended_.wait_for(lock, timeout, [&] { return state_.EndedWorkers >= workers; });
  return state_.EndedWorkers >= workers;
}

}  // namespace vb
