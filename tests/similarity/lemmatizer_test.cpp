#include "similarity/lemmatizer.h"

#include <gtest/gtest.h>

#include "support/cp1251_text.h"
#include "text/cp1251.h"

namespace vb {
namespace {

using vb::testing::W;

TEST(TLanguageWordLists, PreparesListsLikeTheLanguageLoader) {
  const TLanguageWordLists lists(".,", {"The", "", "A"}, {"EST", "er"}, {"s", "", "ies", "es"});
  EXPECT_EQ(lists.StopWords(), (std::vector<std::string>{"the", "a"}));
  EXPECT_EQ(lists.AdjectiveEndings(), (std::vector<std::string>{"er", "est"}));
  EXPECT_EQ(lists.NounEndings(), (std::vector<std::string>{"es", "ies", "s"}));
  const TLanguageWordLists none;
  EXPECT_TRUE(none.StopSymbols().empty());
  EXPECT_TRUE(none.StopWords().empty());
}

TEST(LemmatizeWord, CutsOneEndingAndKeepsThreeCharacters) {
  const TLanguageWordLists lists("", {}, {W("ого"), W("ой"), "est", "er"},
                                 {W("ам"), W("а"), "s", "es", "ies", "t"});
  const struct {
    std::string word, want;
    bool changed;
  } cases[] = {
      {W("красного"), W("красн"), true},
      {W("мамам"), W("мам"), true},   // "ам" is tried before "а" (descending order)
      {W("мого"), W("мого"), false},  // stem would be shorter than 3
      {W("синой"), W("син"), true},
      {"abc", "abc", false},    // 3 characters or fewer: untouched
      {"boxes", "boxe", true},  // "s" is tried before "es" (descending order)
      {"cats", "cat", true},
      {"bus", "bus", false},
      {"tallest", "tall", true},  // adjectives before the noun ending "t"
      {"mart", "mar", true},      // a stem of exactly 3 is enough
      {"CATS", "CATS", false},    // byte for byte, no case folding
      {"", "", false},
  };
  for (const auto& c : cases) {
    std::string word = c.word;
    EXPECT_EQ(LemmatizeWord(lists, word), c.changed) << c.word;
    EXPECT_EQ(word, c.want) << c.word;
  }
}

}  // namespace
}  // namespace vb
