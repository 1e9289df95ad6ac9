/*
 * Exercises TThreadObjectList: who destroys an item when it leaves the list, and whether readers
 * share the lock while writers exclude everyone. Reads go through BeginRead/EndRead or a
 * TReadAccess scope, writes through LockList/UnlockList, a TWriteAccess scope, or Add and Clear,
 * which take the lock themselves. The threaded tests use atomics, WaitUntil and a short sleep so
 * that a lock letting the other side in shows up as a flag set too early.
 */
#include "threads/thread_object_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "threads/thread_test_support.h"

namespace vb {
namespace {

using testing::WaitUntil;

// Counts its own destruction into a shared counter, which is how the tests see whether the list
// deleted an item.
struct TTracked {
  TTracked(int v, std::atomic<int>& destroyed) : value(v), destroyed_(destroyed) {}
  ~TTracked() { ++destroyed_; }
  int value;
  std::atomic<int>& destroyed_;
};

TEST(ObjectList, OwningListDestroysWhatLeavesItPlainListDoesNot) {
  struct Case {
    bool owns;
    int destroyed_after_removals;  // Delete, Remove, and Extract (whose result is dropped)
    int destroyed_after_clear;
  };
  // The owning list destroys three items on removal and the last two at Clear; the plain list
  // destroys none, and all five die only when keep is cleared.
  for (const Case& c : {Case{true, 3, 5}, Case{false, 0, 0}}) {
    SCOPED_TRACE(c.owns ? "owning" : "not owning");
    std::atomic<int> destroyed{0};
    // Declared outside the list's scope so the plain list's pointers stay valid until after it is
    // gone; for the owning list its entries end up empty.
    std::vector<std::unique_ptr<TTracked>> keep;  // owners of the plain list's items
    {
      TThreadObjectList<TTracked> list(c.owns);
      std::vector<TTracked*> items;
      for (int i = 0; i < 5; ++i) {
        keep.push_back(std::make_unique<TTracked>(i, destroyed));
        // The owning list gets the pointer from release() and takes it over; the plain list gets
        // get(), so keep stays the owner.
        items.push_back(c.owns ? keep.back().release() : keep.back().get());
        list.Add(items.back());
      }
      {
        TThreadObjectList<TTracked>::TWriteAccess access(list);
        access->Delete(0);
        EXPECT_TRUE(access->Remove(items[1]));
        // Removing the same pointer twice finds nothing the second time and returns false.
        EXPECT_FALSE(access->Remove(items[1]));
        auto extracted = access->Extract(items[2]);
        ASSERT_NE(extracted, nullptr);
        // Extract hands back a unique_ptr even from the plain list; releasing it leaves keep as
        // the only owner, so nothing is deleted twice.
        if (!c.owns) extracted.release();
        EXPECT_EQ(access->Count(), 2u);
        // Items 0, 1 and 2 are gone, leaving 3 and 4, so index 0 holds value 3.
        EXPECT_EQ((*access)[0]->value, 3);
      }
      EXPECT_EQ(destroyed, c.destroyed_after_removals);
      list.Clear();
      EXPECT_EQ(destroyed, c.destroyed_after_clear);
      // Even a quick count through BeginRead has to be paired with EndRead to drop the read lock.
      EXPECT_EQ(list.BeginRead().Count(), 0u);
      list.EndRead();
    }
    keep.clear();
    EXPECT_EQ(destroyed, 5);
  }
}

TEST(ThreadObjectList, ReadersShareTheList) {
  TThreadObjectList<int> list(true);
  list.Add(std::make_unique<int>(1));
  std::atomic<int> inside{0};
  std::atomic<bool> together{true};
  auto reader = [&] {
    // Each reader holds the read lock while waiting for the other; if reads excluded each other
    // the first would time out and clear together.
    const auto& items = list.BeginRead();
    ++inside;
    // Both readers must be inside at once for either to leave.
    if (!WaitUntil([&] { return inside == 2; })) together = false;
    EXPECT_EQ(items.Count(), 1u);
    list.EndRead();
  };
  std::thread r1(reader), r2(reader);
  r1.join();
  r2.join();
  EXPECT_TRUE(together);
}

TEST(ThreadObjectList, ReadersAndWritersExcludeEachOther) {
  enum class Held { Read, Write };
  enum class Wants { Add, Clear, LockList, BeginRead };
  struct Case {
    Held held;
    Wants wants;
  };
  // A held read lock must block Add, Clear and LockList; a held write lock must block BeginRead,
  // Add and LockList.
  const Case cases[] = {{Held::Read, Wants::Add},      {Held::Read, Wants::Clear},
                        {Held::Read, Wants::LockList}, {Held::Write, Wants::BeginRead},
                        {Held::Write, Wants::Add},     {Held::Write, Wants::LockList}};
  for (const Case& c : cases) {
    // The trace label is held * 10 + wants, so Write with BeginRead shows 13 and Read with
    // LockList shows 2.
    SCOPED_TRACE(static_cast<int>(c.held) * 10 + static_cast<int>(c.wants));
    TThreadObjectList<int> list(true);
    list.Add(std::make_unique<int>(1));
    if (c.held == Held::Read)
      list.BeginRead();
    else
      list.LockList();
    std::atomic<bool> done{false};
    std::thread other([&] {
      switch (c.wants) {
        case Wants::Add:
          list.Add(std::make_unique<int>(2));
          break;
        case Wants::Clear:
          list.Clear();
          break;
        case Wants::LockList:
          list.LockList();
          list.UnlockList();
          break;
        case Wants::BeginRead:
          list.BeginRead();
          list.EndRead();
          break;
      }
      done = true;
    });
    // 30 ms gives the other thread time to get in if the lock failed; done still false means it is
    // waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done) << "got in while the list was held";
    if (c.held == Held::Read)
      list.EndRead();
    else
      list.UnlockList();
    // Once the lock is let go the other thread must finish, so the join returns and done is true.
    other.join();
    EXPECT_TRUE(done);
  }
}

// A writer rewrites every item in several steps; readers must always see
// one consistent generation.
TEST(ThreadObjectList, ReaderNeverSeesAHalfDoneWrite) {
  TThreadObjectList<int> list(true);
  for (int i = 0; i < 32; ++i) list.Add(std::make_unique<int>(0));
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::thread writer([&] {
    for (int generation = 1; generation <= 100; ++generation) {
      // The write lock is held over all 32 stores, with a yield between them to give readers every
      // chance to look mid-generation.
      TObjectList<int>& items = list.LockList();
      for (int* item : items) {
        *item = generation;
        std::this_thread::yield();
      }
      list.UnlockList();
    }
    stop = true;
  });
  auto reader = [&] {
    while (!stop) {
      // The read lock is held for the scope, so every item must equal the first; any difference is
      // counted as torn.
      TThreadObjectList<int>::TReadAccess items(list);
      for (int* item : *items)
        if (*item != *(*items)[0]) ++torn;
    }
  };
  std::thread r1(reader), r2(reader);
  writer.join();
  r1.join();
  r2.join();
  EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace vb
