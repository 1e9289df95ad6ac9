/*
 * Runs a thread body once, keeps any exception that escapes it, and signals finished_ when the
 * body ends; WaitFor waits on that event, then joins. On the main thread WaitFor also serves
 * queued main-thread calls, since a body blocked in Synchronize would otherwise never end.
 */
#include "threads/platform_thread.h"

#include <stdexcept>

#include "threads/main_thread.h"

namespace vb {

TPlatformThread::TPlatformThread() = default;

TPlatformThread::~TPlatformThread() {
  if (!started_) return;
  Terminate();
  if (thread_.get_id() == std::this_thread::get_id()) {
    // Destroyed from inside its own body: nobody can wait for it.
    thread_.detach();
    return;
  }
  WaitFor();
}

void TPlatformThread::Resume() {
  StartWith([this] { Execute(); });
}

void TPlatformThread::StartWith(std::function<void()> body) {
  std::lock_guard<std::mutex> lock(startMutex_);
  if (started_) return;
  // started_ is set under startMutex_ after thread_ is assigned, so WaitFor, which takes the same
  // lock, never finds started_ with an empty thread_.
  thread_ = std::thread([this, run = std::move(body)] { Run(run); });
  started_ = true;
}

void TPlatformThread::Run(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    fatalException_ = std::current_exception();
  }
  finished_.Set();
}

void TPlatformThread::WaitFor() {
  {
    std::lock_guard<std::mutex> lock(startMutex_);
    if (!started_) return;
    if (thread_.get_id() == std::this_thread::get_id())
      throw std::logic_error("a thread cannot wait for its own end");
  }
  if (IsMainThread()) {
    while (!finished_.IsSet()) {
      // Position 1 means main-thread calls are waiting: serve them, then loop to check finished_
      // again.
      if (WaitForAnyEvent({&finished_, &MainThreadCallsPending()}) == 1) CheckSynchronize();
    }
  } else {
    finished_.Wait();
  }
  std::lock_guard<std::mutex> lock(startMutex_);
  if (thread_.joinable()) thread_.join();
}

void TPlatformThread::Synchronize(const std::function<void()>& call) { RunOnMainThread(call); }

}  // namespace vb
