/*
 * Tests the dictionary search, which adds synonym lines to a TSynonymList from a plain-text
 * dictionary but keeps only phrases found in an article. MakeArticleWords splits the article into
 * lowercase words, with punctuation leaving empty words, plus a reduced copy with noun endings
 * removed. Phrases are located either by the linear FindPhrase or by TPhraseIndex, and the two
 * must agree. SearchDictionary reads the file, adds or extends store lines, marks near matches
 * found only through reduction, shows at most one notice and rebuilds the list. ReadDictionary and
 * FinishDictionarySearch split that work into a reading step that shows nothing and a finishing
 * step that does the rest.
 */
#include "project/dictionary_search.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "config/wreg_test_support.h"
#include "project/synonym_list.h"
#include "threads/progress.h"

namespace vb {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

using Strings = std::vector<std::string>;

// Stop symbols without "," unless asked; nouns lose "s" or "es".
TLanguageWordLists Lists(const std::string& stopSymbols = ".!?") {
  return TLanguageWordLists(stopSymbols, {"the"}, {"est"}, {"s", "es"});
}

struct Search {
  TempDir dir;
  TSynonymList list;
  TMsgArray messages;
  TScriptedMsgPresenter presenter;
  int modified = 0;

  Search() {
    list.SetCommasAreSeparators(false);
    // Counts Modified notifications, so tests can tell whether a run changed the store.
    list.ModifiedListeners().AddListener([this] { ++modified; });
    LoadProgramMessages(messages);
    // The scripted presenter records shown messages instead of displaying them, so tests read them
    // from Shown().
    messages.SetPresenter(&presenter);
  }
  // Each call overwrites the same dict.txt but works on the same list, so repeated runs build on
  // one another. When literal is true, the word-by-word scan is used instead of the index.
  TDictionarySearchStats Run(const std::string& article, const std::string& dictionary,
                             TDictionarySearchKind kind = TDictionarySearchKind::Synonymize,
                             const TLanguageWordLists& lists = Lists(),
                             TProgressSink* progress = nullptr, bool literal = false) {
    const std::string file = dir.File("dict.txt");
    WriteFileBytes(file, dictionary);
    return SearchDictionary(list, lists, article, file, {kind, literal}, progress, &messages);
  }
  Strings Lines() const { return list.Store().Lines(); }
  // Flags gives the near-match flag of each store line, in store order.
  std::vector<bool> Flags() const {
    std::vector<bool> flags;
    for (size_t i = 0; i < list.Store().Count(); ++i) flags.push_back(list.Store().NearMatch(i));
    return flags;
  }
};

TEST(ArticleWords, PunctuationLeavesEmptyWordsAndReductionIsCounted) {
  const TArticleWords words = MakeArticleWords(Lists(), "Big, red (((keep))) apples!");
  // Punctuation leaves an empty word, whether or not it is a stop symbol. The no-change block
  // (((keep))) contributes nothing.
  EXPECT_EQ(words.Words, (Strings{"big", "", "red", "apples", ""}));
  // The reduced copy drops "s" from apples. That one change is what ChangedByReduction counts.
  EXPECT_EQ(words.Reduced, (Strings{"big", "", "red", "apple", ""}));
  EXPECT_EQ(words.ChangedByReduction, 1u);
  EXPECT_TRUE(words.HasWords());
  EXPECT_FALSE(MakeArticleWords(Lists(), " !!! ").HasWords());
}

TEST(FindPhrase, BoundariesAndEmptyWords) {
  const Strings words = {"a", "", "b", "c", "a", "b"};
  const struct {
    Strings phrase;
    int64_t index;
  } cases[] = {
      {{"b", "c"}, 2},
      {{"a", "b"}, 4},
      {{""}, 1},
      {{"", "b"}, 1},
      {{"a", "", "b"}, 0},
      {{"a", ""}, 0},
      {{"b", ""}, 2},
      {{"a", "x"}, -1},
      {{"a", "b", ""}, -1},  // would run past the end
      {{}, -1},
      {{"c", "a", "b", "x"}, -1},
      {{"a", "", "b", "c", "a", "b"}, 0},
      {{"a", "", "b", "c", "a", "b", "c"}, -1},
  };
  // Each case is checked by both the linear scan and the index over the same words. A phrase may
  // not run past the end, and an empty phrase gives -1.
  std::vector<std::string_view> views;
  const TPhraseIndex index(words);
  for (const auto& c : cases) {
    EXPECT_EQ(FindPhrase(words, c.phrase), c.index) << ::testing::PrintToString(c.phrase);
    views.assign(c.phrase.begin(), c.phrase.end());
    EXPECT_EQ(index.Find(views), c.index) << ::testing::PrintToString(c.phrase);
  }
}

TEST(FindPhrase, IndexAgreesWithTheScanOnRandomLists) {
  // A fixed seed keeps the random lists reproducible. The five-word vocabulary, which includes the
  // empty word, forces many repeats and empty words.
  std::mt19937 random(7);
  const Strings vocabulary = {"", "a", "b", "c", "d"};
  auto pick = [&] { return vocabulary[random() % vocabulary.size()]; };
  for (int round = 0; round < 300; ++round) {
    Strings words(random() % 12);
    for (auto& w : words) w = pick();
    const TPhraseIndex index(words);
    for (int probe = 0; probe < 20; ++probe) {
      Strings phrase(random() % 4);
      for (auto& w : phrase) w = pick();
      const std::vector<std::string_view> views(phrase.begin(), phrase.end());
      ASSERT_EQ(index.Find(views), FindPhrase(words, phrase))
          << ::testing::PrintToString(words) << " / " << ::testing::PrintToString(phrase);
    }
  }
}

TEST(SplitPhraseWords, TrailingSpaceAddsNoWord) {
  const struct {
    std::string phrase;
    Strings words;
  } cases[] = {{"big red", {"big", "red"}},
               {"big  red", {"big", "", "red"}},
               {"big ", {"big"}},
               {"big  ", {"big", ""}},
               {" red", {"", "red"}},
               {" ", {""}},
               {"", {}}};
  // The same vector is passed to every call, so each call's result must replace the previous one.
  std::vector<std::string_view> words;
  for (const auto& c : cases) {
    SplitPhraseWords(c.phrase, words);
    EXPECT_EQ(Strings(words.begin(), words.end()), c.words) << "'" << c.phrase << "'";
  }
}

TEST(DictionarySearch, NewEntriesFromOneRun) {
  const struct {
    const char* name;
    std::string article, dictionary;
    Strings lines;
    std::vector<bool> near;
    std::string stopSymbols = ".!?";
  } cases[] = {
      {"tab and detected comma",
       "A cat sleeps.",
       "Cat\tFeline, Kitty\r\n",
       {"cat||cat||Feline|| Kitty"},
       {false}},
      {"single bar, single synonym",
       "a word here",
       "word|syn1|syn2\n",
       {"word||word||syn1|syn2"},
       {false}},
      {"bars", "a word here", "word||syn1||syn2", {"word||word||syn1||syn2"}, {false}},
      {"comma in the article splits", "big, red apple", "big red\tcrimson\r\n", {}, {}},
      {"comma as a stop symbol",
       "big, red apple",
       "big red\tcrimson\r\n",
       {"big red||big red||crimson"},
       {false},
       ".,!?"},
      {"empty word inside a phrase",
       "big, red apple",
       "big  red\tcrimson\r\n",
       {"big red||big red||crimson"},
       {false}},
      {"separator line of bars",
       "cat",
       "#Sep=||;||\r\ncat||feline||kitty\r\n",
       {"cat||cat||feline||kitty"},
       {false}},
      {"separator line, escapes, any case",
       "cat",
       "#sEP= #09 ; #3B \r\ncat\tfeline;kitty\r\n",
       {"cat||cat||feline||kitty"},
       {false}},
      {"separator line with letters, case kept",
       "cat",
       "#Sep=X\r\ncatXfeline x\r\ncatxdog\r\n",
       {"cat||cat||feline||x"},
       {false}},
      {"no word separator", "cat", "cat feline\r\n", {}, {}},
      {"detection waits, then is kept",
       "cat dog sky",
       "cat\tfeline\ndog\thound;canine\nsky\theaven,air",
       {"cat||cat||feline", "dog||dog||hound||canine", "sky||sky||heaven,air"},
       {false, false, false}},
      {"near match takes the article's words",
       "my home has dogs",
       "homes\tdwellings\r\n",
       {"home||home||dwellings"},
       {true}},
      {"literal match wins over near",
       "homes and home",
       "homes\thouses\r\n",
       {"homes||homes||houses"},
       {false}},
      {"a later line extends an entry made earlier",
       "cat",
       "cat\tfeline\ncat\tmoggy,ox\r",
       {"cat||cat||feline||moggy"},
       {false}},
      {"blank phrase makes no entry", "big, red", " \tnothing\r\n", {}, {}},
      {"empty synonyms part", "cat", "cat\t  \r\n", {"cat||cat||"}, {false}},
      {"last line without a break, CR line ends",
       "cat dog",
       "cat\tfeline\rdog\tcanine",
       {"cat||cat||feline", "dog||dog||canine"},
       {false, false}},
  };
  // Each case starts from an empty list. The separator between synonyms is detected from the
  // dictionary, or taken from a #Sep= line. Detection waits for a line that shows a separator and
  // then holds for the rest of the file, so once ; has been seen, heaven,air stays one synonym.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Search s;
    // Each case's stop symbols decide whether the article's comma separates big from red.
    s.Run(c.article, c.dictionary, TDictionarySearchKind::Synonymize, Lists(c.stopSymbols));
    EXPECT_EQ(s.Lines(), c.lines);
    EXPECT_EQ(s.Flags(), c.near);
  }
}

