// TQueuedCommonThread: the base of the program's workers. It is created
// suspended with normal priority and adds a stop request: the flag
// StopRequested and the manual-reset StopEvent that a waiting body wakes on.
// Owners end a worker with Stop(true), a short sleep, WaitFor, then destroy
// it; destroying a worker that was never stopped stops and waits for it.
#pragma once

#include <atomic>
#include <mutex>

#include "threads/manual_reset_event.h"
#include "threads/platform_thread.h"

namespace vb {

class TQueuedCommonThread : public TPlatformThread {
 public:
  TQueuedCommonThread();
  ~TQueuedCommonThread() override;

  // Sets StopRequested to `flag` and sets (true) or resets (false)
  // StopEvent. A suspended thread is also resumed, so that its body can
  // see the request, and the caller yields the rest of its time slice.
  virtual void Stop(bool flag);
  void SetStopEvent(bool flag);

  bool StopRequested() const { return stopRequested_.load(); }
  TManualResetEvent& StopEvent() { return stopEvent_; }

 protected:
  // Stop(true), then wait for the body to end. A derived class whose body
  // or handlers use its own members calls this first in its destructor.
  void StopAndWait();

  // Serialises the processing of items.
  std::mutex& ProcessLock() { return processLock_; }

 private:
  TManualResetEvent stopEvent_;
  std::atomic<bool> stopRequested_{false};
  std::mutex processLock_;
};

}  // namespace vb
