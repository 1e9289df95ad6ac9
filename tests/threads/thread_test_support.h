// Helpers shared by the worker framework tests: an item that counts its
// releases and a bounded wait for a condition.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "threads/thread_queue.h"

namespace vb::testing {

class TCountedItem : public TQueueItem {
 public:
  TCountedItem(int value, std::atomic<int>& released) : value_(value), released_(released) {}
  ~TCountedItem() override { ++released_; }
  int Value() const { return value_; }

 private:
  int value_;
  std::atomic<int>& released_;
};

// Polls `done` until it holds or two seconds pass.
template <class Pred>
bool WaitUntil(Pred done, std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace vb::testing
