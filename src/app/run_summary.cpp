#include "app/run_summary.h"

#include "app/run_preparation.h"

namespace vb {

std::string RunSummaryText(const TMsgArray& catalogue, const TMultiplyResult& result) {
  std::string text;
  for (const auto& line : result.StatisticsLines) text += line + "\n";
  text += "Ended: " + RunOutcomeText(catalogue, result.Outcome);
  text += " (" + std::to_string(result.Iterations) + " iterations, " +
          std::to_string(result.WorkerCount) + " worker" + (result.WorkerCount == 1 ? "" : "s") +
          ")\n";
  return text;
}

TCommandEnd MultiplyEnd(const TMultiplyResult& result) {
  if (!result.Problems.Errors.empty() || result.Problems.WriteFailures > 0)
    return TCommandEnd::Failed;
  return result.Outcome == TRunOutcome::Cancelled ? TCommandEnd::Interrupted : TCommandEnd::Done;
}

}  // namespace vb
