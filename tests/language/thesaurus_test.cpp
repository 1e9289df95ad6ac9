/*
 * Tests the thesaurus. It covers finding the index and data files for a language, looking up
 * entries without regard to case, picking spinnable synonyms from an entry, reading damaged data
 * without failing, filling a synonym store from an article, and turning a plain passage into spin
 * blocks. Lookups go through a TThesaurus built from a TThesaurusFiles triple of code, index path
 * and data path; FilesIn gives the names the fixture writer uses. Reading entries is a separate
 * path. ReadThesaurusEncoding first consumes the encoding line, then TThesaurusEntryReader yields
 * entries one by one from the same line reader.
 */
#include "language/thesaurus.h"

#include <gtest/gtest.h>

#include "language/passage_variants.h"
#include "language/thesaurus_search.h"
#include "project/synonym_list.h"
#include "support/language_fixtures.h"
#include "support/temp_folder.h"
#include "text/cp1251.h"
#include "text/line_reader.h"

namespace vb {
namespace {

using testing::TempDir;
using testing::WriteBytes;

TThesaurusFiles FilesIn(const TempDir& dir) {
  return {"en_US", dir.File("th_en_US_v2.idx"), dir.File("th_en_US_v2.dat")};
}

TEST(Thesaurus, LooksUpAnyCaseAndKeepsMeaningsAsWritten) {
  TempDir dir;
  testing::WriteEnglishThesaurus(dir.Path());
  auto found = FindThesaurusFiles("English", {dir.Path().string()});
  ASSERT_TRUE(found);
  TThesaurus thesaurus(*found);
  // The fixture thesaurus holds three words.
  EXPECT_EQ(thesaurus.WordCount(), 3u);
  // The capitalized query finds the lower-case entry. The meaning and term text stay exactly as
  // stored.
  auto entry = thesaurus.Lookup("Garden");
  ASSERT_TRUE(entry);
  ASSERT_EQ(entry->Meanings.size(), 2u);
  EXPECT_EQ(entry->Meanings[0].PartOfSpeech, "(noun)");
  EXPECT_EQ(entry->Meanings[0].Terms[0], "yard (generic term)");
  // Converted from UTF-8; what Windows-1251 cannot hold is left out.
  auto home = thesaurus.Lookup(Utf8ToCp1251("Дом"));
  ASSERT_TRUE(home);
  EXPECT_EQ(home->Meanings.at(0).Terms, std::vector<std::string>{Utf8ToCp1251("жилище")});
  // A word that is not in the index gives an empty result rather than throwing.
  EXPECT_FALSE(thesaurus.Lookup("meadow"));
}

TEST(Thesaurus, SpinnableSynonymsLeaveOutOppositesBroaderTermsAndTheWordItself) {
  TThesaurusEntry entry{"garden",
                        {{"(noun)", {"yard (generic term)", "plot", "Garden", "Plot"}},
                         {"(verb)", {"cultivate", "desert (antonym)", "bed (related term)"}},
                         {"(adj)", {"leafy (similar term)"}}}};
  // The word itself and case duplicates are dropped. Terms noted as antonym, generic term or
  // related term are left out. A similar term is kept, with its note removed.
  EXPECT_EQ(SpinnableSynonyms(entry), (std::vector<std::string>{"plot", "cultivate", "leafy"}));
  EXPECT_EQ(TermNote("yard (generic term)"), "(generic term)");
  EXPECT_EQ(TermWithoutNote("yard (generic term)"), "yard");
  EXPECT_EQ(TermNote("(a)"), "");  // a term that is all brackets has no note
}

// Damaged data never hangs or crashes the reader: it yields what it can.
TEST(Thesaurus, DamagedDataGivesWhatCanBeRead) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"huge meaning count", "UTF-8\na|999999999999\n(n)|b\nc|1\n(n)|d\n", {"a", "c"}},
      {"count beyond the file", "UTF-8\na|5\n(n)|b\n", {"a"}},
      {"stray lines and no bars", "UTF-8\nnonsense\n(n)|x\na|1\n(n)|b\n|||\n", {"a"}},
      {"bytes that are not UTF-8", "UTF-8\n\xFF\xFE|1\n(n)|b\na|1\n(n)|\xC0\n", {"a"}},
      {"no entries", "UTF-8\n", {}},
  };
  // Each case reads to the end. A count larger than what follows does not stop later entries from
  // being found, and stray lines are skipped. An entry whose word isn't valid UTF-8 is left out,
  // while one with an unreadable meaning still yields its word.
  for (const Case& c : cases) {
    TMemoryLineReader lines(c.data);
    const TTextCodec codec = ReadThesaurusEncoding(lines, "t.dat");
    TThesaurusEntryReader reader(lines, codec);
    std::vector<std::string> words;
    TThesaurusEntry entry;
    while (reader.Next(entry)) words.push_back(entry.Word);
    EXPECT_EQ(words, c.words) << c.name;
  }
  TMemoryLineReader empty("");
  // Data with no encoding line at all is refused, and so is an unknown encoding name.
  EXPECT_THROW(ReadThesaurusEncoding(empty, "t.dat"), ELanguageDataError);
  TMemoryLineReader odd("X-NO-SUCH-CODE\n");
  EXPECT_THROW(ReadThesaurusEncoding(odd, "t.dat"), ELanguageDataError);
}

