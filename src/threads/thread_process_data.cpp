/*
 * Runs the worker loop. The thread sleeps on its stop event and its queue's event, and each time
 * the queue's event fires it drains the queue item by item. Each item goes to a copy of the
 * current handler under ProcessLock, directly or through Synchronize. Afterwards currentItem_ is
 * released, so an item the handler did not move out is destroyed here.
 */
#include "threads/thread_process_data.h"

#include <chrono>
#include <thread>

namespace vb {

TProcessDataThread::TProcessDataThread() {
  SetPriority(TThreadPriority::Lower);
  // Non-virtual body: the thread may start while a derived constructor is
  // still running.
  StartWith([this] { Body(); });
}

TProcessDataThread::~TProcessDataThread() {
  // The body uses the queue and the handler: end it before they go.
  StopAndWait();
}

void TProcessDataThread::Stop(bool flag) { TQueuedCommonThread::Stop(flag); }

void TProcessDataThread::SetOnProcess(TProcessDataEvent handler) {
  std::lock_guard<std::mutex> lock(handlerMutex_);
  onProcess_ = std::move(handler);
}

void TProcessDataThread::Execute() { Body(); }

void TProcessDataThread::Body() {
  while (!Stopping()) {
    int woken = WaitForAnyEvent({&StopEvent(), &queue_.Event()});
    if (woken == 1) {
      while (!Stopping()) {
        std::unique_ptr<TQueueItem> item = queue_.Pop();
        if (!item) break;
        currentItem_ = std::move(item);
        if (Stopping()) {
          currentItem_.reset();
          break;
        }
        TProcessDataEvent handler;
        {
          std::lock_guard<std::mutex> lock(handlerMutex_);
          // Copied under handlerMutex_, so SetOnProcess from another thread can replace the
          // handler while this copy runs.
          handler = onProcess_;
        }
        if (handler) {
          std::lock_guard<std::mutex> lock(ProcessLock());
          if (Synchronized())
            Synchronize([&] { handler(*this, currentItem_); });
          else
            handler(*this, currentItem_);
        }
        currentItem_.reset();
        if (Stopping()) break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Terminate();
}

}  // namespace vb