TEST(DictionarySearch, ExtendingAnEntryAddsOnlyNewLongerSynonymsInLowerCase) {
  Search s;
  // The first run creates the line, and later runs only extend it.
  s.Run("A cat sleeps.", "Cat\tFeline, Kitty\r\n");
  ASSERT_EQ(s.Lines(), (Strings{"cat||cat||Feline|| Kitty"}));

  s.Run("A cat sleeps.", "cat\tox||Lion||FELINE||lion\r\n");
  // Extending adds synonyms not yet on the line, compared without case, and lowercases them, so
  // Lion becomes lion. Short ones such as ox are not added, and the existing text is untouched.
  EXPECT_EQ(s.Lines(), (Strings{"cat||cat||Feline|| Kitty||lion"}));
  // Synonyms are not trimmed: the blank after the comma stays.
  s.Run("A cat sleeps.", "cat\tox, tiger\r\n");
  EXPECT_EQ(s.Lines(), (Strings{"cat||cat||Feline|| Kitty||lion|| tiger"}));

  // The other command never touches an existing line and leaves Modified alone.
  s.modified = 0;
  const auto stats =
      s.Run("A cat sleeps.", "cat\tpuma\r\n", TDictionarySearchKind::WithoutSynonyms);
  // WithoutSynonyms only adds phrases that are new to the store.
  EXPECT_EQ(s.Lines(), (Strings{"cat||cat||Feline|| Kitty||lion|| tiger"}));
  EXPECT_EQ(stats.EntriesAdded + stats.EntriesExtended, 0);
  EXPECT_EQ(s.modified, 0);
}