TEST(Thesaurus, BadFilesAreRefusedAndBadOffsetsFindNothing) {
  TempDir dir;
  const TThesaurusFiles files = FilesIn(dir);
  // Neither file exists yet.
  EXPECT_THROW(TThesaurus{files}, ELanguageDataError);  // missing
  WriteBytes(files.Data, "KOI8-R\na|1\n(n)|b\n");
  WriteBytes(files.Index, "UTF-8\n1\na|0\n");
  // The index and the data file must declare the same encoding.
  EXPECT_THROW(TThesaurus{files}, ELanguageDataError);  // encodings differ
  WriteBytes(files.Data, "UTF-8\na|1\n(n)|b\n");
  // The index header is the encoding followed by the count 3, then one word|offset line per word.
  WriteBytes(files.Index, "UTF-8\n3\na|999999999\nb|6\nc|x\n");
  TThesaurus thesaurus(files);
  EXPECT_FALSE(thesaurus.Lookup("a"));  // beyond the end
  // Offset 6 is the length of "UTF-8\n", so it points at the entry for a. The word there doesn't
  // match, and the lookup yields nothing.
  EXPECT_FALSE(thesaurus.Lookup("b"));  // lands on another entry
  EXPECT_FALSE(thesaurus.Lookup("c"));  // no offset: not listed
}

TEST(ThesaurusSearch, FillsTheStoreByTheDictionaryRules) {
  TempDir dir;
  testing::WriteEnglishThesaurus(dir.Path());
  // Only . and , act as stop symbols, and the other word lists are empty.
  const TLanguageWordLists lists(".,", {}, {}, {});
  TSynonymList list;
  // Reading and finishing are separate steps, as in the dictionary search. Nothing shows in the
  // list until FinishDictionarySearch runs.
  TDictionarySearchRun run =
      ReadThesaurus(list, lists, "The green garden.", FilesIn(dir), {}, nullptr, "");
  FinishDictionarySearch(list, run, nullptr);
  // The synonyms follow the same spinnable rules, and The gets no line because the thesaurus lacks
  // it.
  EXPECT_EQ(list.Store().Lines(), (std::vector<std::string>{"garden||garden||plot||cultivate",
                                                            "green||green||verdant||leafy"}));
  // Only-new leaves existing lines alone; a missing thesaurus is an error.
  TDictionarySearchOptions onlyNew;
  onlyNew.Kind = TDictionarySearchKind::WithoutSynonyms;
  // The green line is cut back to the bare word, so a later extension would show.
  list.Store().SetLine(1, "green||green");
  run = ReadThesaurus(list, lists, "The green garden.", FilesIn(dir), onlyNew, nullptr, "");
  FinishDictionarySearch(list, run, nullptr);
  EXPECT_EQ(list.Store().Line(1), "green||green");
  // A missing thesaurus does not throw while reading. The error is kept and raised by the
  // finishing step as EDictionaryError.
  run = ReadThesaurus(list, lists, "green", {"en_US", dir.File("x.idx"), dir.File("x.dat")}, {},
                      nullptr, "");
  EXPECT_THROW(FinishDictionarySearch(list, run, nullptr), EDictionaryError);
}

TEST(PassageVariants, OnlyPlainPassagesAreSpunAndEachChosenWordBecomesABlock) {
  const std::string text = "A green garden. {x|y} ((( kept ))) [b]bold[/b] {a green lawn|b}";
  // The bounds are character offsets into text. The span 0 to 15 covers just "A green garden.",
  // which holds no markup.
  EXPECT_TRUE(IsPlainPassage(text, 0, 15));
  EXPECT_FALSE(IsPlainPassage(text, 10, 20));  // holds a block
  EXPECT_FALSE(IsPlainPassage(text, 26, 30));  // inside a no-change block
  EXPECT_FALSE(IsPlainPassage(text, 35, 40));  // a forum tag
  EXPECT_FALSE(IsPlainPassage(text, 49, 54));  // inside a spin block

  TempDir dir;
  testing::WriteEnglishThesaurus(dir.Path());
  const TThesaurus thesaurus(FilesIn(dir));
  // PassageWords is only called when the thesaurus has words. It yields the words it can spin,
  // here Green and garden but not A.
  std::vector<TPassageWord> words = thesaurus.WordCount()
                                        ? PassageWords(thesaurus, "A Green garden.")
                                        : std::vector<TPassageWord>{};
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].Word, "Green");
  // Each block starts with the word as written, and its synonyms take the word's capitalization.
  EXPECT_EQ(SpinPassage("A Green garden.", words),
            "A {Green|Verdant|Leafy} {garden|plot|cultivate}.");
  // A word no longer chosen stays plain text.
  words[1].Chosen = false;
  EXPECT_EQ(SpinPassage("A Green garden.", words), "A {Green|Verdant|Leafy} garden.");
}

}  // namespace
}  // namespace vb
