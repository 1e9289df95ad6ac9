/*
 * Builds the manual-reset event on a mutex and condition variable, and lets WaitForAnyEvent wait
 * on several events through one Waiter on its stack. WaitForAnyEvent registers the Waiter on each
 * event, with that event's position, until it meets one already signalled. Set writes its own
 * position into every registered Waiter that has not fired yet and wakes it, so the first Set to
 * reach a waiter decides the result. Before returning, the waiter removes itself from every event
 * it registered on.
 */
#include "threads/manual_reset_event.h"

#include <algorithm>

namespace vb {

struct TManualResetEvent::Waiter {
  std::mutex mutex;
  std::condition_variable woken;
  // -1 until an event fires, then the position of the first event that did.
  int fired = -1;
};

TManualResetEvent::TManualResetEvent(bool initial_state) : signalled_(initial_state) {}

void TManualResetEvent::Set() {
  std::lock_guard<std::mutex> lock(mutex_);
  signalled_ = true;
  changed_.notify_all();
  for (auto& [waiter, position] : waiters_) {
    std::lock_guard<std::mutex> waiter_lock(waiter->mutex);
    if (waiter->fired < 0) waiter->fired = position;
    waiter->woken.notify_one();
  }
}

void TManualResetEvent::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  signalled_ = false;
}

bool TManualResetEvent::IsSet() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return signalled_;
}

void TManualResetEvent::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return signalled_; });
}

bool TManualResetEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return signalled_; });
}

int WaitForAnyEvent(std::initializer_list<TManualResetEvent*> events,
                    std::optional<std::chrono::milliseconds> timeout) {
  TManualResetEvent::Waiter waiter;
  std::vector<TManualResetEvent*> registered;
  registered.reserve(events.size());

  auto unregister = [&] {
    for (TManualResetEvent* event : registered) {
      std::lock_guard<std::mutex> lock(event->mutex_);
      auto& list = event->waiters_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const auto& entry) { return entry.first == &waiter; }),
                 list.end());
    }
  };

  int position = 0;
  for (TManualResetEvent* event : events) {
    std::lock_guard<std::mutex> lock(event->mutex_);
    // A signalled event ends registration, so later events are not looked at: with events 0 and 2
    // already signalled the result is 0.
    if (event->signalled_) {
      // Event lock, then waiter lock: the same order Set uses, so the two cannot dead-lock.
      std::lock_guard<std::mutex> waiter_lock(waiter.mutex);
      if (waiter.fired < 0) waiter.fired = position;
      break;
    }
    event->waiters_.emplace_back(&waiter, position);
    registered.push_back(event);
    ++position;
  }

  {
    std::unique_lock<std::mutex> lock(waiter.mutex);
    auto fired = [&] { return waiter.fired >= 0; };
    if (timeout)
      waiter.woken.wait_for(lock, *timeout, fired);
    else
      waiter.woken.wait(lock, fired);
  }
  unregister();
  // Read after unregistering: no Set can touch the waiter any more.
  return waiter.fired;
}

}  // namespace vb
