// What a front end reports after a Multiply run: the statistics lines and
// how the run ended in the message catalogue's words, what each figure
// measures, and whether the run counts as done, failed or interrupted.
// User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "app/command_end.h"
#include "config/msg_array.h"
#include "generation/multiply_run.h"

namespace vb {

// "Ended: <how> (<n> iterations, <w> worker(s))".
std::string RunEndedLine(const TMsgArray& catalogue, const TMultiplyResult& result);

// The statistics lines, one a line, then the ended line, then a note that
// the matches are the articles' before links and prefix.
std::string RunSummaryText(const TMsgArray& catalogue, const TMultiplyResult& result);

// What the statistics line at `index` (in the order of StatisticsLines)
// measures, in a sentence; empty past the last line.
std::string RunStatisticNote(size_t index);

// What the match figures measure: the similarity test's text (before links,
// encoding and prefix) and how to check written articles.
std::string RunMatchNote();

// What the histogram of a run's highest matches shows.
std::string RunHistogramNote();

// Failed when a worker reported an error or an article could not be written;
// else interrupted when the run was cancelled; else done.
TCommandEnd MultiplyEnd(const TMultiplyResult& result);

}  // namespace vb
