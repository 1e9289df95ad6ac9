// The assembly's record of where each run of an article came from.
#include <gtest/gtest.h>

#include <string>

#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "text/cp1251.h"

namespace vb {
namespace {

// The text a run names: the rewritten template, a variant, or a separator.
std::string_view NamedText(const TParsedTemplate& parse, const TOriginRun& run) {
  if (!run.Block) return parse.TemplateText;
  if (run.Variant == TOriginRun::kSeparator) return run.Block->Separator;
  if (run.Variant == TOriginRun::kListComma) return ", ";
  return run.Block->Variants[static_cast<size_t>(run.Variant)].Text;
}

TEST(ArticleOrigins, RunsCoverTheArticleAndCopyTheTextTheyName) {
  const TSynonymSource store = TSynonymSource::FromStoreLines({"friend||pal||buddy"});
  const char* const templates[] = {
      "plain text only",
      "{a|b {x|y [%p|q|r%]}} tail {c|d}",
      "[#, |2|red|green|blue#] and [#* or |3|one|two|three#].",
      "[% one | two | three %]!",
      "Hello (((keep {this}))) my Friend, FRIEND and friend.",
      "[\r\nfirst|\r\nsecond\r\n] {outer {inner|(((fixed)))}|x}",
      "{a|(%PSI00000001%)b} user text (%PSIzz%) stays out",
  };
  for (const char* templ : templates) {
    SCOPED_TRACE(templ);
    TParsedTemplate parse = ParseTemplateCopy(templ, store);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      TLocalRandom r2(seed), r3(seed);
      // The same draws without origins: the same article.
      std::string plain;
      std::string article;
      TArticleOrigins origins;
      TParsedTemplate twin = ParseTemplateCopy(templ, store);
      AdvanceTemplate(twin.Blocks, TGenerationMode::Random, r2);
      AssembleArticle(twin.Blocks, twin.TemplateText, plain, r2);
      AdvanceTemplate(parse.Blocks, TGenerationMode::Random, r3);
      AssembleArticle(parse.Blocks, parse.TemplateText, article, origins, r3);
      EXPECT_EQ(article, plain);

      size_t next = 0;
      for (const TOriginRun& run : origins) {
        EXPECT_EQ(run.Start, next) << "runs are in order and leave no gap";
        ASSERT_GT(run.Length, 0u);
        next = run.Start + run.Length;
        ASSERT_LE(next, article.size());
        std::string_view named = NamedText(parse, run);
        ASSERT_LE(run.Offset + run.Length, named.size());
        // Synonyms take the letter case of the word as written.
        EXPECT_EQ(AnsiLowerCase(article.substr(run.Start, run.Length)),
                  AnsiLowerCase(named.substr(run.Offset, run.Length)));
      }
      EXPECT_EQ(next, article.size());
    }
  }
}

}  // namespace
}  // namespace vb
