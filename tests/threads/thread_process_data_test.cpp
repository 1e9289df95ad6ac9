/*
 * Drives TProcessDataThread and TQueuedCommonThread through their lives: queued items reach the
 * handler in order, each is freed unless the handler keeps it, and stopping, destroying or failing
 * a thread ends its body. TRecordingThread wraps the handler to log values and calling thread ids
 * under a mutex, and can hold inside it until released; TProbeThread is a bare worker body. Waits
 * are bounded by kPatience, so a hang fails the test instead of blocking it.
 */
#include "threads/thread_process_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "threads/main_thread.h"
#include "threads/thread_test_support.h"

namespace vb {
namespace {

using testing::TCountedItem;
using testing::WaitUntil;

// Upper bound for the waits below.
constexpr auto kPatience = std::chrono::seconds(2);

// Records the values it processes; optionally holds inside the handler
// until released.
class TRecordingThread : public TProcessDataThread {
 public:
  // The handler logs, then sets entered before holding, so a test that sees entered knows the item
  // is inside the handler; on_item runs last and may take the item.
  explicit TRecordingThread(bool hold = false) : hold_(hold) {
    SetOnProcess([this](TProcessDataThread&, std::unique_ptr<TQueueItem>& item) {
      auto* counted = dynamic_cast<TCountedItem*>(item.get());
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Items that are not TCountedItem, such as the wake-up token, are logged as -1.
        processed_.push_back(counted ? counted->Value() : -1);
        threads_.push_back(std::this_thread::get_id());
      }
      entered.Set();
      if (hold_) release.Wait();
      if (on_item) on_item(item);
    });
  }
  // Stopping here, before this class's events, mutex and vectors are destroyed, keeps a running
  // handler from touching them after they go; the base destructor runs only after they are gone.
  ~TRecordingThread() override { StopAndWait(); }

  // Copies under the lock so the caller reads without racing the handler.
  std::vector<int> Processed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return processed_;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }

  TManualResetEvent entered;
  TManualResetEvent release;
  std::function<void(std::unique_ptr<TQueueItem>&)> on_item;

 private:
  bool hold_;
  std::mutex mutex_;
  std::vector<int> processed_;
  std::vector<std::thread::id> threads_;
};

