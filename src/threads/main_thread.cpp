/*
 * Hands calls from worker threads to the main thread. RunOnMainThread queues a pointer to a
 * PendingCall on the caller's stack and blocks until CheckSynchronize has run it on the main
 * thread and marked it done. The shared Dispatcher holds the main thread's id, the queue, the
 * mutex and condition variable that guard it, and the manual-reset event that tells the main
 * thread calls are waiting.
 */
#include "threads/main_thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace vb {
namespace {

struct PendingCall {
  const std::function<void()>* call = nullptr;
  std::exception_ptr error;
  bool done = false;
};

struct Dispatcher {
  std::atomic<std::thread::id> main_thread{std::this_thread::get_id()};
  std::mutex mutex;
  std::condition_variable done_changed;
  std::deque<PendingCall*> queue;
  TManualResetEvent pending;
};

Dispatcher& TheDispatcher() {
  static Dispatcher dispatcher;
  return dispatcher;
}

// Taken while the program starts, on the thread that runs static
// initialisation: the main thread.
[[maybe_unused]] const bool g_main_thread_known = (TheDispatcher(), true);

}  // namespace

void SetMainThread() { TheDispatcher().main_thread = std::this_thread::get_id(); }

bool IsMainThread() { return TheDispatcher().main_thread.load() == std::this_thread::get_id(); }

void RunOnMainThread(const std::function<void()>& call) {
  if (IsMainThread()) {
    call();
    return;
  }
  Dispatcher& d = TheDispatcher();
  PendingCall pending;
  pending.call = &call;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    d.queue.push_back(&pending);
    d.pending.Set();
  }
  {
    std::unique_lock<std::mutex> lock(d.mutex);
    // The caller stays blocked until done is set, which keeps `pending`, and the call it points
    // to, alive while the main thread still uses them.
    d.done_changed.wait(lock, [&] { return pending.done; });
  }
  if (pending.error) std::rethrow_exception(pending.error);
}

bool CheckSynchronize() {
  if (!IsMainThread()) return false;
  Dispatcher& d = TheDispatcher();
  std::deque<PendingCall*> calls;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    // The whole batch leaves under the lock; calls queued while it runs set the event again and
    // wait for the next CheckSynchronize.
    calls.swap(d.queue);
    d.pending.Reset();
  }
  for (PendingCall* pending : calls) {
    std::exception_ptr error;
    try {
      (*pending->call)();
    } catch (...) {
      error = std::current_exception();
    }
    // done is set under the mutex, so the waiting caller cannot miss the notify.
    std::lock_guard<std::mutex> lock(d.mutex);
    pending->error = error;
    pending->done = true;
    d.done_changed.notify_all();
  }
  return !calls.empty();
}

TManualResetEvent& MainThreadCallsPending() { return TheDispatcher().pending; }

}  // namespace vb
