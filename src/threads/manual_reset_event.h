// A manual-reset event: once set it stays signalled, releasing every waiter,
// until it is reset. WaitForAnyEvent waits for the first of several events,
// the way the workers wait for "stop" or "an item arrived" at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vb {

class TManualResetEvent {
 public:
  explicit TManualResetEvent(bool initial_state = false);
  TManualResetEvent(const TManualResetEvent&) = delete;
  TManualResetEvent& operator=(const TManualResetEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;

  void Wait();
  // False when the time ran out before the event was set.
  bool WaitFor(std::chrono::milliseconds timeout);

 private:
  friend int WaitForAnyEvent(std::initializer_list<TManualResetEvent*>,
                             std::optional<std::chrono::milliseconds>);
  struct Waiter;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_;
  // Multi-event waiters registered on this event, with the position this
  // event has in their list.
  std::vector<std::pair<Waiter*, int>> waiters_;
};

// Waits until one of `events` is signalled and returns its position in the
// list (the first signalled one when several already are), or -1 when
// `timeout` ran out. A waiter is released by a Set even when the event is
// reset again before the waiter gets to run.
int WaitForAnyEvent(std::initializer_list<TManualResetEvent*> events,
                    std::optional<std::chrono::milliseconds> timeout = std::nullopt);

}  // namespace vb
