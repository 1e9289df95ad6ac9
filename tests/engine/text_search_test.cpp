/*
 * Checks FindText over a window from from to to, with options for case, whole words, regular
 * expressions and backward search. The found start is npos when nothing matches. ReplaceAllText is
 * checked for its window, its count out-parameter and group references.
 */
#include "engine/text_search.h"

#include <gtest/gtest.h>

#include "text/regex.h"

namespace vb {
namespace {

TEST(TextSearch, FindCases) {
  struct Case {
    const char* text;
    const char* what;
    TTextSearchOptions o;
    size_t from, to;
    size_t start;  // npos: not found
  };
  const size_t npos = std::string_view::npos;
  // A to of 99 runs past every text here, so the search reaches the end. Backward with to 7 finds
  // the "cat" at 4, because the one at 8 ends past 7. Backward "\d+" with to 6 finds "22" at 4.
  const Case cases[] = {
      {"Cat cat cat", "cat", {}, 0, 99, 0},
      {"Cat cat cat", "cat", {.matchCase = true}, 0, 99, 4},
      {"Cat cat cat", "cat", {.backward = true}, 0, 99, 8},
      {"Cat cat cat", "cat", {.backward = true}, 0, 7, 4},
      {"Cat cat cat", "cat", {}, 5, 99, 8},
      {"concat cat", "cat", {.wholeWords = true}, 0, 99, 7},
      {"concat", "cat", {.wholeWords = true}, 0, 99, npos},
      {"a1 b22 c333", "[a-z]\\d{3}", {.regex = true}, 0, 99, 7},
      {"a1 b22 c333", "\\d+", {.regex = true, .backward = true}, 0, 6, 4},
      {"\xcf\xf0\xe8\xe2\xe5\xf2", "\xef\xf0\xe8", {}, 0, 99, 0},  // Cyrillic, caseless
      {"", "x", {}, 0, 0, npos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.what);
    EXPECT_EQ(FindText(c.text, c.what, c.o, c.from, c.to).start, c.start);
  }
}

TEST(TextSearch, ReplaceAllInScopeAndGroups) {
  size_t n = 0;
  // From 4 skips the first "cat", so two of three are replaced and n returns 2.
  EXPECT_EQ(ReplaceAllText("cat cat cat", "cat", "dog", {}, 4, 99, n), "cat dog dog");
  EXPECT_EQ(n, 2u);
  // "$2" and "${1}" both refer to capture groups, swapping each letter and digit.
  EXPECT_EQ(ReplaceAllText("a=1, b=2", "(\\w)=(\\d)", "$2:${1}", {.regex = true}, 0, 99, n),
            "1:a, 2:b");
  EXPECT_EQ(ReplaceAllText("none", "x", "y", {}, 0, 99, n), "none");
  EXPECT_EQ(n, 0u);
  // An unbalanced pattern throws rather than returning a not-found result.
  EXPECT_THROW(FindText("abc", "(", {.regex = true}, 0, 3), ERegexError);
}

}  // namespace
}  // namespace vb
