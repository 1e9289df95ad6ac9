// How a long command ended, in the terms both front ends report: done,
// failed (something could not be done or written), or interrupted by the
// user with what was done kept. The command line turns it into its exit
// code. Any thread.
#pragma once

namespace vb {

enum class TCommandEnd { Done, Failed, Interrupted };

}  // namespace vb