TEST(DictionarySearch, WithoutSynonymsAddsOnlyNewPhrases) {
  Search s;
  s.list.Store().Append("Cat||cat||tom");
  s.list.Rebuild();
  const auto stats = s.Run("The cat and the dog", "CAT\tfeline\ndog\tcanine\ndog\thound\n",
                           TDictionarySearchKind::WithoutSynonyms);
  // The existing Cat line counts as already present despite its capital letter. dog is added from
  // its first dictionary line, and its later line does not extend it.
  EXPECT_EQ(s.Lines(), (Strings{"Cat||cat||tom", "dog||dog||canine"}));
  EXPECT_EQ(stats.EntriesAdded, 1);
  EXPECT_GT(s.modified, 0);
}

TEST(DictionarySearch, NearMatchMessageOnceAndSelectionRestored) {
  Search s;
  s.list.Store().Append("sun||sun||star");
  s.list.Store().Append("zebra||zebra");
  s.list.Rebuild();
  s.list.SelectText("zebra");
  const auto stats =
      s.Run("home and car park dogs", "homes\tdwelling\nparks\tgardens\ndogs\thounds\r\n");
  // "dogs" is a literal match; "homes" and "parks" match only once reduced.
  EXPECT_EQ(stats.NearMatches, 2);
  // Two near matches still produce a single notice.
  ASSERT_EQ(s.presenter.Shown().size(), 1u);
  EXPECT_EQ(s.presenter.Shown()[0].Identifier, "MsgNearMatch");
  // The selection made before the run is restored after the rebuild.
  EXPECT_EQ(s.list.SelectedText(), "zebra");
  EXPECT_TRUE(s.list.MemoEnabled());
  // The new lines are in the rebuilt, sorted list, red where near.
  EXPECT_EQ(s.list.Item(0).Text, "dogs");
  // IsNearMatch takes a store index, so the helper maps the list position through StoreIndex. A
  // missing text gives -1, which counts as not near.
  const auto near = [&s](const char* text) {
    const int position = s.list.IndexOfText(text);
    return position >= 0 &&
           s.list.IsNearMatch(s.list.Item(static_cast<size_t>(position)).StoreIndex);
  };
  EXPECT_TRUE(near("home"));
  EXPECT_TRUE(near("park"));
  EXPECT_FALSE(near("dogs"));
}

