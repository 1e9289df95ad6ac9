// A template nested ten thousand levels deep is parsed, advanced, assembled,
// analysed and destroyed without running out of stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "engine/template_report.h"

namespace vb {
namespace {

constexpr int kDepth = 10000;

// Runs `body` on a thread with a 256 KB stack, far too small for one stack
// frame per nesting level.
void RunWithSmallStack(std::function<void()> body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  auto entry = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, entry, &body), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void ChoiceTenThousandLevels() {
  const std::string templ = Repeat("{a", kDepth) + Repeat("|b}", kDepth);
  TParsedTemplate parsed = ParseTemplateCopy(templ, {});
  ASSERT_EQ(parsed.Blocks.size(), 1u);
  int depth = 1;
  for (const TParserSentence* b = parsed.Blocks[0].get(); !b->Children.empty();
       b = b->Children[0].get()) {
    ASSERT_EQ(b->Children.size(), 1u);
    ASSERT_EQ(b->Children[0]->Parent, b);
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);

  // The innermost block moves first.
  ASSERT_TRUE(AdvanceTemplate(parsed.Blocks, TGenerationMode::Sequential));
  EXPECT_EQ(AssembleArticle(parsed.Blocks, parsed.TemplateText),
            std::string(kDepth - 1, 'a') + "b");

  TLocalRandom random(5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(AdvanceTemplate(parsed.Blocks, TGenerationMode::Random, random));
    std::string article = AssembleArticle(parsed.Blocks, parsed.TemplateText, random);
    size_t as = article.find_first_not_of('a');
    EXPECT_TRUE(as == std::string::npos ? article.size() == kDepth : article.substr(as) == "b");
  }

  ASSERT_TRUE(AdvanceTemplate(parsed.Blocks, TGenerationMode::Parallel));
  EXPECT_EQ(AssembleArticle(parsed.Blocks, parsed.TemplateText), "b");

  TTemplateReport report = AnalyzeBlocks(parsed.Blocks);
  EXPECT_EQ(report.BlocksByKind[ToStored(TSentenceKind::Choice)], kDepth);
  EXPECT_EQ(report.RandomArticles.Value, static_cast<uint64_t>(kDepth) + 1);

  parsed.Blocks.clear();
}

TEST(DeepNesting, ChoiceTenThousandLevels) { RunWithSmallStack(ChoiceTenThousandLevels); }

void ShufflesAndSynonymsTenThousandLevels() {
  const std::string templ = Repeat("[% word ", kDepth) + Repeat(" %]", kDepth);
  TParsedTemplate parsed =
      ParseTemplateCopy(templ, TSynonymSource::FromStoreLines({"word||Word||term"}));
  TLocalRandom random(8);
  ASSERT_TRUE(AdvanceTemplate(parsed.Blocks, TGenerationMode::Random, random));
  std::string article = AssembleArticle(parsed.Blocks, parsed.TemplateText, random);
  EXPECT_EQ(article.size(), static_cast<size_t>(kDepth) * 5 - 1);
}

TEST(DeepNesting, ShufflesAndSynonymsTenThousandLevels) {
  RunWithSmallStack(ShufflesAndSynonymsTenThousandLevels);
}

TEST(DeepNesting, DestroyingALongChainOfBlocks) {
  auto root = std::make_unique<TParserSentence>(TSentenceKind::Choice, 1);
  TParserSentence* tail = root.get();
  for (uint32_t i = 2; i <= 200000; ++i) {
    tail->Children.push_back(std::make_unique<TParserSentence>(TSentenceKind::Choice, i));
    tail->Children.back()->Parent = tail;
    tail = tail->Children.back().get();
  }
  // The whole chain goes within the small stack: the thread gets past the
  // destruction (one frame per block would overflow it long before).
  bool destroyed = false;
  RunWithSmallStack([&root, &destroyed] {
    root.reset();
    destroyed = true;
  });
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace vb
