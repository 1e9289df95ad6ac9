/*
 * Tests the multiply run that generates articles from a spin template. CloneWorkerCount picks the
 * number of workers and RunProgressPosition places the progress bar. RunMultiply runs a request
 * with TMultiplyRunOptions and returns the articles together with a result holding the outcome,
 * iterations, statistics lines, problems and shared run state. The cases cover each way a run ends
 * and the similarity test under concurrent workers. They also cover the size check, write failures
 * that keep the articles, and the formatting of statistics and of the result view.
 */
#include "generation/multiply_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/program_messages.h"
#include "generation/multiply_test_support.h"
#include "similarity/shingles.h"

namespace vb {
namespace {

using test::QuietRequest;
using test::RunMultiply;
using test::Texts;
using Strings = std::vector<std::string>;

// Fixes the worker count and random seed; every other option keeps its default.
TMultiplyRunOptions Workers(int32_t count, uint32_t seed = 1) {
  TMultiplyRunOptions options;
  options.WorkerCount = count;
  options.Seed = seed;
  return options;
}

// More than one worker is used only in Random mode with at least 50 iterations, and then one per
// processor. So 49 gives 1, 50 gives 8, and zero processors still gives 1.
TEST(CloneWorkerCount, OnePerProcessorOnlyForLongRandomRuns) {
  const struct {
    int32_t processors, maxIterations, mode, expected;
  } cases[] = {
      {8, 5000, ToStored(TGenerationMode::Sequential), 1},
      {8, 5000, ToStored(TGenerationMode::Parallel), 1},
      {8, 5000, ToStored(TGenerationMode::Random), 8},
      {8, 49, ToStored(TGenerationMode::Random), 1},
      {8, 50, ToStored(TGenerationMode::Random), 8},
      {0, 5000, ToStored(TGenerationMode::Random), 1},
      {2, 500000, ToStored(TGenerationMode::Random), 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CloneWorkerCount(c.processors, c.maxIterations, c.mode), c.expected)
        << c.processors << " " << c.maxIterations << " " << c.mode;
}

// The bar follows whichever limit the run is nearer: 87 of 100 articles
// after 10,000 of 1,000,000 iterations is 87 %, not 1 %.
TEST(RunProgressPosition, FollowsTheNearerOfTheTwoLimits) {
  // Done and Total come from whichever ratio is further along: 87/100 beats 10000/1000000. An
  // overshoot of 1200 is held at 1000. An article count of 0 leaves only iterations, an iteration
  // limit of 0 leaves only articles, and with neither the bar is 0/1.
  const struct {
    int64_t iterations, maxIterations, articles, articleCount, done, total;
  } cases[] = {
      {10000, 1000000, 87, 100, 87, 100},  // articles nearer
      {900, 1000, 10, 100, 900, 1000},     // iterations nearer
      {0, 1000, 0, 100, 0, 1000},          // nothing yet
      {50, 1000, 3, 0, 50, 1000},          // no article count asked for
      {1200, 1000, 5, 10, 1000, 1000},     // overshoot held at the limit
      {5, 0, 1, 4, 1, 4},                  // no iteration limit
      {5, 0, 0, 0, 0, 1},                  // neither: an empty bar, never a division by 0
  };
  for (const auto& c : cases) {
    const TRunProgressPosition at =
        RunProgressPosition(c.iterations, c.maxIterations, c.articles, c.articleCount);
    EXPECT_EQ(at.Done, c.done) << c.iterations << " " << c.articles;
    EXPECT_EQ(at.Total, c.total) << c.iterations << " " << c.articles;
  }
}

// Sequential mode yields B and then C here. The third iteration finds no further combination and
// ends the run as Exhausted, short of the ten asked for. The prefix and suffix wrap each text, and
// result items label the articles from 1.
TEST(MultiplyRun, SequentialChoiceEndsWhenCombinationsRunOut) {
  auto request = QuietRequest("{A|B|C}\r\n", ToStored(TGenerationMode::Sequential));
  request.Options.ArticleCount = 10;
  request.Options.ArticlePrefix = "<p>";
  request.Options.ArticleSuffix = "</p>";
  const auto out = RunMultiply(request);
  EXPECT_EQ(out.Result.Outcome, TRunOutcome::Exhausted);
  EXPECT_EQ(Texts(out.Articles), (Strings{"<p>B\r\n</p>", "<p>C\r\n</p>"}));
  EXPECT_EQ(out.Articles[1].Index, 2);
  EXPECT_EQ(out.Result.ResultItems, (Strings{"Article: 1", "Article: 2"}));
  EXPECT_EQ(out.Result.WorkerCount, 1);
  EXPECT_EQ(out.Result.Iterations, 3);  // the third finds nothing to move
}

// A mode of -1 starts no run at all, so there are no articles and no statistics.
TEST(MultiplyRun, NoMultiplyTypeStartsNothing) {
  auto request = QuietRequest("{A|B}", -1);
  const auto out = RunMultiply(request);
  EXPECT_EQ(out.Result.Outcome, TRunOutcome::NotStarted);
  EXPECT_TRUE(out.Articles.empty());
  EXPECT_TRUE(out.Result.StatisticsLines.empty());
}

// MaxIterations is one total across the workers: even three workers stop after exactly one
// iteration and one article.
TEST(MultiplyRun, IterationLimitIsSharedByAllWorkers) {
  auto request = QuietRequest("{a|b} {c|d} {e|f} {g|h}\r\n");
  request.Options.MaxIterations = 1;
  for (int32_t workers : {1, 3}) {
    const auto out = RunMultiply(request, Workers(workers));
    EXPECT_EQ(out.Result.Outcome, TRunOutcome::IterationLimit) << workers;
    EXPECT_EQ(out.Result.Iterations, 1) << workers;
    EXPECT_EQ(out.Articles.size(), 1u) << workers;
  }
}

// AddCounter appends the article number to the prefix, and ZeroBased starts that number at 0. The
// record Index stays 1-based in both cases.
TEST(MultiplyRun, PrefixCounterAndRecordNumbers) {
  const struct {
    bool zeroBased;
    Strings expected;
  } cases[] = {
      {false, {"Chapter 1y", "Chapter 2z", "Chapter 3w"}},
      {true, {"Chapter 0y", "Chapter 1z", "Chapter 2w"}},
  };
  for (const auto& c : cases) {
    auto request = QuietRequest("{x|y|z|w}", ToStored(TGenerationMode::Sequential));
    request.Options.ArticlePrefix = "Chapter ";
    request.Options.OutputOptions[ToStored(TOutputOption::AddCounter)] = true;
    request.Options.OutputOptions[ToStored(TOutputOption::ZeroBased)] = c.zeroBased;
    const auto out = RunMultiply(request);
    EXPECT_EQ(Texts(out.Articles), c.expected);
    for (size_t i = 0; i < out.Articles.size(); ++i)
      EXPECT_EQ(out.Articles[i].Index, static_cast<int32_t>(i + 1));
  }
}

// With Compare on, only the three distinct variants are kept. Repeats then use up all 200
// iterations, ending on IterationLimit, and the max match is 0% because the variants share no
// shingle. With Compare off, ten articles with repeats reach the count.
TEST(MultiplyRun, CompareRejectsRepeatsUntilTheIterationLimit) {
  // Three variants that share no shingle; every repeat matches 100 %.
  const std::string templ = "{a1 a2 a3 a4 a5 a6|b1 b2 b3 b4 b5 b6|c1 c2 c3 c4 c5 c6}\r\n";
  const struct {
    bool compare;
    size_t articles;
    TRunOutcome outcome;
  } cases[] = {
      {true, 3, TRunOutcome::IterationLimit},
      {false, 10, TRunOutcome::CountReached},  // identical articles pass unchecked
  };
  for (const auto& c : cases) {
    auto request = QuietRequest(templ);
    request.Options.Compare = c.compare;
    request.Options.ShingleLength = 4;
    request.Options.MaxIterations = 200;
    request.Options.ArticleCount = 10;
    const auto out = RunMultiply(request, Workers(1, 7));
    EXPECT_EQ(out.Result.Outcome, c.outcome) << c.compare;
    ASSERT_EQ(out.Articles.size(), c.articles) << c.compare;
    if (c.compare) {
      const Strings texts = Texts(out.Articles);
      EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), 3u);
      EXPECT_EQ(out.Result.Iterations, 200);
      EXPECT_EQ(out.Result.StatisticsLines[1], "Articles: 3");
      EXPECT_EQ(out.Result.StatisticsLines[2], "Max match: 0%");
    }
  }
}

// With MinSize and MaxSize both 6, the article passes only when the fences are not counted, which
// happens with IncludeCrLf off. With it on, the 12 fenced characters fail the check. The no-CRLF
// figure of 6 in the statistics excludes the fences.
TEST(MultiplyRun, SizeCheckCountsFencesOnlyWithLineBreaks) {
  // The article is «<<<abcdef>>>»: 12 characters, 6 without the fences.
  const struct {
    bool includeCrLf;
    size_t articles;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    auto request = QuietRequest("<<<{x|abcdef}>>>", ToStored(TGenerationMode::Sequential));
    request.Options.CheckSize = true;
    request.Options.MinSize = request.Options.MaxSize = 6;
    request.Options.IncludeCrLf = c.includeCrLf;
    const auto out = RunMultiply(request);
    ASSERT_EQ(out.Articles.size(), c.articles) << c.includeCrLf;
    // A rejected article leaves nothing to inspect.
    if (c.articles == 0) continue;
    EXPECT_EQ(out.Articles[0].Text, "abcdef");  // link placement drops the fences
    EXPECT_EQ(out.Result.StatisticsLines[5], "Max characters (full/no SP/no CRLF): 12/12/6");
  }
}

// Cancels once it has been told of progress a few times.
class CancelAfterReports : public TProgressSink {
 public:
  // Counts each progress report, checking that done never exceeds total and that the status starts
  // with the iteration text. Cancelled turns true from the given report count on.
  explicit CancelAfterReports(int reports) : reports_(reports) {}
  void Progress(int64_t done, int64_t total, const std::string& status) override {
    ++seen_;
    EXPECT_LE(done, total);
    // An rfind at position 0 that returns 0 is a prefix test.
    EXPECT_EQ(status.rfind("Processing (iteration: ", 0), 0u) << status;
  }
  bool Cancelled() override { return seen_ >= reports_; }

