// TProgressSink: how a long operation of the core reports how far it has got
// and learns that the user wants it stopped. The windows put a progress
// window behind it, the command line a status line; null sinks are allowed
// wherever a sink is taken.
//
// Threads: both methods are called from the thread that runs the operation,
// which may be a worker thread (Multiply, ComputeCompare, ReadDictionary).
// An implementation behind a window therefore must not touch widgets from
// them: it hands the numbers to the user-interface thread and answers
// Cancelled() from a flag that thread sets.
#pragma once

#include <cstdint>
#include <string>

namespace vb {

class TProgressSink {
 public:
  virtual ~TProgressSink() = default;
  // `done` of `total` units (bytes, lines, articles) with a status text.
  // Called at moderate intervals; also the place to let pending events
  // through.
  virtual void Progress(int64_t done, int64_t total, const std::string& status) = 0;
  // True once the user has asked to stop.
  virtual bool Cancelled() = 0;
};

}  // namespace vb
