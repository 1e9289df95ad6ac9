// Listeners of one notifier: order, removal by token, and changes to the
// listener list while a notification runs.
#include <gtest/gtest.h>

#include <string>

#include "text/notifier.h"

namespace vb {
namespace {

TEST(Notifier, ListenersRunInOrderUntilRemoved) {
  TNotifier<int> notifier;
  std::string heard;
  const TListenerToken a = notifier.AddListener([&](int v) { heard += "a" + std::to_string(v); });
  const TListenerToken b = notifier.AddListener([&](int v) { heard += "b" + std::to_string(v); });
  EXPECT_NE(a, b);
  notifier.Notify(1);
  EXPECT_EQ(heard, "a1b1");
  EXPECT_TRUE(notifier.RemoveListener(a));
  EXPECT_FALSE(notifier.RemoveListener(a));
  EXPECT_FALSE(notifier.RemoveListener(0));
  notifier.Notify(2);
  EXPECT_EQ(heard, "a1b1b2");
  EXPECT_EQ(notifier.Count(), 1u);
}

TEST(Notifier, ChangesDuringANotification) {
  TNotifier<> notifier;
  std::string heard;
  TListenerToken second = 0;
  // The first listener removes the second and adds a third.
  notifier.AddListener([&] {
    heard += "1";
    notifier.RemoveListener(second);
    if (notifier.Count() < 3) notifier.AddListener([&] { heard += "3"; });
  });
  second = notifier.AddListener([&] { heard += "2"; });
  notifier.Notify();
  EXPECT_EQ(heard, "1");  // the removed one is skipped, the new one waits
  notifier.Notify();
  EXPECT_EQ(heard, "113");
}

TEST(Notifier, AListenerMayRemoveItself) {
  TNotifier<> notifier;
  int calls = 0;
  TListenerToken self = 0;
  self = notifier.AddListener([&] {
    ++calls;
    notifier.RemoveListener(self);
  });
  notifier.Notify();
  notifier.Notify();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vb