 private:
  int reports_;
  int seen_ = 0;
};

// Cancelling must stop both workers, with no worker left running. The kept articles stay numbered
// 1..n without gaps, and the match statistic counts exactly those articles.
TEST(MultiplyRun, CancelStopsEveryWorkerAndKeepsTheArticles) {
  auto request = QuietRequest("{a|b|c} {d|e|f} {g|h|i}\r\n");
  request.Options.ArticleCount = 65535;
  request.Options.MaxIterations = 500000;
  CancelAfterReports sink(3);
  const auto out = RunMultiply(request, Workers(2), &sink);
  EXPECT_EQ(out.Result.Outcome, TRunOutcome::Cancelled);
  EXPECT_LT(out.Result.Iterations, 500000);
  ASSERT_FALSE(out.Articles.empty());
  for (size_t i = 0; i < out.Articles.size(); ++i)
    ASSERT_EQ(out.Articles[i].Index, static_cast<int32_t>(i + 1));
  EXPECT_EQ(out.Result.State.RunningWorkers, 0);
  EXPECT_EQ(out.Result.State.MatchStat.Count, static_cast<int32_t>(out.Articles.size()));
}

// A "%s" prefix with AddCounter makes the workers fail. Both hit the same error, yet it is
// reported once, naming the setting and the bad text. Statistics are still produced, showing 0
// articles.
TEST(MultiplyRun, WorkerErrorIsReportedNotSwallowed) {
  auto request = QuietRequest("{a|b|c} {d|e|f}\r\n");
  request.Options.ArticlePrefix = "No %s here";
  request.Options.OutputOptions[ToStored(TOutputOption::AddCounter)] = true;
  request.Options.MaxIterations = 100;
  const auto out = RunMultiply(request, Workers(2));
  EXPECT_EQ(out.Result.Outcome, TRunOutcome::Error);
  EXPECT_TRUE(out.Articles.empty());
  ASSERT_EQ(out.Result.Problems.Errors.size(), 1u);  // both workers, one text
  EXPECT_NE(out.Result.Problems.Errors[0].find("Article prefix"), std::string::npos);
  EXPECT_NE(out.Result.Problems.Errors[0].find("No %s here"), std::string::npos);
  EXPECT_EQ(out.Result.StatisticsLines[1], "Articles: 0");
  EXPECT_EQ(out.Result.State.RunningWorkers, 0);
}

// Write failures do not stop the run: both articles are kept and each counts one failure. The
// first failure's path and reason are recorded. An unset target gives a fixed reason with an empty
// path, and the errors list stays empty.
TEST(MultiplyRun, FailedWritesAreCountedAndTheArticlesKept) {
  const struct {
    int32_t outputType;
    const char* target;
    const char* path;
    const char* reason;  // null: the system's text
  } cases[] = {
      {ToStored(TOutputType::Files), "/nonexistent-velbrook-folder",
       "/nonexistent-velbrook-folder/article1.txt", nullptr},
      {ToStored(TOutputType::SingleFile), "/nonexistent-velbrook-folder/out.txt",
       "/nonexistent-velbrook-folder/out.txt", nullptr},
      {ToStored(TOutputType::Files), "", "", "no target folder is set"},
      {ToStored(TOutputType::SingleFile), "", "", "no target file is set"},
  };
  for (const auto& c : cases) {
    auto request = QuietRequest("{a|b|c}", ToStored(TGenerationMode::Sequential));
    request.Options.OutputType = c.outputType;
    (c.outputType == ToStored(TOutputType::Files) ? request.Options.TargetDir
                                                  : request.Options.TargetFile) = c.target;
    const auto out = RunMultiply(request);
    SCOPED_TRACE(c.path);
    EXPECT_EQ(out.Result.Outcome, TRunOutcome::Exhausted);
    EXPECT_EQ(out.Articles.size(), 2u);
    EXPECT_EQ(out.Result.Problems.WriteFailures, 2);
    EXPECT_EQ(out.Result.Problems.FirstWriteFailure.Path, c.path);
    if (c.reason) {
      EXPECT_EQ(out.Result.Problems.FirstWriteFailure.Reason, c.reason);
    } else {
      EXPECT_FALSE(out.Result.Problems.FirstWriteFailure.Reason.empty());
    }
    EXPECT_TRUE(out.Result.Problems.Errors.empty());
  }
}

// Several workers racing for the last places: only kept articles are counted.
TEST(MultiplyRun, StatisticsCountOnlyKeptArticles) {
  // Four workers race for three places across 30 seeds. The run must keep exactly three articles,
  // and the match, size and "Articles" figures must count three as well.
  auto request = QuietRequest("{a|b|c} {d|e|f}\r\n");
  request.Options.ArticleCount = 3;
  request.Options.MaxIterations = 100000;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    const auto out = RunMultiply(request, Workers(4, seed));
    ASSERT_EQ(out.Articles.size(), 3u);
    ASSERT_EQ(out.Result.State.MatchStat.Count, 3) << "seed " << seed;
    ASSERT_EQ(out.Result.State.FullSizeStat.Count, 3) << "seed " << seed;
    ASSERT_EQ(out.Result.StatisticsLines[1], "Articles: 3");
  }
}

