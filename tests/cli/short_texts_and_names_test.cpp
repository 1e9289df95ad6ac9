// Articles shorter than a shingle, texts saved by compare's condition, and
// file names that are not plain ASCII, through the command line.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli_test_support.h"
#include "support/temp_folder.h"

namespace vb::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. Run sets VELBROOK_CONFIG_DIR to a config folder inside
// that folder and wraps the command in timeout 60, so a run that hangs ends after 60 seconds
// instead of holding up the suite.
class ShortTextsAndNames : public ::testing::Test {
 protected:
  // Binary mode keeps the bytes exactly as given, CR LF included. The temporary stream is closed
  // at the end of the statement, so the file is complete before the next command reads it.
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  CliResult Run(const std::string& command) {
    return RunCli(command,
                  "env VELBROOK_CONFIG_DIR='" + (dir_ / "config").string() + "' timeout 60");
  }
  vb::testing::TempDir temp_;
  // This member is declared after temp_, so it is initialised from a folder that already exists;
  // swapping the two declarations would read temp_ before it is built.
  fs::path dir_ = temp_.Path();
};

TEST_F(ShortTextsAndNames, ArticlesShorterThanAShingleAreNeverKeptTwice) {
  // 24 combinations of three words: every article is shorter than a shingle.
  const fs::path project = dir_ / "short.velproj";
  Put(project,
      "[Project.Common]\r\nArticle={Alpha|Beta|Gamma|Delta} {one|two|three} {red|blue}\r\n");
  // Empty prefix and suffix and no output options leave one bare article per line on stdout, which
  // the loop below reads back.
  const CliResult r = Run("multiply '" + project.string() +
                          "' --type random --count 100 --max-iterations 5000 --max-match 20 "
                          "--prefix '' --suffix '' --output-options none --out stdout --quiet");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::multiset<std::string> articles;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // The output may end lines with CR LF; dropping the CR lets the same article compare equal
    // whichever ending it had.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) articles.insert(line);
  }
  EXPECT_LE(articles.size(), 24u);
  // A count of 1 for every entry of the multiset means no article was printed twice.
  for (const std::string& a : articles) EXPECT_EQ(articles.count(a), 1u) << a;

  const CliResult insight =
      Run("insight '" + project.string() + "' --sample 50 --trial 5000 --max-match 20 --quiet");
  ASSERT_EQ(insight.exit_code, 0) << insight.err;
  // Run over the same project with 5000 trials, insight must not report "5000 (exact)".
  EXPECT_EQ(insight.out.find("5000 (exact)"), std::string::npos) << insight.out;
}

// Each case gives texts in a different way. The condition max <= 100 holds for every compared
// text, so all of them must be written byte for byte as read: a keeps its LF endings, and each row
// is saved without its CR LF.
TEST_F(ShortTextsAndNames, CompareSavesEveryQualifyingTextAsItWasRead) {
  fs::create_directories(dir_ / "in");
  // UTF-8 with LF, and Windows-1251 with CR LF.
  const std::string a = "\xD0\xA1\xD0\xB0\xD0\xB4 and garden\nsecond line of the text\n";
  const std::string b = "the other text\nwith lines of its own\n";
  Put(dir_ / "in" / "a.txt", a);
  Put(dir_ / "in" / "b.txt", b);
  Put(dir_ / "in" / "rows.txt", "first row of words\r\nsecond row of words\r\n");
  const std::string in = (dir_ / "in").string();
  const struct {
    std::string args;
    std::vector<std::pair<std::string, std::string>> saved;
  } cases[] = {
      {"--two '" + in + "/a.txt' '" + in + "/b.txt' --utf8",
       {{"article1.txt", a}, {"article2.txt", b}}},
      {"--files '" + in + "/a.txt' '" + in + "/b.txt' --utf8", {{"a.txt", a}, {"b.txt", b}}},
      {"--rows '" + in + "/rows.txt'",
       {{"article1.txt", "first row of words"}, {"article2.txt", "second row of words"}}},
  };
  for (const auto& c : cases) {
    const fs::path out = dir_ / "out";
    // Clearing the folder makes each case's files its own, so a file left by the previous case
    // cannot pass ReadAll.
    fs::remove_all(out);
    const CliResult r =
        Run("compare " + c.args + " --save-if max '<=' 100 --to '" + out.string() + "' --quiet");
    EXPECT_EQ(r.exit_code, 0) << c.args << ": " << r.err;
    // The number of saved texts is read from the error stream.
    EXPECT_NE(r.err.find("Saved " + std::to_string(c.saved.size())), std::string::npos)
        << c.args << ": " << r.err;
    // --two names the texts article1.txt and article2.txt, --files keeps the source names, and
    // --rows numbers the rows in the same way as --two.
    for (const auto& [name, text] : c.saved) EXPECT_EQ(ReadAll(out / name), text) << c.args;
  }
}

// The project and the second text have non-ASCII names. Every command, with and without --utf8,
// must print the project path with exactly the bytes the file system returns.
TEST_F(ShortTextsAndNames, FileNamesAreShownAsTheSystemsBytes) {
  const std::string name = "\xD0\xA1\xD0\xB0\xD0\xB4";  // "Сад" in UTF-8
  const fs::path project = dir_ / (name + ".velproj");
  fs::copy_file(fs::path(VELBROOK_SOURCE_DIR) / kDemo, project);
  const fs::path other = dir_ / (name + "-2.txt");
  Put(other, "some other words for the second text\n");
  const std::string p = "'" + project.string() + "'";
  // The empty string comes first, so each command runs plain and then with --utf8.
  for (const std::string& utf8 : {std::string(), std::string(" --utf8")}) {
    for (const std::string& command :
         {"check " + p, "compare --files " + p + " '" + other.string() + "'",
          "insight " + p + " --sample 4 --trial 0 --quiet",
          "insight " + p + " --sample 4 --trial 0 --quiet --format json"}) {
      const CliResult r = Run(command + utf8);
      EXPECT_EQ(r.exit_code, 0) << command << utf8 << ": " << r.err;
      EXPECT_NE(r.out.find(project.string()), std::string::npos) << command << utf8 << r.out;
    }
  }
}

}  // namespace
}  // namespace vb::test
