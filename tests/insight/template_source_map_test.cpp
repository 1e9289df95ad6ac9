// Passages of a template and the way an article's characters are traced back
// to them.
#include <gtest/gtest.h>

#include <string>

#include "engine/assembly.h"
#include "insight/article_preview.h"
#include "insight/template_source_map.h"
#include "text/cp1251.h"

namespace vb {
namespace {

// Built once on first use. Its one line makes every case-insensitive "friend" a synonym point.
const TSynonymSource& Store() {
  static const TSynonymSource store = TSynonymSource::FromStoreLines({"friend||pal||buddy"});
  return store;
}

struct Case {
  const char* name;
  const char* templ;
};

// Across 25 random articles per case, every output character must belong to a passage. A character
// copied from the template must also point at that same character, inside its passage's span.
TEST(TemplateSourceMap, EveryCopiedCharacterPointsIntoItsPassage) {
  const Case cases[] = {
      {"fixed text only", "One sentence. Another one!\r\nA new line"},
      {"nested blocks", "{a|b {x|y [%p|q|r%]}} tail {c|d}\r\n"},
      {"square choice on lines", "[\r\nfirst line|\r\nsecond line\r\n] after"},
      {"pick lists", "[#, |2|red|green|blue#] and [#* or |3|one|two|three#]."},
      {"shuffle", "Start [% one | two | three %]!"},
      {"synonyms", "Hello my Friend, FRIEND and friend {friend|foe}."},
      {"protected", "Keep (((this {as|is}))) and {(((fixed)))|free}."},
      {"tags", "[b]bold[/b] {x [i]y[/i]|z} [url=a]"},
      {"user placeholder text", "{a|(%PSI00000001%)b} user (%PSIzz%) end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string templ = c.templ;
    TParsedTemplate parse = ParseTemplateCopy(templ, Store());
    const TTemplateSourceMap map(templ, parse);
    EXPECT_TRUE(map.Exact());
    const auto& passages = map.Passages();
    // A fixed seed makes the 25 articles the same on every run.
    TLocalRandom random(7);
    TTracedArticle traced;
    std::vector<int64_t> positions;
    for (int i = 0; i < 25; ++i) {
      // Each pass first moves the blocks to new choices, then traces the article those choices
      // give.
      AdvanceTemplate(parse.Blocks, TGenerationMode::Random, random);
      TraceArticle(parse, map, random, traced);
      // positions gets one entry per article character: the template offset it was copied from, or
      // -1 if the character was not copied.
      map.PositionsOf(traced.Origins, traced.Article.size(), positions);
      const std::string& article = traced.Article;
      for (size_t k = 0; k < article.size(); ++k) {
        const int32_t p = traced.CharPassages[k];
        ASSERT_GE(p, 0) << "character " << k << " of '" << article << "' has no passage";
        const TPassage& passage = passages[static_cast<size_t>(p)];
        // A synonym's text comes from the store, not the template, so it has no offset. Its
        // passage is the "friend" it replaced, in any letter case.
        if (passage.Kind == TPassageKind::Synonym) {
          EXPECT_EQ(positions[k], -1);
          EXPECT_TRUE(AnsiSameText(map.PassageText(passage), "friend"));
          continue;
        }
        if (positions[k] < 0) {
          // Only the ", " a "*" separator adds.
          EXPECT_EQ(passage.Kind, TPassageKind::Separator);
          continue;
        }
        const auto at = static_cast<size_t>(positions[k]);
        EXPECT_EQ(templ[at], article[k]) << "character " << k << " of '" << article << "'";
        EXPECT_GE(at, passage.Start);
        EXPECT_LT(at, passage.Start + passage.Length);
      }
    }
  }
}

TEST(TemplateSourceMap, PassagesAreCutAtSentencesAndPlacedByLineAndColumn) {
  const std::string templ = "First one. Second {a|b}\r\n  (((Kept.))) [#, |1|x#]";
  TParsedTemplate parse = ParseTemplateCopy(templ, {});
  const TTemplateSourceMap map(templ, parse);
  ASSERT_TRUE(map.Exact());
  std::vector<std::string> seen;
  for (const TPassage& p : map.Passages())
    seen.push_back(std::string(PassageKindName(p.Kind)) + " " + std::to_string(p.Line) + ":" +
                   std::to_string(p.Column) + " '" + std::string(map.PassageText(p)) + "'");
  // Blocks in the order they are met (a block's children first), then the
  // fixed text.
  const std::vector<std::string> expected = {
      "variant 1:20 'a'",     "variant 1:22 'b'",    "protected 2:6 'Kept.'",
      "variant 2:22 'x'",     "separator 2:17 ', '", "fixed 1:1 'First one. '",
      "fixed 1:12 'Second '", "fixed 1:24 '\r\n'",   "fixed 2:1 '  '",
      "fixed 2:14 ' '",
  };
  EXPECT_EQ(seen, expected);
}

// At depth 500 the map is exact. At 5000 it is not, yet tracing must still give exactly one
// passage entry per article character.
TEST(TemplateSourceMap, DeepNestingIsTracedOrLeftOutWithoutHarm) {
  for (int depth : {500, 5000}) {
    std::string templ;
    for (int i = 0; i < depth; ++i) templ += "{a|";
    templ += "z";
    for (int i = 0; i < depth; ++i) templ += "}";
    TParsedTemplate parse = ParseTemplateCopy(templ, {});
    const TTemplateSourceMap map(templ, parse);
    EXPECT_EQ(map.Exact(), depth == 500);
    TLocalRandom random(1);
    TTracedArticle traced;
    AdvanceTemplate(parse.Blocks, TGenerationMode::Random, random);
    TraceArticle(parse, map, random, traced);
    EXPECT_EQ(traced.CharPassages.size(), traced.Article.size());
  }
}

// The tidied text has a capital first letter, no space before '.' and a single space after it.
// Each span still marks where its words sit in that text. The block's choice is the only chosen
// span, and the fixed text is split into three spans around it.
TEST(ArticlePreview, TidiedTextKeepsWhereEachWordCameFrom) {
  const std::string templ = "hello {big|small} world .  the end";
  TParsedTemplate parse = ParseTemplateCopy(templ, {});
  const TTemplateSourceMap map(templ, parse);
  TLocalRandom random(3);
  const TArticlePreview preview = PreviewArticle(parse, map, TCleanupFlags{}, random);
  std::string chosen, fixed;
  for (const TPreviewSpan& s : preview.Spans)
    (s.Chosen ? chosen : fixed) += preview.Text.substr(s.Start, s.Length) + "|";
  EXPECT_TRUE(preview.Text == "Hello big world. the end" ||
              preview.Text == "Hello small world. the end")
      << preview.Text;
  EXPECT_TRUE(chosen == "big|" || chosen == "small|") << chosen;
  EXPECT_EQ(fixed, "Hello | world. |the end|");
}

}  // namespace
}  // namespace vb