// Several workers drawing from few variants at once: no two kept articles may
// be closer than the maximum match, however the tests and additions interleave.
TEST(MultiplyRun, ConcurrentWorkersNeverAcceptCloseArticles) {
  // Eight long variants that share nothing: a repeat is the only close pair,
  // and tidying a long article leaves time for another worker to accept it.
  std::string templ = "{";
  // Builds eight variants of 300 numbered words each, so no two variants share a 4-word shingle.
  for (int v = 0; v < 8; ++v) {
    if (v) templ += "|";
    for (int w = 0; w < 300; ++w)
      templ += " v" + std::to_string(v) + "w" + std::to_string(w) + " ,";
  }
  templ += "}\r\n";
  auto request = QuietRequest(templ);
  request.Options.Compare = true;
  request.Options.ShingleLength = 4;
  request.Options.MaxMatch = 20;
  request.Options.ArticleCount = 100;
  request.Options.MaxIterations = 60;
  request.Options.Cleanup.DeleteSpaces = request.Options.Cleanup.InsertSpaces = true;
  request.Options.Cleanup.DeleteExtraSpaces = request.Options.Cleanup.CapitalizeSentences = true;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const auto out = RunMultiply(request, Workers(4, seed));
    std::set<std::string> texts;
    for (const auto& a : out.Articles) texts.insert(a.Text);
    // A kept repeat would make the set smaller than the article list, and with only eight distinct
    // variants no more than eight can be kept.
    ASSERT_EQ(texts.size(), out.Articles.size()) << "seed " << seed << ": a repeat was kept";
    ASSERT_LE(out.Articles.size(), 8u);
  }
}

