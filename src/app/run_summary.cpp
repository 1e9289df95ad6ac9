/*
 * Turns a finished Multiply run's result into what a front end reports. RunSummaryText gives the
 * statistics lines, then the ended line, whose wording comes from the catalogue through
 * RunOutcomeText, then the match note unless the run never started. RunStatisticNote reads a fixed
 * table in the order of StatisticsLines. MultiplyEnd reduces the problems and the outcome to a
 * command end.
 */
#include "app/run_summary.h"

#include "app/run_preparation.h"

namespace vb {

std::string RunEndedLine(const TMsgArray& catalogue, const TMultiplyResult& result) {
  // For example 120 iterations with 2 workers ends "(120 iterations, 2 workers)"; a single worker
  // gives "1 worker".
  return "Ended: " + RunOutcomeText(catalogue, result.Outcome) + " (" +
         std::to_string(result.Iterations) + " iterations, " + std::to_string(result.WorkerCount) +
         " worker" + (result.WorkerCount == 1 ? "" : "s") + ")";
}

std::string RunSummaryText(const TMsgArray& catalogue, const TMultiplyResult& result) {
  std::string text;
  for (const auto& line : result.StatisticsLines) text += line + "\n";
  text += RunEndedLine(catalogue, result) + "\n";
  // A run that never started gets no match note.
  if (result.Outcome != TRunOutcome::NotStarted) text += "Note: " + RunMatchNote() + "\n";
  return text;
}

std::string RunStatisticNote(size_t index) {
  static const char* const kNotes[] = {
      "How long the run took.",
      "Articles that passed the similarity and size tests. With several workers it can exceed "
      "the articles kept: the last ones may pass after the count was reached.",
      "The highest of the kept articles' matches, each with the article kept just before it "
      "(the similarity test's last comparison).",
      "The lowest of the kept articles' matches, each with the article kept just before it.",
      "The average of the kept articles' matches, each with the article kept just before it.",
      "The longest tidied article before encoding, links and prefix: all characters, without "
      "spaces, without line breaks.",
      "The shortest tidied article before encoding, links and prefix: all characters, without "
      "spaces, without line breaks.",
      "The average length of the tidied articles before encoding, links and prefix: all "
      "characters, without spaces, without line breaks.",
  };
  // The table has eight notes; index 8 or higher gives an empty string.
  return index < std::size(kNotes) ? kNotes[index] : std::string();
}

std::string RunMatchNote() {
  return "matches are measured on each article before its links, encoding and prefix are "
         "added; to check the articles written as HTML, compare them as visible text (Compare's "
         "\"Visible text\", compare --visible-text) with the run's shingle length and "
         "language.";
}

std::string RunHistogramNote() {
  return "Each kept article's highest match with any other kept article, earlier or later.";
}

TCommandEnd MultiplyEnd(const TMultiplyResult& result) {
  // Errors and write failures outrank the outcome: a cancelled run with one write failure is
  // Failed, not Interrupted.
  if (!result.Problems.Errors.empty() || result.Problems.WriteFailures > 0)
    return TCommandEnd::Failed;
  return result.Outcome == TRunOutcome::Cancelled ? TCommandEnd::Interrupted : TCommandEnd::Done;
}

}  // namespace vb
