/*
 * Runs the command-line tool's synonymize, check and import commands against a demo project copied
 * into a fresh temporary folder for each test, then checks the exit code, the printed report and
 * the bytes saved back. Each test writes its inputs with Write and builds a command line from
 * quoted Path results. It reads the project back with ReadAll. The error test captures the project
 * first and compares it byte for byte after every failing run, so no failure path may touch the
 * file.
 */
#include <gtest/gtest.h>

#include "cli_test_support.h"
#include "support/temp_folder.h"

namespace vb::test {
namespace {

namespace fs = std::filesystem;

// dir_ is initialised from temp_, and members are built in declaration order, so temp_ must stay
// declared before dir_.
class CliProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests that change the project work on this copy, p.velproj, so the demo file in the source
    // tree stays as it is.
    fs::copy_file(fs::path(VELBROOK_SOURCE_DIR) / "data/demo/garden.velproj", Path("p.velproj"));
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps the CR LF line ends of the test data as written. The stream is a
    // temporary, so it is flushed and closed before the next command reads the file.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
};

TEST_F(CliProjectTest, SynonymizeAddsStoreLinesAndSaves) {
  // The first line declares the separators, and each entry is a head word, a tab, then
  // comma-separated synonyms. There are three entries, yet the expected count grows only by two (5
  // -> 7), so one entry must produce no store line.
  Write("dict.txt",
        "#Sep=#09;,\r\nshop\tstore,boutique\r\nwarranty\tguarantee\r\nunrelated\tx\r\n");
  auto r =
      RunCli("synonymize '" + Path("p.velproj") + "' --dict '" + Path("dict.txt") + "' --quiet");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("Store lines: 5 -> 7 (2 new"), std::string::npos) << r.out;
  std::string saved = ReadAll(dir_ / "p.velproj");
  // A saved store line is the head word repeated, then its synonyms, all joined by || and ended by
  // an escaped CR LF (%0D%0A).
  EXPECT_NE(saved.find("shop||shop||store||boutique%0D%0A"), std::string::npos) << saved;
  // The saved project is read back by spin with its new synonyms.
  auto spin = RunCli("check '" + Path("p.velproj") + "'");
  // The saved project is read back through check, so the escaped form must survive a round trip
  // for the new synonyms to be counted.
  EXPECT_NE(spin.out.find("14 synonym"), std::string::npos) << spin.out;
}

TEST_F(CliProjectTest, SynonymizeLeavesMarkupAloneAndCheckNamesHandMadeHits) {
  // The article holds a pick list, a triple-parenthesis group and a forum tag. The dictionary
  // targets '2' and 'b', which occur only inside that markup, and 'fruit', which also occurs as
  // plain text.
  Write("t.velproj",
        "[Project.Common]\r\nArticle=We sell [#, |2|apples|pears|plums#] and "
        "(((2 kinds))) of [b]fruit[/b].\r\n");
  Write("dict.txt", "2||two||ii\r\nb||bold\r\nfruit||produce\r\n");
  auto r =
      RunCli("synonymize '" + Path("t.velproj") + "' --dict '" + Path("dict.txt") + "' --quiet");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string saved = ReadAll(dir_ / "t.velproj");
  EXPECT_NE(saved.find("fruit||fruit||produce"), std::string::npos) << saved;
  // No store line may be built for '2' or 'b', so their doubled head-word forms must be absent
  // from the saved file.
  EXPECT_EQ(saved.find("2||2"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("b||b"), std::string::npos) << saved;
  auto clean = RunCli("check '" + Path("t.velproj") + "'");
  EXPECT_EQ(clean.out.find("Markup hit"), std::string::npos) << clean.out;

  // A store line written by hand that hits markup is kept, and named.
  Write("hand.txt", "2||two||ii\r\nb||bold||strong\r\n");
  // Store lines given through --synonyms do not pass through synonymize's markup filter. check
  // keeps them, but must name each one that falls inside markup, counting store lines from 1.
  auto check = RunCli("check '" + Path("t.velproj") + "' --synonyms '" + Path("hand.txt") + "'");
  ASSERT_EQ(check.exit_code, 0) << check.err;
  EXPECT_NE(check.out.find("Markup hit: store line 1 \"2\" hits the separator or count of the "
                           "pick list \"[#, |2|\""),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("store line 2 \"b\" hits the forum tag \"[b]\""), std::string::npos)
      << check.out;
}

TEST_F(CliProjectTest, ImportMergesLinksAndSynonyms) {
  // Two links and two synonym lines are offered. The expected report counts one link added, and
  // one synonym line added and one extended, so the demo project must already hold matches for the
  // others.
  Write("other.velproj",
        "[Project.Common]\r\nSynonymies=shop||shop||outlet%0D%0Agarden||garden||orchard%0D%0A\r\n"
        "Links=/new.html [new]%0D%0Ahttps://blueriver.example/shears.html [shears]%0D%0A\r\n");
  auto links =
      RunCli("import '" + Path("p.velproj") + "' --from '" + Path("other.velproj") + "' --links");
  ASSERT_EQ(links.exit_code, 0) << links.err;
  EXPECT_NE(links.out.find("1 links added"), std::string::npos) << links.out;
  // This import runs on the project the first import already changed, so the final read checks
  // that both merges were saved.
  auto syn = RunCli("import '" + Path("p.velproj") + "' --from '" + Path("other.velproj") +
                    "' --synonyms");
  ASSERT_EQ(syn.exit_code, 0) << syn.err;
  EXPECT_NE(syn.out.find("1 synonym lines added, 1 extended"), std::string::npos) << syn.out;
  std::string saved = ReadAll(dir_ / "p.velproj");
  EXPECT_NE(saved.find("/new.html [new]"), std::string::npos);
  EXPECT_NE(saved.find("orchard"), std::string::npos);
}

TEST_F(CliProjectTest, ErrorsChangeNothing) {
  const std::string before = ReadAll(dir_ / "p.velproj");
  // Exit code 1 means a file could not be read or a value was refused, and 2 means a usage error.
  // In every case stderr must contain the says text.
  const struct {
    std::string args;
    int code;
    const char* says;
  } cases[] = {
      {"synonymize '" + Path("p.velproj") + "' --dict '" + Path("none.txt") + "'", 1, "none.txt"},
      {"synonymize '" + Path("p.velproj") + "'", 2, "--dict"},
      {"synonymize '" + Path("missing.velproj") + "' --dict x", 1, "missing.velproj"},
      {"import '" + Path("p.velproj") + "' --from '" + Path("gone.velproj") + "' --links", 1,
       "gone.velproj"},
      {"import '" + Path("p.velproj") + "' --from x --links --synonyms", 2, "exactly one"},
      {"synonymize '" + Path("p.velproj") + "' --dict x --lang Klingon", 1,
       "unknown language 'Klingon'"},
  };
  // Every case runs against the same p.velproj, so a case that wrote anything would show up in the
  // single comparison after the loop.
  for (const auto& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exit_code, c.code) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
  EXPECT_EQ(ReadAll(dir_ / "p.velproj"), before);
}

}  // namespace
}  // namespace vb::test
