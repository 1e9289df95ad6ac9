/*
 * Tests how a word and its synonyms become spin markup. SpinBlock builds a {word|...} block whose
 * variants follow the word's letter case, SpinStoreLine builds the stored synonym line, and
 * SpinIntoStore merges both into a TSynonymList.
 */
#include "language/spin_text.h"

#include <gtest/gtest.h>

#include "project/synonym_list.h"
#include "text/cp1251.h"

namespace vb {
namespace {

TEST(SpinText, BlockKeepsTheWordsLetterCase) {
  const struct {
    const char* word;
    std::vector<std::string> synonyms;
    const char* block;
  } cases[] = {
      {"Garden", {"yard"}, "{Garden|Yard}"},
      {"garden", {"yard", "Yard", "garden", "plot"}, "{garden|yard|plot}"},
      {"GARDEN", {"yard"}, "{GARDEN|YARD}"},
      {"A", {"one"}, "{A|One}"},
      {"big", {"large|huge", "{x}", " vast "}, "{big|vast}"},  // markup never enters
  };
  // In these cases duplicates are dropped without regard to case and the word itself is never
  // repeated. Variants holding | or braces are left out, and surrounding spaces are trimmed.
  for (const auto& c : cases) EXPECT_EQ(SpinBlock(c.word, c.synonyms), c.block) << c.word;
  EXPECT_EQ(MatchLetterCase(Utf8ToCp1251("Сад"), Utf8ToCp1251("огород")), Utf8ToCp1251("Огород"));
}

TEST(SpinText, StoreLineStartsWithTheWordItself) {
  // The stored line lowercases the word and repeats it as the first synonym. It drops the word's
  // own entry and any synonym that contains ||.
  EXPECT_EQ(SpinStoreLine("Garden", {"yard", "Garden", "a||b", "plot"}),
            "garden||garden||yard||plot");
}

TEST(SpinText, SpinIntoStoreAddsALineOrWhatItsLineLacks) {
  TSynonymList list;
  list.Store().SetLines({"garden||garden||yard"});
  list.Rebuild();
  EXPECT_TRUE(SpinIntoStore(list, "Garden", {"Yard", "plot"}));
  EXPECT_TRUE(SpinIntoStore(list, "Lawn", {"grass"}));
  // lawn already has grass, compared without case, so nothing changes and false comes back.
  EXPECT_FALSE(SpinIntoStore(list, "lawn", {"Grass"}));  // nothing new
  EXPECT_EQ(list.Store().Lines(),
            (std::vector<std::string>{"garden||garden||yard||plot", "lawn||lawn||grass"}));
  // The selection follows the last line SpinIntoStore touched.
  EXPECT_EQ(list.SelectedText(), "lawn");
}

}  // namespace
}  // namespace vb
