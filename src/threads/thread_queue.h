// TThreadSafeQueue: a FIFO of owned items shared between threads, with a
// manual-reset event that is signalled while items wait. Taken entries stay
// at the front as empty slots and are compacted away only once more than
// 16383 have gathered, so Pop never shifts the list. An item is released
// (destroyed) by whoever holds it last; a wake-up token is an item like any
// other, so releasing one, or a queue full of them, is harmless.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "threads/manual_reset_event.h"

namespace vb {

// Base of everything a queue carries.
class TQueueItem {
 public:
  virtual ~TQueueItem() = default;
};

// An item that only asks the consumer to wake up and look.
class TWakeUpToken final : public TQueueItem {};

// An item carrying one value.
template <class T>
class TQueueValue final : public TQueueItem {
 public:
  explicit TQueueValue(T value) : Value(std::move(value)) {}
  T Value;
};

inline std::unique_ptr<TQueueItem> MakeWakeUpToken() { return std::make_unique<TWakeUpToken>(); }

class TThreadSafeQueue {
 public:
  // Pop compacts the list once the head index exceeds this.
  static constexpr size_t kCompactThreshold = 0x3FFF;

  TThreadSafeQueue() = default;
  TThreadSafeQueue(const TThreadSafeQueue&) = delete;
  TThreadSafeQueue& operator=(const TThreadSafeQueue&) = delete;
  ~TThreadSafeQueue();  // releases the items still waiting

  // Appends `item` and signals the event; a null item is ignored.
  void Push(std::unique_ptr<TQueueItem> item);
  // The oldest item, or null when the queue is empty. The event is reset
  // when this leaves the queue empty.
  std::unique_ptr<TQueueItem> Pop();
  // Releases every waiting item, last to first, and resets the event.
  void Clear();

  // Signalled while items wait; the consumer waits on it, then pops until
  // Pop returns null.
  TManualResetEvent& Event() { return event_; }

  size_t Count() const;       // items waiting
  size_t HeadIndex() const;   // taken entries still at the front
  size_t EntryCount() const;  // entries in the list, taken ones included

 private:
  void Compact();  // under mutex_

  size_t head_ = 0;
  std::vector<std::unique_ptr<TQueueItem>> items_;
  mutable std::mutex mutex_;
  TManualResetEvent event_;
};

}  // namespace vb
