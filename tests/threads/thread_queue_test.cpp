#include "threads/thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "threads/thread_test_support.h"

namespace vb {
namespace {

using testing::TCountedItem;

std::unique_ptr<TQueueItem> Value(int v) { return std::make_unique<TQueueValue<int>>(v); }

int ValueOf(const std::unique_ptr<TQueueItem>& item) {
  auto* value = dynamic_cast<TQueueValue<int>*>(item.get());
  return value ? value->Value : -1;
}

TEST(ThreadSafeQueue, NullPushIsIgnoredAndDoesNotSignal) {
  TThreadSafeQueue queue;
  queue.Push(nullptr);
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_FALSE(queue.Event().IsSet());
  EXPECT_EQ(queue.Pop(), nullptr);
}

// The consumer sleeps on the event and drains until Pop returns null, so the
// event must never be reset while an item waits: resetting it in a Pop that
// leaves items behind, or over a push that came after the last empty Pop,
// would strand that item.
TEST(ThreadSafeQueue, EventIsSignalledExactlyWhileItemsWait) {
  TThreadSafeQueue queue;
  EXPECT_EQ(queue.Pop(), nullptr);
  EXPECT_FALSE(queue.Event().IsSet());
  queue.Push(Value(1));
  queue.Push(Value(2));
  EXPECT_TRUE(queue.Event().IsSet());
  EXPECT_EQ(ValueOf(queue.Pop()), 1);
  EXPECT_TRUE(queue.Event().IsSet()) << "an item still waits";
  EXPECT_EQ(ValueOf(queue.Pop()), 2);
  EXPECT_FALSE(queue.Event().IsSet());
  EXPECT_EQ(queue.Pop(), nullptr);
  EXPECT_FALSE(queue.Event().IsSet());
}

TEST(ThreadSafeQueue, KeepsPushOrderAcrossCompaction) {
  constexpr int kItems = 20000;
  TThreadSafeQueue queue;
  for (int i = 0; i < kItems; ++i) queue.Push(Value(i));
  for (int i = 0; i < kItems; ++i) {
    ASSERT_EQ(ValueOf(queue.Pop()), i);
    if (i == 16382) {
      // 16383 taken: still below the threshold, nothing moved yet.
      EXPECT_EQ(queue.HeadIndex(), 16383u);
      EXPECT_EQ(queue.EntryCount(), static_cast<size_t>(kItems));
    }
    if (i == 16383) {
      EXPECT_EQ(queue.HeadIndex(), 0u);
      EXPECT_EQ(queue.EntryCount(), static_cast<size_t>(kItems - 16384));
    }
  }
  EXPECT_EQ(queue.Pop(), nullptr);
  EXPECT_EQ(queue.Count(), 0u);
}

TEST(ThreadSafeQueue, ClearReleasesOnlyUntakenItems) {
  std::atomic<int> released{0};
  TThreadSafeQueue queue;
  for (int i = 0; i < 5; ++i) queue.Push(std::make_unique<TCountedItem>(i, released));
  auto first = queue.Pop();
  auto second = queue.Pop();
  queue.Clear();
  EXPECT_EQ(released, 3);
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_EQ(queue.HeadIndex(), 0u);
  EXPECT_FALSE(queue.Event().IsSet());
  first.reset();
  second.reset();
  EXPECT_EQ(released, 5);
  // Still usable afterwards.
  queue.Push(Value(7));
  EXPECT_EQ(ValueOf(queue.Pop()), 7);
}

TEST(ThreadSafeQueue, DestroyReleasesWaitingItemsAndWakeUpTokens) {
  std::atomic<int> released{0};
  {
    TThreadSafeQueue queue;
    for (int i = 0; i < 3; ++i) {
      queue.Push(MakeWakeUpToken());
      queue.Push(std::make_unique<TCountedItem>(i, released));
    }
    queue.Pop();  // a token, released here
  }
  EXPECT_EQ(released, 3);
}

// Producers push in bursts while consumers sleep on the event; a lost
// wake-up leaves an item behind with nobody woken, which shows as a
// time-out here.
TEST(ThreadSafeQueue, ConcurrentProducersAndConsumersLoseNothing) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 5000;
  constexpr int kTotal = kProducers * kPerProducer;
  TThreadSafeQueue queue;
  TManualResetEvent all_taken;
  std::atomic<int> taken{0};
  std::atomic<bool> stalled{false};
  std::vector<std::atomic<int>> seen(kTotal);

  auto consume = [&] {
    while (taken < kTotal) {
      int woken = WaitForAnyEvent({&queue.Event(), &all_taken}, std::chrono::seconds(5));
      if (woken < 0) {
        stalled = true;
        all_taken.Set();
        return;
      }
      while (auto item = queue.Pop()) {
        ++seen[static_cast<size_t>(ValueOf(item))];
        if (++taken == kTotal) all_taken.Set();
      }
    }
  };
  std::vector<std::thread> threads;
  threads.emplace_back(consume);
  threads.emplace_back(consume);
  for (int p = 0; p < kProducers; ++p) {
    threads.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        queue.Push(Value(p * kPerProducer + i));
        if (i % 64 == 0) std::this_thread::yield();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(stalled) << "a consumer waited in vain with items in the queue";
  EXPECT_EQ(taken, kTotal);
  for (int i = 0; i < kTotal; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], 1) << "item " << i;
}

TEST(ManualResetEvent, WaitForAnyReportsTheSignalledEventOrTimeOut) {
  TManualResetEvent a, b;
  EXPECT_EQ(WaitForAnyEvent({&a, &b}, std::chrono::milliseconds(5)), -1);
  b.Set();
  EXPECT_EQ(WaitForAnyEvent({&a, &b}), 1);
  a.Set();
  EXPECT_EQ(WaitForAnyEvent({&a, &b}), 0) << "the first of several signalled";
  a.Reset();
  b.Reset();
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    a.Set();
  });
  EXPECT_EQ(WaitForAnyEvent({&b, &a}, std::chrono::seconds(5)), 1);
  setter.join();
}

}  // namespace
}  // namespace vb
