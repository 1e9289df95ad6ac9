// What a front end reports after a Multiply run: the statistics lines and
// how the run ended in the message catalogue's words, and whether the run
// counts as done, failed or interrupted. User-interface thread.
#pragma once

#include <string>

#include "app/command_end.h"
#include "config/msg_array.h"
#include "generation/multiply_run.h"

namespace vb {

// The statistics lines, one a line, then
// "Ended: <how> (<n> iterations, <w> worker(s))".
std::string RunSummaryText(const TMsgArray& catalogue, const TMultiplyResult& result);

// Failed when a worker reported an error or an article could not be written;
// else interrupted when the run was cancelled; else done.
TCommandEnd MultiplyEnd(const TMultiplyResult& result);

}  // namespace vb