// Asks the thread to stop, then blocks until its body has ended.
void Shutdown(TQueuedCommonThread& thread) {
  thread.Stop(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  thread.WaitFor();
}

TEST(ProcessDataThread, ProcessesPushedItemsInOrderAndReleasesThem) {
  std::atomic<int> released{0};
  TRecordingThread thread;
  EXPECT_FALSE(thread.Suspended());
  // Unlike TProbeThread below, this thread starts running rather than suspended, at Lower
  // priority.
  EXPECT_EQ(thread.Priority(), TThreadPriority::Lower);
  for (int i = 0; i < 50; ++i) thread.Queue().Push(std::make_unique<TCountedItem>(i, released));
  // released counts item destructions, so 50 means every item was processed and freed.
  ASSERT_TRUE(WaitUntil([&] { return released == 50; }, kPatience));
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[static_cast<size_t>(i)] = i;
  EXPECT_EQ(thread.Processed(), expected);
  Shutdown(thread);
  EXPECT_TRUE(thread.Finished());
  EXPECT_TRUE(thread.Terminated());
}

TEST(ProcessDataThread, ItemPushedDuringProcessingIsTaken) {
  std::atomic<int> released{0};
  TRecordingThread thread;
  std::atomic<bool> pushed{false};
  thread.on_item = [&](std::unique_ptr<TQueueItem>&) {
    // exchange lets only the first handler call push, so exactly one extra item arrives.
    if (!pushed.exchange(true)) thread.Queue().Push(std::make_unique<TCountedItem>(2, released));
  };
  thread.Queue().Push(std::make_unique<TCountedItem>(1, released));
  ASSERT_TRUE(WaitUntil([&] { return released == 2; }, kPatience));
  EXPECT_EQ(thread.Processed(), (std::vector<int>{1, 2}));
}

TEST(ProcessDataThread, HandlerMayKeepTheItem) {
  std::atomic<int> released{0};
  std::vector<std::unique_ptr<TQueueItem>> kept;
  std::mutex kept_mutex;
  {
    TRecordingThread thread;
    thread.on_item = [&](std::unique_ptr<TQueueItem>& item) {
      std::lock_guard<std::mutex> lock(kept_mutex);
      // Moving the item out leaves the handler's pointer empty, so the thread frees nothing and
      // released stays 0 until kept is cleared.
      kept.push_back(std::move(item));
    };
    thread.Queue().Push(std::make_unique<TCountedItem>(1, released));
    // The token is logged as -1, so two logged entries mean both items went through the handler.
    thread.Queue().Push(MakeWakeUpToken());
    ASSERT_TRUE(WaitUntil([&] { return thread.Processed().size() == 2; }, kPatience));
    Shutdown(thread);
  }
  EXPECT_EQ(released, 0);
  kept.clear();
  EXPECT_EQ(released, 1);
}

TEST(ProcessDataThread, ItemsTakenWithoutHandlerAreReleasedUnprocessed) {
  std::atomic<int> released{0};
  // No handler is set, yet the thread still takes the items and frees them.
  TProcessDataThread thread;
  for (int i = 0; i < 3; ++i) thread.Queue().Push(std::make_unique<TCountedItem>(i, released));
  thread.Queue().Push(MakeWakeUpToken());
  EXPECT_TRUE(WaitUntil([&] { return released == 3 && thread.Queue().Count() == 0; }, kPatience));
}

TEST(ProcessDataThread, StopWhileIdleEndsTheBody) {
  TRecordingThread thread;
  Shutdown(thread);
  EXPECT_TRUE(thread.Finished());
  // Shutdown leaves StopRequested set, and an idle body that ended normally leaves no
  // FatalException.
  EXPECT_TRUE(thread.StopRequested());
  EXPECT_EQ(thread.FatalException(), nullptr);
}

TEST(ProcessDataThread, StopWhileBusyFinishesTheItemAndTakesNoMore) {
  std::atomic<int> released{0};
  {
    TRecordingThread thread(/*hold=*/true);
    thread.Queue().Push(std::make_unique<TCountedItem>(1, released));
    // Waits until item 1 is held inside the handler, so the stop arrives mid-item.
    ASSERT_TRUE(thread.entered.WaitFor(kPatience));
    thread.Stop(true);
    // Pushed after the stop, item 2 is never taken; it is freed only when the thread object and
    // its queue are destroyed.
    thread.Queue().Push(std::make_unique<TCountedItem>(2, released));
    thread.release.Set();
    thread.WaitFor();
    EXPECT_EQ(thread.Processed(), std::vector<int>{1});
    EXPECT_EQ(released, 1);
  }
  EXPECT_EQ(released, 2) << "the untaken item goes with the queue";
}

TEST(ProcessDataThread, DestroyWithoutStopEndsTheBodyAndReleasesItems) {
  std::atomic<int> released{0};
  auto thread = std::make_unique<TRecordingThread>();
  for (int i = 0; i < 100; ++i) thread->Queue().Push(std::make_unique<TCountedItem>(i, released));
  // The destructor's StopAndWait ends the body; every item is freed, whether processed or still
  // queued.
  thread.reset();
  EXPECT_EQ(released, 100);
}

TEST(ProcessDataThread, SynchronizedHandlerRunsOnTheMainThread) {
  ASSERT_TRUE(IsMainThread());
  std::atomic<int> released{0};
  TRecordingThread thread;
  // The handler now runs on the main thread, which happens only when that thread calls
  // CheckSynchronize, hence the call inside the wait.
  thread.SetSynchronized(true);
  thread.Queue().Push(std::make_unique<TCountedItem>(1, released));
  ASSERT_TRUE(WaitUntil(
      [&] {
        CheckSynchronize();
        return released == 1;
      },
      kPatience));
  ASSERT_EQ(thread.Threads().size(), 1u);
  EXPECT_EQ(thread.Threads()[0], std::this_thread::get_id());

  // A worker waiting inside a main-thread call still ends: the owner's wait
  // serves the call.
  thread.Queue().Push(std::make_unique<TCountedItem>(2, released));
  // Once the worker's call is pending, Shutdown waits without any CheckSynchronize here, and the
  // expected 1 and 2 show the call was served anyway.
  ASSERT_TRUE(WaitUntil([] { return MainThreadCallsPending().IsSet(); }, kPatience));
  Shutdown(thread);
  EXPECT_EQ(thread.Processed(), (std::vector<int>{1, 2}));
  EXPECT_EQ(released, 2);
}

// A common worker whose body notes what it saw when it first ran.
class TProbeThread : public TQueuedCommonThread {
 public:
  // Stops before the atomics the body writes are destroyed.
  ~TProbeThread() override { StopAndWait(); }
  std::atomic<bool> ran{false};
  std::atomic<bool> saw_stop_at_start{false};
  bool fail = false;

 protected:
  // Records its first look at StopRequested, may throw, then waits on StopEvent until a stop or
  // termination is seen.
  void Execute() override {
    ran = true;
    saw_stop_at_start = StopRequested();
    if (fail) throw std::runtime_error("worker failed");
    while (!StopRequested() && !Terminated()) StopEvent().Wait();
  }
};

TEST(QueuedCommonThread, StopOnSuspendedThreadResumesItAndTheBodySeesIt) {
  TProbeThread thread;
  // A TQueuedCommonThread starts suspended, unlike TProcessDataThread.
  EXPECT_TRUE(thread.Suspended());
  EXPECT_FALSE(thread.StopEvent().IsSet());
  // Stop on a suspended thread sets StopEvent and resumes it, so the body's first check already
  // sees the stop.
  thread.Stop(true);
  EXPECT_FALSE(thread.Suspended());
  EXPECT_TRUE(thread.StopEvent().IsSet());
  thread.WaitFor();
  EXPECT_TRUE(thread.ran);
  EXPECT_TRUE(thread.saw_stop_at_start);
}

TEST(QueuedCommonThread, StopWakesAWaitingBody) {
  TProbeThread thread;
  thread.Resume();
  // The body ran before any stop, so it saw none; Shutdown's stop then wakes its StopEvent wait.
  ASSERT_TRUE(WaitUntil([&] { return thread.ran.load(); }, kPatience));
  EXPECT_FALSE(thread.saw_stop_at_start);
  Shutdown(thread);
  EXPECT_TRUE(thread.Finished());
}

TEST(QueuedCommonThread, NeverStartedOrFailedThreadsAreSafeToWaitForAndDestroy) {
  {
    TProbeThread never_started;
    // WaitFor on a thread never resumed returns, and so does the destructor's StopAndWait.
    never_started.WaitFor();
  }
  TProbeThread failing;
  failing.fail = true;
  failing.Resume();
  failing.WaitFor();
  // The thrown exception is kept as FatalException instead of escaping the thread, and rethrowing
  // it gives back the original type.
  ASSERT_NE(failing.FatalException(), nullptr);
  EXPECT_THROW(std::rethrow_exception(failing.FatalException()), std::runtime_error);
}

}  // namespace
}  // namespace vb
