// TProcessDataThread: a worker that runs from the end of its constructor,
// sleeps until an item is pushed on its Queue or a stop is requested, and
// hands each item to OnProcess, one at a time, under the processing lock
// (on the main thread when Synchronized). The handler may take an item over
// by moving it out of the reference; otherwise the worker releases it. Items
// taken while no handler is set, or after a stop, are released unprocessed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "threads/thread_queue.h"
#include "threads/thread_queued_common.h"

namespace vb {

class TProcessDataThread;

using TProcessDataEvent =
    std::function<void(TProcessDataThread& thread, std::unique_ptr<TQueueItem>& item)>;

class TProcessDataThread : public TQueuedCommonThread {
 public:
  // Priority below normal (recorded only); the thread starts at once.
  TProcessDataThread();
  // Stops and waits for the body, then releases what is left in Queue.
  ~TProcessDataThread() override;

  void Stop(bool flag) override;

  // Producers push here from any thread.
  TThreadSafeQueue& Queue() { return queue_; }

  // A derived class binds the handler in its own constructor; it may be
  // set or replaced from any thread, and takes effect from the next item.
  void SetOnProcess(TProcessDataEvent handler);

  bool Synchronized() const { return synchronized_.load(); }
  void SetSynchronized(bool value) { synchronized_ = value; }

 protected:
  void Execute() override;

 private:
  void Body();
  bool Stopping() const { return Terminated() || StopRequested(); }

  TThreadSafeQueue queue_;
  std::mutex handlerMutex_;
  TProcessDataEvent onProcess_;
  std::atomic<bool> synchronized_{false};
  std::unique_ptr<TQueueItem> currentItem_;
};

}  // namespace vb
