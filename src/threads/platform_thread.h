// The thread class the workers rest on: created suspended, started once by
// Resume, a terminate flag the body polls, a wait for the end that keeps
// serving main-thread calls, and Synchronize to run a call on the main
// thread. An exception that escapes the body ends the thread quietly and is
// kept in FatalException.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "threads/manual_reset_event.h"

namespace vb {

// Scheduling priorities. They are recorded only: the standard library gives
// no portable way to set them, and nothing here depends on them.
enum class TThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

class TPlatformThread {
 public:
  TPlatformThread();
  TPlatformThread(const TPlatformThread&) = delete;
  TPlatformThread& operator=(const TPlatformThread&) = delete;
  // Terminates and waits for a thread still running. A derived class whose
  // body uses its own members must have ended the thread before that (see
  // TQueuedCommonThread::StopAndWait).
  virtual ~TPlatformThread();

  // Starts the body of a suspended thread; no effect once it has started.
  void Resume();
  bool Suspended() const { return !started_.load(); }

  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_.load(); }

  // Waits until the body has ended (at once for a thread never started).
  // On the main thread the wait keeps running calls posted to the main
  // thread, so a worker inside Synchronize can finish. Throws
  // std::logic_error when called from the thread itself.
  void WaitFor();
  bool Finished() const { return finished_.IsSet(); }

  void SetPriority(TThreadPriority priority) { priority_ = priority; }
  TThreadPriority Priority() const { return priority_.load(); }

  // The exception that ended the body, if one did; read it after WaitFor.
  std::exception_ptr FatalException() const { return fatalException_; }

 protected:
  virtual void Execute() = 0;

  // Starts the thread with `body` instead of Execute. A class that starts
  // itself from its own constructor uses this with a non-virtual body, so
  // the new thread never dispatches through an object still being built.
  void StartWith(std::function<void()> body);

  // Runs `call` on the main thread and waits for it.
  static void Synchronize(const std::function<void()>& call);

 private:
  void Run(const std::function<void()>& body);

  std::mutex startMutex_;
  std::thread thread_;
  std::atomic<bool> started_{false};
  std::atomic<bool> terminated_{false};
  std::atomic<TThreadPriority> priority_{TThreadPriority::Normal};
  TManualResetEvent finished_;
  std::exception_ptr fatalException_;
};

}  // namespace vb
