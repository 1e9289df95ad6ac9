/*
 * Tests TEntryScanner, which finds markup entries and store words in a template, only at token
 * boundaries and compared by upper case. IsTemplateDelimiter is checked on its character classes.
 * A table then pins the token rules on chosen texts. A randomized test compares Scan with
 * NaiveScan, which tries every entry at every position, on both the matched spans and the item
 * index of each match.
 */
#include "engine/entry_scanner.h"

#include <gtest/gtest.h>

#include "text/cp1251.h"
#include "text/random.h"

namespace vb {
namespace {

// The token rules applied by trying every entry at every token start.
std::vector<TEntryMatch> NaiveScan(std::string_view text, const std::vector<std::string>& words) {
  // Candidates are the scanner's markup entries plus the non-empty words. Empty words are skipped
  // here but keep their slot in words, so the item indices found below stay aligned with the
  // scanner's input.
  std::vector<std::string> entries(TEntryScanner::MarkupEntries().begin(),
                                   TEntryScanner::MarkupEntries().end());
  for (const auto& w : words)
    if (!w.empty()) entries.push_back(w);
  // True when some entry starts with c, compared by upper case. Such a delimiter is not skipped on
  // its own when nothing matches; it is treated as the start of a word instead.
  auto begins_entry = [&](char c) {
    for (const auto& e : entries)
      if (AnsiUpperChar(e[0]) == AnsiUpperChar(c)) return true;
    return false;
  };
  std::vector<TEntryMatch> out;
  size_t i = 0;
  while (i < text.size()) {
    // The longest acceptable entry wins. An entry is acceptable only if it ends in a delimiter,
    // ends the text, or is followed by a delimiter. So "good" fails in "goodness", "x." passes in
    // "x.y", and in "Good days" only "Good" qualifies.
    size_t best = 0;
    std::string best_entry;
    for (const auto& e : entries) {
      size_t end = i + e.size();
      if (end > text.size() || !AnsiSameText(text.substr(i, e.size()), e)) continue;
      bool ok =
          IsTemplateDelimiter(e.back()) || end == text.size() || IsTemplateDelimiter(text[end]);
      if (ok && e.size() > best) {
        best = e.size();
        best_entry = e;
      }
    }
    if (best > 0) {
      // Reaching a "(((" entry ends the scan, so nothing from there on is reported.
      if (best_entry == "(((") break;
      // The item is the index of the first word equal to the match by upper case, or -1 when no
      // word equals it.
      int32_t item = -1;
      for (size_t w = 0; w < words.size() && item < 0; ++w)
        if (!words[w].empty() && AnsiSameText(words[w], best_entry)) item = static_cast<int32_t>(w);
      out.push_back(TEntryMatch{i, best, item});
      i += best;
    } else if (IsTemplateDelimiter(text[i]) && !begins_entry(text[i])) {
      ++i;
    } else {
      ++i;
      while (i < text.size() && !IsTemplateDelimiter(text[i])) ++i;
    }
  }
  return out;
}

// Each match is shown as its bytes in angle brackets, so the comparison covers both the spans and
// their order.
std::string Tokens(std::string_view text, const std::vector<TEntryMatch>& matches) {
  std::string s;
  for (const auto& m : matches) s += "<" + std::string(text.substr(m.Start, m.Length)) + ">";
  return s;
}

TEST(TemplateDelimiter, CharacterClasses) {
  // Tab, LF, CR, space and ASCII punctuation other than '_' are delimiters, and so is NUL.
  // Letters, digits, '_', the other control bytes and the sampled high bytes are not.
  for (char c : std::string("\t\n\r !\"#$%&'()*+,-./:;<=>?@[\\]^`{|}~"))
    EXPECT_TRUE(IsTemplateDelimiter(c)) << c;
  EXPECT_TRUE(IsTemplateDelimiter('\0'));
  for (char c : std::string("aZ09_\x01\x0B\x7F\xA0\xC0\xFF"))
    EXPECT_FALSE(IsTemplateDelimiter(c)) << int(c);
}

struct ScanCase {
  const char* text;
  const char* tokens;  // recognised entries, each in <>
};

TEST(EntryScanner, TokenRules) {
  const std::vector<std::string> words = {"good", "good day", "x.", "\xE4\xE5\xED\xFC"};
  const ScanCase cases[] = {
      {"Good day!", "<Good day>"},
      {"Good days", "<Good>"},
      {"goodness", ""},
      {"re-good", "<good>"},
      {"(good) %good <good #good", ""},
      {"[good {good |good x good", "<[><good><{><good><|><good><good>"},
      {"<<<good>>>", "<<<<><good><>>>>"},
      {"[%a%] [#b#]", "<[%><%]><[#><#]>"},
      {"x.y good", "<x.><good>"},  // an entry ending in a delimiter needs no word end
      {"\xC4\xC5\xCD\xDC, day", "<\xC4\xC5\xCD\xDC>"},  // Cyrillic compared by upper case
      {"good (((good good", "<good>"},                  // an unclosed opening ends recognition
      {"good\r\nday good_day good2", "<good>"},
  };
  TEntryScanner scanner(words);
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text, scanner.Scan(c.text)), c.tokens) << c.text;
}

// "good" and "GOOD" are equal by upper case, and the match reports the first of them, index 1.
TEST(EntryScanner, ItemIsTheFirstOfEqualTexts) {
  TEntryScanner scanner(std::vector<std::string>{"day", "good", "GOOD"});
  auto m = scanner.Scan("good");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].Item, 1);
}

TEST(EntryScanner, AgreesWithTryingEveryEntry) {
  const std::vector<std::string> words = {
      "good", "good day", "day", "x.", "a-", "re", "\xE4\xE5\xED\xFC", "\xB8\xEB\xEA\xE0",
      "((",   "[b",       "d"};
  const std::vector<std::string> pieces = {"good",
                                           "GOOD",
                                           "day",
                                           " ",
                                           "-",
                                           ".",
                                           "x",
                                           "a",
                                           "re",
                                           "(",
                                           "[",
                                           "%",
                                           "#",
                                           "<",
                                           ">",
                                           "|",
                                           "{",
                                           "\r\n",
                                           "_",
                                           "\xC4\xC5\xCD\xDC",
                                           "\xA8\xCB\xCA\xC0",
                                           "b",
                                           "d",
                                           "2"};
  TEntryScanner scanner(words);
  // A fixed seed keeps the 20000 texts reproducible. The pieces place entries next to delimiters,
  // case changes, CRLF and non-delimiter bytes.
  TLcg32 rnd(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int n = 1 + static_cast<int>(rnd.Draw(25));
    for (int i = 0; i < n; ++i) text += pieces[rnd.Draw(static_cast<uint32_t>(pieces.size()))];
    auto fast = scanner.Scan(text);
    auto naive = NaiveScan(text, words);
    ASSERT_EQ(Tokens(text, fast), Tokens(text, naive)) << text;
    // Items are compared only after the token strings agree, so both lists have the same length
    // here.
    for (size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i].Item, naive[i].Item) << text;
  }
}

}  // namespace
}  // namespace vb
