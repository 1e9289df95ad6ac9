#include "threads/thread_queue.h"

namespace vb {

TThreadSafeQueue::~TThreadSafeQueue() { Clear(); }

void TThreadSafeQueue::Push(std::unique_ptr<TQueueItem> item) {
  if (!item) return;
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back(std::move(item));
  // Signalled under the lock: a consumer that finds the queue empty resets
  // the event under the same lock, so this signal can never be undone by a
  // reset that belongs to an earlier, empty Pop.
  event_.Set();
}

std::unique_ptr<TQueueItem> TThreadSafeQueue::Pop() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::unique_ptr<TQueueItem> result;
  if (head_ < items_.size()) {
    result = std::move(items_[head_]);
    ++head_;
    if (head_ > kCompactThreshold) Compact();
  }
  if (head_ >= items_.size()) event_.Reset();
  return result;
}

void TThreadSafeQueue::Compact() {
  if (head_ == 0) return;
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
}

void TThreadSafeQueue::Clear() {
  std::vector<std::unique_ptr<TQueueItem>> waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting.swap(items_);
    head_ = 0;
    event_.Reset();
  }
  // Released outside the lock, so an item whose destructor touches the
  // queue cannot dead-lock it.
  while (!waiting.empty()) waiting.pop_back();
}

size_t TThreadSafeQueue::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size() - head_;
}

size_t TThreadSafeQueue::HeadIndex() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return head_;
}

size_t TThreadSafeQueue::EntryCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

}  // namespace vb
