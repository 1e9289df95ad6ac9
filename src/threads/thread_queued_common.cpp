#include "threads/thread_queued_common.h"

#include <thread>

namespace vb {

TQueuedCommonThread::TQueuedCommonThread() { SetPriority(TThreadPriority::Normal); }

TQueuedCommonThread::~TQueuedCommonThread() {
  // The body waits on StopEvent, which is about to go: end it first.
  if (!Suspended() && !Finished()) StopAndWait();
}

void TQueuedCommonThread::Stop(bool flag) {
  stopRequested_ = flag;
  SetStopEvent(flag);
  if (Suspended()) {
    try {
      Resume();
      std::this_thread::yield();
    } catch (...) {
      // Failing to start the body leaves nothing to stop.
    }
  }
}

void TQueuedCommonThread::SetStopEvent(bool flag) {
  if (flag)
    stopEvent_.Set();
  else
    stopEvent_.Reset();
}

void TQueuedCommonThread::StopAndWait() {
  Stop(true);
  WaitFor();
}

}  // namespace vb
