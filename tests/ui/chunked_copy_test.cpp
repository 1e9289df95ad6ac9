// The copy of a big text taken a few megabytes per turn of the event loop.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <string>

#include "ui/platform/chunked_copy.h"

namespace vb::ui {
namespace {

struct CopyRun {
  explicit CopyRun(size_t bytes) : text(bytes, 'a') {
    for (size_t i = 0; i < text.size(); i += 4093) text[i] = static_cast<char>('b' + i % 20);
    QObject::connect(&copy, &ChunkedCopy::copied,
                     [this](std::shared_ptr<std::string> made) { result = std::move(made); });
  }
  ChunkedCopy::Source Source() {
    return {[this] { return text.size(); },
            [this](size_t from, size_t length) {
              ++reads;
              return std::string_view(text).substr(from, length);
            }};
  }
  std::string text;
  ChunkedCopy copy;
  std::shared_ptr<std::string> result;
  int reads = 0;
};

TEST(ChunkedCopy, ABigTextIsCopiedOverSeveralTurnsAndASmallOneAtOnce) {
  CopyRun big(ChunkedCopy::kChunkBytes * 5 / 2);
  big.copy.Start(big.Source());
  EXPECT_TRUE(big.copy.Copying());
  EXPECT_FALSE(big.result) << "the whole text was copied in one turn";
  QTRY_VERIFY(big.result != nullptr);
  EXPECT_EQ(big.reads, 3);
  EXPECT_TRUE(*big.result == big.text);

  CopyRun small(1000);
  small.copy.Start(small.Source());
  ASSERT_TRUE(small.result);
  EXPECT_EQ(*small.result, small.text);
  EXPECT_FALSE(small.copy.Copying());
}

// A copy that would mix two texts is never delivered: dropped by the
// caller on an edit, or by itself when the length moved between turns.
TEST(ChunkedCopy, AChangeWhileCopyingDropsTheCopy) {
  for (const bool told : {true, false}) {
    CopyRun run(ChunkedCopy::kChunkBytes * 3);
    run.copy.Start(run.Source());
    ASSERT_TRUE(run.copy.Copying());
    run.text += "typed";
    if (told) run.copy.Abandon();
    QTest::qWait(50);
    EXPECT_FALSE(run.result) << told;
    EXPECT_FALSE(run.copy.Copying()) << told;
  }
}

}  // namespace
}  // namespace vb::ui
