/*
 * Runs the command-line program through RunCli and checks its output and exit codes: seeded spin
 * runs, the sequential and parallel orders of one small template, UTF-8 input with a byte order
 * mark, error reports, help for each command, the check report, and compare over two texts, groups
 * of files and rows. The error table shows the split of exit codes: 1 for files that cannot be
 * read and 2 for wrong arguments. Inputs written by a test go into a temporary folder, while the
 * demo article and synonyms are given as relative paths.
 */
#include <gtest/gtest.h>

#include "cli_test_support.h"
#include "support/temp_folder.h"

namespace vb::test {
namespace {

// The template path and the synonyms option sit in one string, so "spin " plus this value names
// both; the last error case gives the article alone so that --synonyms can point at a missing
// file.
const std::string kDemoArticle = "data/demo/article.txt --synonyms data/demo/synonyms.txt";

// Two runs with seed 42 must print the same text, and seed 43 must print something else. With
// --count 3 a separator numbered 3 appears and one numbered 4 does not.
TEST(CliSpin, SeededRunsRepeatAndTidy) {
  auto a = RunCli("spin " + kDemoArticle + " --count 3 --seed 42");
  auto b = RunCli("spin " + kDemoArticle + " --count 3 --seed 42");
  ASSERT_EQ(a.exit_code, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out.find("---------- 3 ----------"), std::string::npos);
  EXPECT_EQ(a.out.find("---------- 4 ----------"), std::string::npos);
  EXPECT_EQ(a.out.find("<<<"), std::string::npos);  // fences removed
  // Searching from position 0 is the same as a plain find: no "(((" may be left.
  EXPECT_EQ(a.out.find("(((", 0), std::string::npos);
  EXPECT_NE(RunCli("spin " + kDemoArticle + " --count 3 --seed 43").out, a.out);
}

// For {A|B|C} {x|y} the sequential run gives three articles and the parallel run two, the same
// counts that check reports for this template below. Each article is followed by a numbered
// separator, and every line ends with CR LF.
TEST(CliSpin, SequentialAndParallelFollowTheTemplate) {
  const struct {
    const char* mode;
    const char* want;
  } cases[] = {
      {"sequential",
       "B x\r\n---------- 1 ----------\r\nC x\r\n---------- 2 ----------\r\n"
       "C y\r\n---------- 3 ----------\r\n"},
      {"parallel", "B y\r\n---------- 1 ----------\r\nC y\r\n---------- 2 ----------\r\n"},
  };
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  std::ofstream(dir / "t.txt", std::ios::binary) << "{A|B|C} {x|y}";
  for (const auto& c : cases) {
    auto r = RunCli("spin '" + (dir / "t.txt").string() + "' --raw --mode " + c.mode);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.want) << c.mode;
  }
}

TEST(CliSpin, Utf8EdgesConvert) {
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  // The file starts with the UTF-8 byte order mark, and the output must start with the article
  // itself. As in the sequential case above, whose first article was "B x", the first article here
  // takes the second option.
  std::ofstream(dir / "t.txt", std::ios::binary) << "\xEF\xBB\xBF{Привет|Здравствуй}, мир";
  auto r = RunCli("spin '" + (dir / "t.txt").string() + "' --utf8 --mode sequential");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Only the leading bytes are compared, so the separator that follows does not matter.
  EXPECT_EQ(r.out.substr(0, std::string("Здравствуй, мир").size()), "Здравствуй, мир");
}

// Exit code 1 is for a file that cannot be read or is a folder. Exit code 2 is for a wrong option,
// value or command, or for a missing template argument. Each message must contain the given text.
TEST(CliErrors, MissingFilesAndBadArgumentsAreReported) {
  const struct {
    std::string args;
    int code;
    const char* says;
  } cases[] = {
      {"spin no/such/file.txt", 1, "no/such/file.txt: No such file or directory"},
      {"check data", 1, "data: is a folder"},
      {"spin " + kDemoArticle + " --count zero", 2, "--count"},
      {"spin " + kDemoArticle + " --mode sideways", 2, "--mode"},
      {"spin " + kDemoArticle + " --bogus", 2, "unknown option '--bogus'"},
      {"spin", 2, "TEMPLATE_FILE"},
      {"frobnicate", 2, "unknown command"},
      {"spin data/demo/article.txt --synonyms missing.txt", 1, "missing.txt"},
  };
  for (const auto& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
}

// Every listed command must appear in the main help, and its own --help must exit 0 with a usage
// line that names it.
TEST(CliHelp, EveryCommandHasHelp) {
  auto main_help = RunCli("--help");
  EXPECT_EQ(main_help.exit_code, 0);
  for (const char* cmd : {"multiply", "spin", "check", "synonymize", "import", "compare"}) {
    EXPECT_NE(main_help.out.find(cmd), std::string::npos);
    auto r = RunCli(std::string(cmd) + " --help");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("Usage: velbrook-cli " + std::string(cmd)), std::string::npos);
  }
}

TEST(CliCheck, ReportsCountsUnmatchedBracketsAndEmptyPickLists) {
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  std::ofstream(dir / "t.txt", std::ios::binary) << "{A|B|C} {x|y}\r\nline {two\r\n[#x#]";
  auto r = RunCli("check '" + (dir / "t.txt").string() + "'");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("Blocks: 3 (2 choice, 1 empty pick list)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sequential: 3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("parallel:   2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("random:     6 distinct"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 2, column 6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Empty pick list (gives nothing): line 3, column 1"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

// a and b both hold "one" to "twelve" in order, with a ending in "thirteen" and b starting with
// "zero"; c shares no word with either. rows.txt holds a, then a blank row, then b.
TEST(CliCompare, TwoFilesGroupsAndRows) {
  namespace fs = std::filesystem;
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  const std::string a = "one two three four five six seven eight nine ten eleven twelve thirteen ";
  const std::string b = "zero one two three four five six seven eight nine ten eleven twelve ";
  std::ofstream(dir / "a.txt", std::ios::binary) << a;
  std::ofstream(dir / "b.txt", std::ios::binary) << b;
  std::ofstream(dir / "c.txt", std::ios::binary) << "alpha beta gamma";
  std::ofstream(dir / "rows.txt", std::ios::binary) << a << "\r\n\r\n" << b << "\r\n";
  const std::string d = "'" + dir.string() + "/";

  auto two = RunCli("compare --two " + d + "a.txt' " + d + "b.txt' --shingle 4 --lang English");
  EXPECT_EQ(two.exit_code, 0) << two.err;
  EXPECT_NE(two.out.find("Compare result: "), std::string::npos) << two.out;
  // The test checks only that a nonzero percentage is printed, not its value.
  EXPECT_EQ(two.out.find("Compare result: 0%"), std::string::npos) << two.out;

  std::ofstream(dir / "\u00fc.txt", std::ios::binary) << b;  // a UTF-8 file name
  // A missing file in the group is reported on the error stream, but the run still exits 0 and the
  // file's CSV row keeps empty cells.
  auto group = RunCli("compare --files " + d + "a.txt' " + d + "\u00fc.txt' " + d +
                      "missing.txt' --shingle 4 --format csv --quiet");
  EXPECT_EQ(group.exit_code, 0) << group.err;
  EXPECT_NE(group.err.find("missing.txt"), std::string::npos) << group.err;
  EXPECT_NE(group.out.find("missing.txt,,,"), std::string::npos) << group.out;  // no match claimed
  EXPECT_NE(group.out.find("/\u00fc.txt,"), std::string::npos)
      << group.out;  // name as the system has it

  auto rows = RunCli("compare --rows " + d + "rows.txt' --shingle 4 --format json --quiet");
  EXPECT_EQ(rows.exit_code, 0) << rows.err;
  // Row 2 is blank, so it keeps its number with no file and no matches, while row 1 lists row 3.
  EXPECT_NE(rows.out.find("{\"row\": 2, \"file\": \"\", \"matches\": {}}"), std::string::npos)
      << rows.out;
  EXPECT_NE(rows.out.find("\"matches\": {\"3\": "), std::string::npos) << rows.out;

  // a and b match each other well; c matches nothing: only c is at most 5%.
  auto saved = RunCli("compare --files " + d + "a.txt' " + d + "b.txt' " + d +
                      "c.txt' --shingle 4 --save-if max '<=' 5 --to " + d + "out' --quiet");
  EXPECT_EQ(saved.exit_code, 0) << saved.err;
  EXPECT_FALSE(fs::exists(dir / "out" / "a.txt"));
  EXPECT_TRUE(fs::exists(dir / "out" / "c.txt"));

  // --two with only one file is a usage error (exit 2). --rows over a one-row file runs but has
  // too few texts (exit 1).
  auto bad = RunCli("compare --two " + d + "a.txt'");
  EXPECT_EQ(bad.exit_code, 2);
  auto few = RunCli("compare --rows " + d + "c.txt' --quiet");
  EXPECT_EQ(few.exit_code, 1);
  EXPECT_NE(few.err.find("Please, specify"), std::string::npos) << few.err;
}

// A group of files is read as the two texts are: --utf8 applies to every
// file, and what does not convert is refused with its offset.
TEST(CliCompare, EveryFileOfAGroupIsReadInTheGivenEncoding) {
  namespace fs = std::filesystem;
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  // The text is seven Cyrillic words compared with --shingle 3. a and b are identical, so both the
  // pair and the group give 100, and the CSV row holds max, min and average.
  const std::string text =
      "раз два три четыре "
      "пять шесть семь";
  std::ofstream(dir / "a.txt", std::ios::binary) << text;
  std::ofstream(dir / "b.txt", std::ios::binary) << text;
  std::ofstream(dir / "e.txt", std::ios::binary) << text << " \xF0\x9F\x98\x80";  // an emoji
  const std::string d = "'" + dir.string() + "/";
  const std::string opts = " --shingle 3 --utf8 --quiet";

  auto two = RunCli("compare --two " + d + "a.txt' " + d + "b.txt'" + opts);
  EXPECT_NE(two.out.find("Compare result: 100%"), std::string::npos) << two.out << two.err;
  auto group = RunCli("compare --files " + d + "a.txt' " + d + "b.txt' --format csv" + opts);
  EXPECT_EQ(group.exit_code, 0) << group.err;
  EXPECT_NE(group.out.find("a.txt,100,100,100"), std::string::npos) << group.out;

  auto emoji =
      RunCli("compare --files " + d + "a.txt' " + d + "b.txt' " + d + "e.txt' --format csv" + opts);
  // Each Cyrillic letter takes two UTF-8 bytes, so the text is 28 × 2 + 6 = 62 bytes long. The
  // added space is byte 62, and the emoji's first byte is at zero-based offset 63, which the
  // refusal names.
  EXPECT_NE(emoji.err.find("e.txt\": byte 63 is not UTF-8"), std::string::npos) << emoji.err;
  // e.txt is left out, while a and b are still compared with each other.
  EXPECT_NE(emoji.out.find("e.txt,,,"), std::string::npos) << emoji.out;  // took part in nothing
}

}  // namespace
}  // namespace vb::test
