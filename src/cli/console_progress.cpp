/*
 * Shows the progress of long jobs on standard error and turns Ctrl+C into a cancel flag that the
 * job polls. The constructor clears the flag and installs the SIGINT handler, Progress throttles
 * and draws the line, and Finish erases it. The destructor erases it again and restores default
 * SIGINT handling. The flag is shared by every instance.
 */
#include "cli/console_progress.h"

#include <signal.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "cli/io.h"

namespace vb::cli {
namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) { g_interrupted = true; }

}  // namespace

TConsoleProgress::TConsoleProgress(bool quiet) : quiet_(quiet), tty_(isatty(STDERR_FILENO) != 0) {
  // A new job starts uncancelled even after an earlier interrupt.
  g_interrupted = false;
  // Without SA_RESTART: a write blocked on a full pipe returns at Ctrl+C
  // instead of waiting on for the reader.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ::sigaction(SIGINT, &action, nullptr);
  last_ = std::chrono::steady_clock::now();
}

TConsoleProgress::~TConsoleProgress() {
  Finish();
  std::signal(SIGINT, SIG_DFL);
}

void TConsoleProgress::Progress(int64_t done, int64_t total, const std::string& status) {
  if (quiet_) return;
  auto now = std::chrono::steady_clock::now();
  // A terminal is redrawn at most every 100 ms; a pipe or log gets at most one line every 5 s.
  auto wait = tty_ ? std::chrono::milliseconds(100) : std::chrono::milliseconds(5000);
  if (now - last_ < wait) return;
  last_ = now;
  std::string line = ForTerminal(status);
  // With 30 of 120 done the line ends in ' [25%]'; a zero total shows no percentage.
  if (total > 0) line += " [" + std::to_string(done * 100 / total) + "%]";
  if (tty_) {
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  shown_ = true;
}

bool TConsoleProgress::Cancelled() { return g_interrupted.load(); }

void TConsoleProgress::Finish() {
  // Only a drawn terminal line needs erasing, and a second call does nothing.
  if (shown_ && tty_) std::fprintf(stderr, "\r\033[K");
  shown_ = false;
}

}  // namespace vb::cli