// For each similarity method, with one worker and with three, the reported MaxMatches must equal
// each kept article's highest ShingleMatchPercent against any other kept article. That figure is
// recomputed here from shingles of length 3 and must not exceed the maximum of 60.
TEST(MultiplyRun, MaxMatchesAreEachKeptArticlesHighestMatchWithAnyOther) {
  // Shared fixed text around spun parts: kept articles match each other by
  // varying amounts, some above the maximum and so rejected.
  const std::string templ =
      "alpha beta gamma delta epsilon zeta eta theta {one two three|four five six|seven eight "
      "nine|ten eleven twelve} iota kappa {lambda mu nu xi|omicron pi rho sigma|tau upsilon phi "
      "chi} psi omega {red green blue|cyan magenta yellow|black white grey} end\r\n";
  const TLanguageWordLists languages;
  for (const TSimilarityMethod method :
       {TSimilarityMethod::Index, TSimilarityMethod::FullIndex, TSimilarityMethod::Literal}) {
    for (const int32_t workers : {1, 3}) {
      auto request = QuietRequest(templ);
      request.Options.Compare = true;
      request.Options.ShingleLength = 3;
      request.Options.MaxMatch = 60;
      request.Options.ArticleCount = 40;
      request.Options.MaxIterations = 400;
      TMultiplyRunOptions options = Workers(workers, 11);
      options.Similarity = method;
      options.MaxMatches = true;
      const auto out = RunMultiply(request, options);
      const std::string what =
          std::string(SimilarityMethodName(method)) + " x" + std::to_string(workers);
      ASSERT_GT(out.Articles.size(), 2u) << what;
      EXPECT_EQ(out.Result.MaxMatch, 60) << what;
      ASSERT_EQ(out.Result.MaxMatches.size(), out.Articles.size()) << what;
      std::vector<TShingleList> lists;
      for (const auto& a : out.Articles)
        lists.push_back(BuildShingles(languages, a.Text, 3, false));
      for (size_t i = 0; i < lists.size(); ++i) {
        int highest = 0;
        for (size_t j = 0; j < lists.size(); ++j)
          if (j != i) highest = std::max(highest, ShingleMatchPercent(lists[i], lists[j]));
        EXPECT_EQ(out.Result.MaxMatches[i], highest) << what << " article " << i;
        EXPECT_LE(highest, 60) << what;
      }
    }
  }
  // Without the similarity test, or unasked, there is nothing to show.
  for (const bool compare : {false, true}) {
    auto request = QuietRequest(templ);
    request.Options.Compare = compare;
    request.Options.ArticleCount = 5;
    request.Options.MaxIterations = 20;
    TMultiplyRunOptions options = Workers(1);
    options.MaxMatches = !compare;
    const auto out = RunMultiply(request, options);
    EXPECT_TRUE(out.Result.MaxMatches.empty()) << compare;
    EXPECT_EQ(out.Result.MaxMatch, -1) << compare;
  }
}

