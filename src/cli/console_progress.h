// Progress of long jobs on the terminal: a status line on standard error
// (rewritten in place when it is a terminal, otherwise a line every few
// seconds), and Ctrl+C asks the job to stop and keep what it has.
#pragma once

#include <chrono>
#include <string>

#include "threads/progress.h"

namespace vb::cli {

class TConsoleProgress : public TProgressSink {
 public:
  explicit TConsoleProgress(bool quiet = false);
  ~TConsoleProgress() override;
  void Progress(int64_t done, int64_t total, const std::string& status) override;
  bool Cancelled() override;
  void Finish();  // ends the status line

 private:
  bool quiet_;
  bool tty_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace vb::cli
