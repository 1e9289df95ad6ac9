/*
 * Runs the CLI's check --spelling and synonymize --thesaurus commands against fixture dictionary
 * and thesaurus files written into a temporary folder. The fixture locations are passed through
 * environment variables. The spelling test traces reported positions and word counts through one
 * small template. The thesaurus tests check that synonymize saves the project with the added
 * synonyms.
 */
#include <gtest/gtest.h>

#include "cli_test_support.h"
#include "support/language_fixtures.h"
#include "support/temp_folder.h"

namespace vb::test {
namespace {

namespace fs = std::filesystem;

class CliLanguageTest : public ::testing::Test {
 protected:
  // dir_ is initialised from temp_, which is declared above it, so the fixture files can be
  // written here in the constructor.
  CliLanguageTest() {
    vb::testing::WriteEnglishDictionary(dir_ / "dicts");
    vb::testing::WriteEnglishThesaurus(dir_ / "thes");
    fs::copy_file(fs::path(VELBROOK_SOURCE_DIR) / kDemo, Path("p.velproj"));
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The fixture dictionaries come first; the system's stay behind them.
  std::string Env() const {
    // Env is passed as RunCli's prefix, so these assignments precede the program on the shell line
    // and apply to that run only.
    return "DICPATH='" + Path("dicts") + "' VELBROOK_THESAURUS_PATH='" + Path("thes") + "'";
  }
  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
};

TEST_F(CliLanguageTest, CheckSpellingNamesUnknownWordsWhereTheyAre) {
  vb::testing::WriteBytes(dir_ / "t.txt",
                          "the garden\r\nis {recieve|receive} [#and|2|red|bleu#]\r\n");
  auto r = RunCli("check '" + Path("t.txt") + "' --spelling --quiet", Env());
  ASSERT_EQ(r.exit_code, 0) << r.err;  // unknown words are not errors
  EXPECT_NE(r.out.find("line 2, column 5: recieve (receive"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 2, column 34: bleu"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(": and"), std::string::npos) << r.out;  // the separator is markup
  EXPECT_NE(r.out.find("2 unknown of 7 words checked"), std::string::npos) << r.out;

  auto json = RunCli("check '" + Path("t.txt") + "' --spelling --format json --lang en_US", Env());
  ASSERT_EQ(json.exit_code, 0) << json.err;
  EXPECT_NE(json.out.find("{\"where\": \"template\", \"line\": 2, \"column\": 5, \"word\": "
                          "\"recieve\", \"suggestions\": [\"receive\""),
            std::string::npos)
      << json.out;

  // Asking for a language that has no dictionary is a failure (exit 1), not an argument error.
  auto missing = RunCli("check '" + Path("t.txt") + "' --spelling --lang de_DE", Env());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("No spelling dictionary for de_DE"), std::string::npos) << missing.err;
  // The JSON format without --spelling is refused as an argument error.
  EXPECT_EQ(RunCli("check '" + Path("t.txt") + "' --format json", Env()).exit_code, 2);
}

TEST_F(CliLanguageTest, SynonymizeFromTheThesaurusSavesTheProject) {
  // Asking for both the thesaurus and a dictionary file at once is an argument error.
  auto both = RunCli("synonymize '" + Path("p.velproj") + "' --thesaurus --dict x", Env());
  EXPECT_EQ(both.exit_code, 2);
  auto r = RunCli("synonymize '" + Path("p.velproj") + "' --thesaurus --quiet", Env());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("Thesaurus: English"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Saved "), std::string::npos) << r.out;
  const std::string saved = ReadAll(dir_ / "p.velproj");
  // The saved garden line carries the fixture thesaurus's words, with its entries separated by
  // %0D%0A.
  EXPECT_NE(saved.find("garden||garden||yard||plot||cultivate%0D%0A"), std::string::npos) << saved;
}

TEST_F(CliLanguageTest, InstalledEnglishThesaurusAddsSynonyms) {
  if (!fs::exists("/usr/share/mythes/th_en_US_v2.idx"))
    GTEST_SKIP() << "no English thesaurus installed (scripts/deps.sh installs it)";
  // No Env prefix is given here, so the installed thesaurus is used and the store-line count must
  // grow beyond its starting 5.
  auto r = RunCli("synonymize '" + Path("p.velproj") + "' --thesaurus --quiet");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("Store lines: 5 -> "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Store lines: 5 -> 5 "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vb::test