// 3725 s is 1 h 2 min 5 s, shown as 01:02:05. Averages are truncated: (95+190)/2 = 142.5 shows as
// 142, and (100+201)/2 = 150.5 as 150. Hours do not wrap, so 100 h shows as "100:00:59".
TEST(MultiplyResults, StatisticsLinesInTheCataloguesWords) {
  TMsgArray messages;
  LoadProgramMessages(messages);
  TCloneRunState state;
  for (int32_t m : {10, 15, 20}) AddStatValue(state.MatchStat, m);
  for (int32_t s : {100, 201}) AddStatValue(state.FullSizeStat, s);
  for (int32_t s : {90, 180}) AddStatValue(state.NoSpaceSizeStat, s);
  for (int32_t s : {95, 190}) AddStatValue(state.NoCrLfSizeStat, s);
  EXPECT_EQ(StatisticsLines(messages, std::chrono::seconds(3725), state),
            (Strings{"Time: 01:02:05", "Articles: 3", "Max match: 20%", "Min match: 10%",
                     "Avg match: 15%", "Max characters (full/no SP/no CRLF): 201/180/190",
                     "Min characters (full/no SP/no CRLF): 100/90/95",
                     "Avg characters (full/no SP/no CRLF): 150/135/142"}));
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(0)), "00:00:00");
  EXPECT_EQ(FormatElapsed(std::chrono::seconds(100 * 3600 + 59)), "100:00:59");
}

// "a b\r\nc" is shown with a trailing CR LF, giving 3+2+1+2 = 8 characters, 7 without the space
// and 4 without line breaks. An empty article is still enabled with zero lengths, while an index
// past the end or below 0 gives a disabled view.
TEST(MultiplyResults, ResultArticleViewLengths) {
  TGeneratedArticles articles;
  articles.Add(std::make_unique<TVariantItem>(TVariantItem{"a b\r\nc", 1}));
  articles.Add(std::make_unique<TVariantItem>(TVariantItem{"", 2}));
  const struct {
    int32_t index;
    bool enabled;
    int64_t full, noSpace, noCrLf;
  } cases[] = {
      {0, true, 8, 7, 4},  // shown as «a b» CR LF «c» CR LF
      {1, true, 0, 0, 0},
      {2, false, 0, 0, 0},
      {-1, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto view = ResultArticleView(articles, c.index);
    EXPECT_EQ(view.Enabled, c.enabled) << c.index;
    EXPECT_EQ(view.Characters, c.full) << c.index;
    EXPECT_EQ(view.NoSpaceCharacters, c.noSpace) << c.index;
    EXPECT_EQ(view.NoCrLfCharacters, c.noCrLf) << c.index;
  }
}

}  // namespace
}  // namespace vb
