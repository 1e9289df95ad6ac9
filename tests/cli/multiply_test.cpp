#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli_test_support.h"
#include "support/temp_folder.h"

namespace vb::test {
namespace {

namespace fs = std::filesystem;

TEST(CliMultiply, PrintsArticlesAndStatistics) {
  auto r = RunCli("multiply " + kDemo +
                  " --count 4 --links 1 --prefix '#%d ' --output-options counter "
                  "--suffix '' --out stdout --quiet");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  for (const char* n : {"#1 ", "#2 ", "#3 ", "#4 "})
    EXPECT_NE(r.out.find(n), std::string::npos) << n;
  EXPECT_EQ(r.out.find("#5 "), std::string::npos);
  EXPECT_NE(r.out.find("<a href=\""), std::string::npos);
  EXPECT_EQ(r.out.find("<<<"), std::string::npos);
  EXPECT_NE(r.err.find("Articles: 4"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Max match: "), std::string::npos) << r.err;
}

// The maximum match holds where the writer checks it: the written HTML
// files, compared as a reader sees them with the run's shingle length and
// language. Counted with their link markup and numbered headings, they
// match above it, and compare says why.
TEST(CliMultiply, WrittenArticlesStayAtTheMaximumMatchAsVisibleText) {
  const vb::testing::TempDir temp;
  const std::string out = (temp.Path() / "out").string();
  auto run = RunCli("multiply " + kDemo +
                    " --count 60 --shingle 10 --max-match 20 --lang English --links 2 "
                    "--output-options counter --prefix '<h2>Article %d</h2>' --seed 4 "
                    "--out files:'" +
                    out + "':html --quiet");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\nEnded: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nNote: matches are measured on each article before its links"),
            std::string::npos)
      << run.out;
  // The highest "max" of a csv report (row,file,max,min,avg).
  const auto highest = [](const std::string& csv) {
    int most = 0;
    std::istringstream rows(csv);
    std::string row;
    std::getline(rows, row);  // the header
    while (std::getline(rows, row)) {
      std::vector<std::string> fields;
      std::istringstream cells(row);
      for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
      if (fields.size() >= 3) most = std::max(most, std::atoi(fields[fields.size() - 3].c_str()));
    }
    return most;
  };
  const std::string compare =
      "compare --files '" + out + "'/*.html --shingle 10 --lang English --format csv --quiet";
  auto visible = RunCli(compare + " --visible-text");
  ASSERT_EQ(visible.exit_code, 0) << visible.err;
  EXPECT_LE(highest(visible.out), 20) << visible.out;
  EXPECT_EQ(visible.err.find("HTML markup"), std::string::npos) << visible.err;
  auto counted = RunCli(compare);
  ASSERT_EQ(counted.exit_code, 0) << counted.err;
  EXPECT_GT(highest(counted.out), 20) << counted.out;
  EXPECT_NE(counted.err.find("--visible-text"), std::string::npos) << counted.err;
}

TEST(CliMultiply, SequentialRunEndsByExhaustionIntoFiles) {
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  std::ofstream(dir / "p.velproj", std::ios::binary)
      << "[Project.Common]\r\nArticle={A|B|C}\r\nSynonymies=\r\nLinks=\r\n";
  auto r = RunCli("multiply '" + (dir / "p.velproj").string() +
                  "' --type sequential --count 10 "
                  "--prefix '' --suffix '' --output-options none --out 'files:" +
                  (dir / "out").string() + ":md' --quiet");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("Articles: 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no further combinations"), std::string::npos) << r.out;
  EXPECT_EQ(ReadAll(dir / "out" / "article1.md"), "B\r\n");
  EXPECT_EQ(ReadAll(dir / "out" / "article2.md"), "C\r\n");
  EXPECT_FALSE(fs::exists(dir / "out" / "article3.md"));

  // A single file that cannot be written (the name is a folder) is refused
  // before the run, naming the path and what it is.
  auto bad = RunCli("multiply '" + (dir / "p.velproj").string() +
                    "' --type sequential "
                    "--out 'single:" +
                    (dir / "out").string() + "' --quiet");
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find((dir / "out").string() + ": it is a folder, not a regular file"),
            std::string::npos)
      << bad.err;
  EXPECT_TRUE(bad.out.empty()) << bad.out;
  // A folder that cannot be made is refused before the run.
  auto nodir = RunCli("multiply '" + (dir / "p.velproj").string() + "' --out 'files:" +
                      (dir / "out" / "article1.md" / "x").string() + "' --quiet");
  EXPECT_EQ(nodir.exit_code, 1);
  EXPECT_NE(nodir.err.find("article1.md: it is not a folder"), std::string::npos) << nodir.err;
}

TEST(CliMultiply, CtrlCEndsTheRunAndKeepsTheArticles) {
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  const std::string out = (dir / "all.txt").string();
  // Far more work than half a second allows; SIGINT arrives mid-run.
  auto r = RunCli("multiply " + kDemo +
                      " --count 65535 --max-iterations 500000 --max-match 100 "
                      "--prefix '[' --suffix ']' --out 'single:" +
                      out + "' --quiet",
                  "timeout --preserve-status -s INT 0.5");
  EXPECT_EQ(r.exit_code, 130) << r.err;
  EXPECT_NE(r.out.find("interrupted"), std::string::npos) << r.out;
  // Every article counted was written whole.
  std::string written = ReadAll(out);
  size_t begins = 0, ends = 0;
  for (char c : written) {
    begins += c == '[';
    ends += c == ']';
  }
  EXPECT_GT(begins, 0u);
  EXPECT_EQ(begins, ends);
  EXPECT_NE(r.out.find("Articles: " + std::to_string(begins) + "\n"), std::string::npos) << r.out;
}

TEST(CliMultiply, BadOptionsAndMissingProjectsAreRefused) {
  const struct {
    std::string args;
    const char* says;
  } bad[] = {
      {"--count 0", "--count"},
      {"--type sideways", "--type"},
      {"--check-size 10", "--check-size"},
      {"--link-options shiny", "unknown item 'shiny'"},
      {"--out ftp:x", "--out"},
      {"--compare --no-compare", "exclude"},
      {"--type sequential --workers 2", "More than one worker needs the multiply type"},
  };
  for (const auto& c : bad) {
    auto r = RunCli("multiply " + kDemo + " " + c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
  auto missing = RunCli("multiply nothing.velproj");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("nothing.velproj"), std::string::npos) << missing.err;
}

// A counter prefix with a width or precision no article needs is refused,
// naming the prefix, before it can overflow or take gigabytes.
TEST(CliMultiply, HugePrefixWidthIsAnErrorNamingThePrefix) {
  for (const char* prefix : {"%.2147483648d", "%4294967297d", "%99999999999x"}) {
    auto r = RunCli("multiply " + kDemo + " --count 2 --output-options counter --prefix '" +
                    prefix + "' --out stdout --quiet");
    EXPECT_EQ(r.exit_code, 1) << prefix << ": " << r.err;
    EXPECT_NE(r.err.find(prefix), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
  }
}

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

// --utf8 and --lf apply to article files as they do to printed articles.
TEST(CliMultiply, Utf8AndLfApplyToEveryOutput) {
  const vb::testing::TempDir temp;
  const std::filesystem::path& dir = temp.Path();
  const std::string project = (dir / "p.velproj").string();
  // "{а|б} да" in Windows-1251, two lines.
  std::ofstream(project, std::ios::binary)
      << "[Project.Common]\r\nArticle={\xE0|\xE1}%0D%0A\xE4\xE0\r\nSynonymies=\r\nLinks=\r\n";
  const std::string common = "multiply '" + project +
                             "' --type sequential --count 2 --prefix '' --suffix '' "
                             "--output-options none --utf8 --lf --quiet --out ";
  auto single = RunCli(common + "'single:" + (dir / "all.txt").string() + "'");
  ASSERT_EQ(single.exit_code, 0) << single.err;
  // "Б", "Да" (sentences capitalised), each article followed by a line end.
  EXPECT_EQ(ReadAll(dir / "all.txt"), "\xD0\x91\n\xD0\x94\xD0\xB0\n\n");
  auto files = RunCli(common + "'files:" + (dir / "f").string() + "'");
  ASSERT_EQ(files.exit_code, 0) << files.err;
  EXPECT_EQ(ReadAll(dir / "f" / "article1.txt"), "\xD0\x91\n\xD0\x94\xD0\xB0\n");
}

}  // namespace
}  // namespace vb::test