TEST(DictionarySearch, ANewLineNeverHasItsPhraseAsASynonymNorOneSynonymTwice) {
  const struct {
    const char* dictionary;
    const char* line;
  } cases[] = {
      // A dictionary in the exported form lists the word first among its synonyms.
      {"garden||garden||yard\r\n", "garden||garden||yard"},
      // Compared trimmed and without regard to case; what stays keeps its form.
      {"Garden\tGarden, yard, Yard,  YARD\r\n", "garden||garden|| yard"},
      {"garden\tplot||Plot||garden||bed\r\n", "garden||garden||plot||bed"},
  };
  for (const auto& c : cases) {
    Search s;
    s.Run("My garden is green.", c.dictionary);
    EXPECT_EQ(s.Lines(), (Strings{c.line})) << c.dictionary;
  }
}

// "MsgNearMatch" says the lines to check are marked: it comes exactly when
// one is, also when a near match gave an existing line new synonyms.
TEST(DictionarySearch, NearMatchNoticeOnlyWithAMarkedLine) {
  const struct {
    const char* dictionary;
    const char* line;
    bool marked;
  } cases[] = {
      {"homes\tdwelling\r\n", "home||home||house||dwelling", true},
      {"homes\thouse\r\n", "home||home||house", false},  // nothing new: nothing to check
      {"home\tdwelling\r\n", "home||home||house||dwelling", false},  // a literal match
  };
  // Each case starts from the same home line. Only a near match that adds something marks the
  // line, shows the notice and counts in Marked.
  for (const auto& c : cases) {
    Search s;
    s.list.Store().Append("home||home||house");
    s.list.Rebuild();
    const auto stats = s.Run("home and car dogs", c.dictionary);
    EXPECT_EQ(s.Lines(), (Strings{c.line})) << c.dictionary;
    EXPECT_EQ(s.Flags(), (std::vector<bool>{c.marked})) << c.dictionary;
    EXPECT_EQ(stats.Marked, c.marked ? 1 : 0) << c.dictionary;
    EXPECT_EQ(s.presenter.Shown().size(), c.marked ? 1u : 0u) << c.dictionary;
    EXPECT_EQ(s.list.IsNearMatch(0), c.marked) << c.dictionary;
  }
}

