/*
 * Checks the link steps. ParsePlacementEntry splits an entry into an address and the anchors in
 * its square brackets. RemoveNoLinkMarks deletes the "<<<" and ">>>" fences. PlaceLinks wraps
 * anchor matches in links up to a per-article limit, keeps fenced text unlinked, and applies the
 * numbered options. Tests with random options seed two TLocalRandom generators alike, so the
 * twin's draws predict where the single link lands.
 */
#include "finishing/link_placement.h"

#include <gtest/gtest.h>

#include <set>

namespace vb {
namespace {

// Builds the exact markup PlaceLinks is expected to write when no title option is set.
std::string A(const std::string& address, const std::string& text) {
  return "<a href=\"" + address + "\">" + text + "</a>";
}

// Every option starts off, sized to kLinkOptionCount, and only the listed ones are set, so each
// case runs with exactly the options it names.
TLinkPlacementSettings Settings(int limit, std::initializer_list<TLinkOption> options = {}) {
  TLinkPlacementSettings s;
  s.LinksPerArticle = limit;
  s.LinkOptions.assign(kLinkOptionCount, false);
  for (TLinkOption o : options) s.LinkOptions[static_cast<size_t>(o)] = true;
  return s;
}

TEST(ParsePlacementEntry, AddressAndAnchors) {
  const struct {
    const char* entry;
    const char* address;
    std::vector<std::string> anchors;
  } cases[] = {
      {"page.html [shoes, red shoes ]", "page.html", {"shoes", "red shoes"}},
      {"  page.html  ", "page.html", {}},
      {"page.html []", "page.html", {}},
      {"page.html [ , ]", "page.html", {}},  // blank anchors are no anchors
      {"page.html [a,,b,]", "page.html", {"a", "b"}},
      {"page.html [a]b, c]", "page.html", {"a"}},  // cut at the first "]"
      {"page.html [a [b]", "page.html", {"a"}},    // up to the next " ["
      {"x[y] [z]", "x[y]", {"z"}},
  };
  for (const auto& c : cases) {
    // The address ends at the first " [". The anchor list then ends at the first "]" after it, so
    // "x[y]" keeps its brackets as part of the address.
    TPlacementEntry e = ParsePlacementEntry(c.entry);
    EXPECT_EQ(e.Address, c.address) << c.entry;
    EXPECT_EQ(e.Anchors, c.anchors) << c.entry;
  }
}

TEST(RemoveNoLinkMarks, DeletesOpeningThenClosingFences) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<<<keep>>> rest", "keep rest"},
      {"<<<<a>>>>", "<a>"},
      {"a >>> b <<< c", "a  b  c"},
      {"a><<<>>b", "ab"},  // removing "<<<" first joins a new ">>>"
      {"<< >>", "<< >>"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    // "<<<<a>>>>" loses its first "<<<" to leave "<a>>>>", and then its first ">>>" to leave
    // "<a>".
    RemoveNoLinkMarks(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

// Deterministic cases: no random option involved.
TEST(PlaceLinks, Cases) {
  const struct {
    const char* name;
    std::vector<std::string> links;
    TLinkPlacementSettings settings;
    std::string text;
    std::string want;
    int placed;
  } cases[] = {
      {"limit 0 still removes fences",
       {"p [keep]"},
       Settings(0),
       "<<<keep>>> rest",
       "keep rest",
       0},
      {"no entries", {}, Settings(3), "<<<x>>> shoes", "x shoes", 0},
      {"no anchors", {"p []", "q"}, Settings(3), "shoes >>>", "shoes ", 0},
      {"every match up to the limit",
       {"page.html [shoes]"},
       Settings(5),
       "red shoes, blue shoes",
       "red " + A("page.html", "shoes") + ", blue " + A("page.html", "shoes"),
       2},
      {"limit stops the search",
       {"page.html [shoes]"},
       Settings(1),
       "red shoes, blue shoes",
       "red " + A("page.html", "shoes") + ", blue shoes",
       1},
      {"option 4: first match only",
       {"page.html [shoes]"},
       Settings(5, {TLinkOption::OneMatchPerAnchor}),
       "red shoes, blue shoes",
       "red " + A("page.html", "shoes") + ", blue shoes",
       1},
      {"option 2: title attribute",
       {"page.html [shoes]"},
       Settings(5, {TLinkOption::TitleAttribute}),
       "red Shoes",
       "red <a href=\"page.html\" title=\"Shoes\">Shoes</a>",
       1},
      {"end of a longer word, not its start",
       {"p [car]"},
       Settings(5),
       "scar cart car.",
       "s" + A("p", "car") + " cart " + A("p", "car") + ".",
       2},
      {"space matches any white-space run",
       {"p [red car]"},
       Settings(5),
       "Red\r\ncar",
       A("p", "Red\r\ncar"),
       1},
      {"caseless Cyrillic",
       {"p [\xEA\xEE\xF2]"},
       Settings(5),
       "\xCA\xCE\xD2 \xEA\xEE\xF2",
       A("p", "\xCA\xCE\xD2") + " " + A("p", "\xEA\xEE\xF2"),
       2},
      {"anchors are pattern fragments", {"p [c.t]"}, Settings(5), "a cat", "a " + A("p", "cat"), 1},
      {"anchor template",
       {"[url=page.html](%ANCHOR%)[/url] [shoes]"},
       Settings(5),
       "shoes",
       "[url=page.html]shoes[/url]",
       1},
      {"no-link passage",
       {"p [shoes]"},
       Settings(1),
       "<<<cheap shoes>>> shoes",
       "cheap shoes " + A("p", "shoes"),
       1},
      {"unclosed fence protects nothing",
       {"p [shoes]"},
       Settings(1),
       "<<<cheap shoes",
       "cheap " + A("p", "shoes"),
       1},
      {"option 1: last paragraph only",
       {"p [shoes]"},
       Settings(5, {TLinkOption::LastParagraphOnly}),
       "first shoes\r\nsecond shoes\r\n\r\n",
       "first shoes\r\nsecond " + A("p", "shoes") + "\r\n\r\n",
       1},
      {"list order: first link takes the limit",
       {"a [x]", "b [y]"},
       Settings(2),
       "y x x x",
       "y " + A("a", "x") + " " + A("a", "x") + " x",
       2},
      {"option 3: a1, b1, a2, a3",
       {"a [a1,a2,a3]", "b [b1]"},
       Settings(2, {TLinkOption::RotateLinks}),
       "a3 a2 b1 a1",
       "a3 a2 " + A("b", "b1") + " " + A("a", "a1"),
       2},
      {"later round cannot link inside an earlier link",
       {"a [red shoes]", "b [shoes]"},
       Settings(5),
       "red shoes",
       A("a", "red shoes"),
       1},
      // Mended: overlapping matches of one round keep the first accepted.
      {"overlap in a round: first kept",
       {"p [shoes,red shoes]"},
       Settings(5),
       "red shoes",
       "red " + A("p", "shoes"),
       1},
      {"overlap in a round: longer first",
       {"p [red shoes,shoes]"},
       Settings(5),
       "red shoes, shoes",
       A("p", "red shoes") + ", " + A("p", "shoes"),
       2},
      {"duplicate anchor counts once",
       {"p [shoes,shoes]"},
       Settings(5),
       "shoes",
       A("p", "shoes"),
       1},
      // Mended: a match with no text is never a link.
      {"empty alternatives link nothing", {"p [x?]"}, Settings(5), "a b", "a b", 0},
      // Mended: broken anchors are skipped, the others still work.
      {"anchor that does not compile",
       {"p [shoes(, boots]", "q [hat)]"},
       Settings(5),
       "shoes boots hat",
       "shoes " + A("p", "boots") + " hat",
       1},
      // Mended: anchors never reach into placeholders or across them.
      {"anchor cannot match a placeholder",
       {"a [shoes]", "b [\\w+]"},
       Settings(9),
       "red shoes and <<<blue shoes>>> here",
       A("b", "red") + " " + A("a", "shoes") + " " + A("b", "and") + " blue shoes " +
           A("b", "here"),
       4},
      {"anchor cannot span a placeholder",
       {"a [shoes]", "b [red.*here]"},
       Settings(9),
       "red shoes here",
       "red " + A("a", "shoes") + " here",
       1},
      {"hex-digit anchor",
       {"a [shoes]", "b [0+]"},
       Settings(9),
       "shoes 00",
       A("a", "shoes") + " " + A("b", "00"),
       2},
      {"text that looks like a placeholder stays",
       {"a [shoes]"},
       Settings(9),
       "(%PSI00000000%) shoes",
       "(%PSI00000000%) " + A("a", "shoes"),
       1},
      {"address is not rescanned",
       {"(%PSI00000001%) [x]", "q [y]"},
       Settings(9),
       "x y",
       A("(%PSI00000001%)", "x") + " " + A("q", "y"),
       2},
  };
  // The generator gets a fixed seed, but none of these cases sets a random option, so the seed
  // does not affect the result.
  for (const auto& c : cases) {
    std::string text = c.text;
    TLocalRandom random(1);
    int placed = PlaceLinks(text, c.settings, c.links, random);
    EXPECT_EQ(text, c.want) << c.name;
    EXPECT_EQ(placed, c.placed) << c.name;
  }
}

// The first anchor's nested repetition meets 3000 "a"s followed by "b" and cannot match.
// PlaceLinks is expected to give it up and still link "shoes" through the second entry, here using
// the overload without a generator.
TEST(PlaceLinks, RunawayAnchorIsSkipped) {
  std::string text(3000, 'a');
  text += "b shoes";
  std::vector<std::string> links = {"p [(a+)+$]", "q [shoes]"};
  int placed = PlaceLinks(text, Settings(5), links);
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(text, std::string(3000, 'a') + "b " + A("q", "shoes"));
}

// Option 5 with limit 1 links the occurrence that the draw picks; the draws
// follow the generator, so a twin generator predicts them.
TEST(PlaceLinks, RandomMatchPicksDrawnOccurrence) {
  std::set<size_t> chosen;
  // "x x x" has its three matches at 0, 2 and 4, so draw k puts the link at 2k. Across 30 seeds
  // every one of the three is drawn at least once.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    std::string text = "x x x";
    TLocalRandom random(seed), twin(seed);
    ASSERT_EQ(PlaceLinks(text, Settings(1, {TLinkOption::RandomMatch}), {"p [x]"}, random), 1);
    size_t want = twin.Draw(3);
    size_t at = text.find("<a");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(at, want * 2) << text;
    chosen.insert(at);
  }
  EXPECT_EQ(chosen.size(), 3u);
}

TEST(PlaceLinks, RandomMatchSkipsOverlapsAndFillsLimit) {
  // Both anchors of one link overlap; whatever is drawn, no text is linked twice.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // "shoes" and "red shoes" overlap in both places. The expected text always links the two
    // "shoes" and never "red shoes", for two links in total.
    std::string text = "red shoes red shoes";
    TLocalRandom random(seed);
    int placed =
        PlaceLinks(text, Settings(9, {TLinkOption::RandomMatch}), {"p [shoes,red shoes]"}, random);
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(text, "red " + A("p", "shoes") + " red " + A("p", "shoes"));
  }
}

TEST(PlaceLinks, IdenticalPriorityDrawsTheCandidate) {
  std::set<std::string> firsts;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    // With the limit at 1, a draw of 0 or 1 out of 2 decides which entry places the only link. The
    // set shows both outcomes occur.
    std::string text = "x y";
    TLocalRandom random(seed), twin(seed);
    ASSERT_EQ(
        PlaceLinks(text, Settings(1, {TLinkOption::IdenticalPriority}), {"a [x]", "b [y]"}, random),
        1);
    std::string want = twin.Draw(2) == 0 ? A("a", "x") + " y" : "x " + A("b", "y");
    EXPECT_EQ(text, want);
    firsts.insert(text);
  }
  EXPECT_EQ(firsts.size(), 2u);
}

}  // namespace
}  // namespace vb
