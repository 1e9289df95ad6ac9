/*
 * Tests spell checking of spin templates. TemplateWords finds the checkable words of a template
 * and skips markup, links, addresses and tokens with digits or underscores. CheckTemplateSpelling
 * turns unknown words into issues with line, column and suggestions, and does the same for synonym
 * store lines. TSpellingWorker checks text pieces on its own thread and hands each result to a
 * callback. The fixture writes the English test dictionary and holds one checker in a shared_ptr,
 * the form the worker takes.
 */
#include "language/template_spelling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "language/spelling_worker.h"
#include "support/language_fixtures.h"
#include "support/temp_folder.h"
#include "text/cp1251.h"

namespace vb {
namespace {

using testing::TempDir;

// Words turns each TTextWord span, given by Start and Length, back into text so the cases can
// compare plain strings.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (const TTextWord& w : TemplateWords(text)) words.emplace_back(text.substr(w.Start, w.Length));
  return words;
}

TEST(TemplateWords, EveryVariantIsAWordAndMarkupNever) {
  using V = std::vector<std::string>;
  const struct {
    const char* text;
    V words;
  } cases[] = {
      {"{recieve|receive} it", V{"recieve", "receive", "it"}},
      {"[%one|two%] [three|four}", V{"one", "two", "three", "four"}},
      {"[#and|2|red|blue#]", V{"red", "blue"}},  // the separator is markup
      {"[b]bold[/b] [url=http://x.com]site[/url]", V{"bold", "site"}},
      {"<<<no links>>> (((Keep it)))", V{"no", "links", "Keep", "it"}},
      {"<a href=\"page.html\">link</a><br>", V{"link"}},
      {"see www.example.com or mail me@example.com", V{"see", "or", "mail"}},
      {"it's mp3 x_y 2nd well-known", V{"it's", "well", "known"}},
      {"'quoted' rock'n'roll", V{"quoted", "rock'n'roll"}},
  };
  // In these cases a hyphen splits a word, and a token with a digit or underscore is skipped
  // whole. Quotes around a word are dropped, while apostrophes inside a word stay.
  for (const auto& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
  EXPECT_EQ(Words(Utf8ToCp1251("Привет, мир")), (V{Utf8ToCp1251("Привет"), Utf8ToCp1251("мир")}));
}

class SpellingWithFixture : public ::testing::Test {
 protected:
  SpellingWithFixture() {
    testing::WriteEnglishDictionary(dir_.Path());
    checker_ = std::make_shared<TSpellChecker>(
        TSpellingFiles{"en_US", dir_.File("en_US.aff"), dir_.File("en_US.dic")}, "");
  }
  TempDir dir_;
  std::shared_ptr<TSpellChecker> checker_;
};

TEST_F(SpellingWithFixture, ReportNamesLineColumnAndStoreLines) {
  // The text has three CRLF-separated lines. The third is a single 120-letter word.
  const std::string text =
      "the garden\r\nis {recieve|receive} [b]x[/b]\r\n" + std::string(120, 'q');
  // The third argument holds the store lines to check, and the fourth takes the default options.
  const TSpellingReport report = CheckTemplateSpelling(*checker_, text, {"yard||yrad||green"}, {});
  ASSERT_EQ(report.Issues.size(), 4u);
  EXPECT_EQ(report.Issues[0].Word, "recieve");
  // Lines and columns count from 1. In "is {recieve|receive}" the r of recieve is the fifth
  // character, so its column is 5.
  EXPECT_EQ(report.Issues[0].Line, 2);
  EXPECT_EQ(report.Issues[0].Column, 5);
  EXPECT_EQ(report.Issues[0].Suggestions.at(0), "receive");
  EXPECT_EQ(report.Issues[1].Word, "x");
  // The 120-letter word is reported as too long, not as a misspelling.
  EXPECT_TRUE(report.Issues[2].TooLong);
  EXPECT_EQ(report.Issues[2].Line, 3);
  // Issues in store lines follow the text issues and carry a 1-based StoreLine. In
  // "yard||yrad||green", yrad starts at column 7.
  EXPECT_EQ(report.Issues[3].StoreLine, 1);
  EXPECT_EQ(report.Issues[3].Word, "yrad");
  EXPECT_EQ(report.Issues[3].Column, 7);
}

TEST_F(SpellingWithFixture, SuggestionsStopAtTheLimitOfDistinctWords) {
  std::string text;
  // This builds ten distinct unknown words, zza to zzj, each written twice, so 20 issues in all.
  for (char c = 'a'; c <= 'j'; ++c) text += std::string("zz") + c + " zz" + c + " ";
  TSpellingOptions options;
  options.MaxSuggestedWords = 4;
  const TSpellingReport report = CheckTemplateSpelling(*checker_, text, {}, options);
  EXPECT_EQ(report.Issues.size(), 20u);
  // Only 4 distinct words get suggestions, so the remaining 6 distinct words count as without
  // suggestions.
  EXPECT_EQ(report.WithoutSuggestions, 6);
}

// The worker hands back the unknown words of the newest piece; pieces
// replaced before they started are never reported. Run under TSan in CI.
TEST_F(SpellingWithFixture, WorkerReportsPiecesFromItsThread) {
  // The callback runs on the worker's thread, so results are guarded by this mutex and the
  // condition variable wakes the test.
  std::mutex mutex;
  std::condition_variable done;
  std::vector<TSpellingResult> results;
  {
    TSpellingWorker worker(checker_, [&](TSpellingResult r) {
      std::lock_guard lock(mutex);
      results.push_back(std::move(r));
      done.notify_all();
    });
    // Fifty requests arrive at once. Each carries a generation, a base offset and text, and a
    // newer request may replace one that has not started.
    for (uint64_t g = 1; g <= 50; ++g) worker.Request({g, 10, "the recieve garden"});
    worker.Request({51, 100, "grean is {red|bleu}"});
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20),
                              [&] { return !results.empty() && results.back().Generation == 51; }));
    // With the checker removed, the worker still answers requests, but with no unknown words.
    worker.SetChecker(nullptr);
    worker.Request({52, 0, "grean"});
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20),
                              [&] { return results.back().Generation == 52; }));
  }
  // The next-to-last result belongs to generation 51.
  const TSpellingResult& last = results[results.size() - 2];
  EXPECT_EQ(last.Base, 100u);
  ASSERT_EQ(last.Unknown.size(), 2u);
  EXPECT_EQ(last.Unknown[0].Start, 0u);
  // Starts are relative to the piece, not offset by Base. In "grean is {red|bleu}", bleu begins at
  // index 14.
  EXPECT_EQ(last.Unknown[1].Start, 14u);
  EXPECT_TRUE(results.back().Unknown.empty());  // no checker: nothing underlined
  // Generations must strictly increase, so a piece is never reported after a newer one.
  for (size_t i = 1; i < results.size(); ++i)
    EXPECT_LT(results[i - 1].Generation, results[i].Generation);
}

}  // namespace
}  // namespace vb