TEST(DictionarySearch, EmptyArticleReadsNothing) {
  Search s;
  // An article without words means the dictionary is never read, so no lines are read and Modified
  // does not fire.
  const auto stats = s.Run(" ... ", "cat\tfeline\r\n");
  EXPECT_EQ(stats.LinesRead, 0);
  EXPECT_TRUE(s.Lines().empty());
  EXPECT_EQ(s.modified, 0);
}

TEST(DictionarySearch, MissingOrUnreadableDictionaryIsReportedAfterTheRebuild) {
  Search s;
  s.list.Store().Append("sun||sun||star");
  s.list.Rebuild();
  s.list.Select(0);
  const struct {
    std::string file, reason;
  } cases[] = {{s.dir.File("none.txt"), "No such file or directory"},
               {s.dir.Path().string(), "Is a directory"}};
  for (const auto& c : cases) {
    try {
      // This is the four-argument form with no options, progress or messages. The error message
      // must name both the file and the system's reason.
      SearchDictionary(s.list, Lists(), "sun", c.file);
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const EDictionaryError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(c.file), std::string::npos) << text;
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
    // The selection and the store stay as they were after the failure.
    EXPECT_EQ(s.list.SelectedText(), "sun");
    EXPECT_EQ(s.Lines(), (Strings{"sun||sun||star"}));
  }
}

// Reports progress and asks to stop at the given report.
struct CancelAt : TProgressSink {
  int stopAt;
  std::vector<int64_t> done;
  int64_t total = -1;
  std::string status;
  explicit CancelAt(int stop) : stopAt(stop) {}
  // Each report is recorded, so the sequence of done values can be compared.
  void Progress(int64_t d, int64_t t, const std::string& s) override {
    done.push_back(d);
    total = t;
    status = s;
  }
  // Cancelled turns true on the stopAt-th report. With -1 it never does.
  bool Cancelled() override { return static_cast<int>(done.size()) == stopAt; }
};

TEST(DictionarySearch, ProgressByBytesAndCancelKeepsWhatWasDone) {
  std::string dictionary, article;
  for (int i = 0; i < 120; ++i) {
    const std::string word = "w" + std::to_string(1000 + i);
    article += word + " ";
    // Each line, such as "w1000\tsyn\r\n", is 11 bytes, so the whole file is 1320 bytes.
    dictionary += word + "\tsyn\r\n";
  }
  {
    Search s;
    CancelAt sink(-1);
    const auto stats =
        s.Run(article, dictionary, TDictionarySearchKind::Synonymize, Lists(), &sink);
    EXPECT_EQ(stats.LinesRead, 120);
    EXPECT_FALSE(stats.Cancelled);
    // Progress is measured in bytes. It is reported at the start, after every 50 lines (550 and
    // 1100) and at the end (1320).
    EXPECT_EQ(sink.done, (std::vector<int64_t>{0, 50 * 11, 100 * 11, 120 * 11}));
    EXPECT_EQ(sink.total, 120 * 11);
    EXPECT_EQ(sink.status, "Searching synonymies");
  }
  {
    Search s;
    // The second report comes after 50 lines. Cancelling there keeps the 50 entries already made,
    // and Modified still fires.
    CancelAt sink(2);  // at the report before line 50
    const auto stats =
        s.Run(article, dictionary, TDictionarySearchKind::Synonymize, Lists(), &sink);
    EXPECT_TRUE(stats.Cancelled);
    EXPECT_EQ(stats.LinesRead, 50);
    EXPECT_EQ(s.Lines().size(), 50u);
    EXPECT_GT(s.modified, 0);
  }
}

// The indexed search and the word-by-word scan build the same store.
TEST(DictionarySearch, IndexGivesTheSameStoreAsTheScan) {
  std::mt19937 random(11);
  const Strings vocabulary = {"cat",  "cats", "dog",   "dogs",   "red",
                              "reds", "big",  "house", "houses", "sun"};
  auto word = [&] { return vocabulary[random() % vocabulary.size()]; };
  std::string article;
  // About one word in seven is followed by a comma. Dictionary phrases have one to three words,
  // and an occasional double space puts an empty word inside them.
  for (int i = 0; i < 200; ++i) article += word() + (random() % 7 == 0 ? ", " : " ");
  std::string dictionary;
  for (int i = 0; i < 400; ++i) {
    std::string phrase = word();
    for (auto extra = random() % 3; extra > 0; --extra)
      phrase += (random() % 5 == 0 ? "  " : " ") + word();
    dictionary += phrase + "\t" + word() + "," + word() + "\r\n";
  }
  for (auto kind : {TDictionarySearchKind::Synonymize, TDictionarySearchKind::WithoutSynonyms}) {
    Search indexed, scanned;
    const auto a = indexed.Run(article, dictionary, kind, Lists(), nullptr, false);
    const auto b = scanned.Run(article, dictionary, kind, Lists(), nullptr, true);
    EXPECT_EQ(indexed.Lines(), scanned.Lines());
    EXPECT_EQ(indexed.Flags(), scanned.Flags());
    EXPECT_EQ(a.NearMatches, b.NearMatches);
    // At least a few entries must be added, so that the comparison is not trivially true.
    EXPECT_GT(a.EntriesAdded, 5);
  }
}

}  // namespace
}  // namespace vb

namespace vb {
namespace {

// Reading may run on a worker thread: it shows nothing, runs no handler and
// keeps a read error for the finishing step, which does the rest.
TEST(DictionarySearch, ReadingShowsNothingAndFinishingDoesTheRest) {
  Search s;
  s.list.Store().Append("zebra||zebra");
  s.list.Rebuild();
  s.list.SelectText("zebra");
  int shows = 0;
  s.list.ShowListeners().AddListener([&] { ++shows; });
  const std::string file = s.dir.File("dict.txt");
  WriteFileBytes(file, "homes\tdwelling\n");
  TDictionarySearchRun run =
      ReadDictionary(s.list, Lists(), "home and car park dogs", file, {}, nullptr, "Searching");
  EXPECT_TRUE(run.Changed);
  EXPECT_EQ(run.Stats.NearMatches, 1);
  // Reading alone shows no message, sends no Modified notice and does not show the list.
  EXPECT_TRUE(s.presenter.Shown().empty());
  EXPECT_EQ(s.modified, 0);
  EXPECT_EQ(shows, 0);

  // Finishing sends one Modified notice, shows the list once, shows the notice and restores the
  // selection.
  FinishDictionarySearch(s.list, run, &s.messages);
  EXPECT_EQ(s.modified, 1);
  EXPECT_EQ(shows, 1);
  ASSERT_EQ(s.presenter.Shown().size(), 1u);
  EXPECT_EQ(s.presenter.Shown()[0].Identifier, "MsgNearMatch");
  EXPECT_EQ(s.list.SelectedText(), "zebra");

  TDictionarySearchRun failed =
      ReadDictionary(s.list, Lists(), "home", s.dir.File("none.txt"), {}, nullptr, "Searching");
  // A read failure is stored in the run instead of being thrown.
  EXPECT_TRUE(failed.Error);
  // Finishing rebuilds and shows the list first, then throws the stored error.
  EXPECT_THROW(FinishDictionarySearch(s.list, failed, nullptr), EDictionaryError);
  EXPECT_EQ(shows, 2);  // rebuilt and shown before the error goes on
}

}  // namespace
}  // namespace vb
