/*
 * Runs the CLI's insight command on the demo project and checks its table and JSON reports. It
 * also checks the refusals: exit 1 for a project file that does not exist, and exit 2 for bad or
 * missing arguments.
 */
#include <gtest/gtest.h>

#include "cli_test_support.h"

namespace vb::test {
namespace {

// A 40-article sample gives 40 × 39 / 2 = 780 pairs, the figure the table must print.
const std::string kInsightDemo = "insight data/demo/garden.velproj --quiet --sample 40";

TEST(CliInsight, TableAndJsonOnTheDemoProject) {
  auto table = RunCli(kInsightDemo + " --top 3");
  ASSERT_EQ(table.exit_code, 0) << table.err;
  for (const char* part : {"Sample: 40 articles, 780 pairs", "Pairwise match: min ",
                           "Distinct combinations: sequential 59, random ", "parallel 3",
                           "Articles a random run of ", "line:col"})
    EXPECT_NE(table.out.find(part), std::string::npos) << part << "\n" << table.out;
  // Running the same arguments twice without a seed must print the same table byte for byte.
  EXPECT_EQ(RunCli(kInsightDemo + " --top 3").out, table.out) << "the default seed repeats";

  auto json = RunCli(kInsightDemo + " --top 2 --format json --trial 0");
  ASSERT_EQ(json.exit_code, 0) << json.err;
  for (const char* part :
       {"\"sample\": 40", "\"matches\": {\"min\": ", "\"median\": ", "\"p95\": ",
        "\"combinations\": {\"sequential\": 59, \"random\": ", "\"parallel\": 3}",
        "\"capacity\": null", "\"passages\": [\n    {\"line\": ", "\"contribution\": "})
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
  // Two passages, the larger contribution first.
  const size_t first = json.out.find("\"contribution\": ");
  // 16 is the length of "contribution": with its quotes and the following space, so the stod calls
  // below read the number that follows each key.
  const size_t second = json.out.find("\"contribution\": ", first + 1);
  ASSERT_NE(second, std::string::npos);
  // No third contribution may appear, so --top 2 lists exactly two passages.
  EXPECT_EQ(json.out.find("\"contribution\": ", second + 1), std::string::npos);
  EXPECT_GE(std::stod(json.out.substr(first + 16)), std::stod(json.out.substr(second + 16)));

  // Without an iteration limit the JSON shows capacity as null; with --max-iterations the capacity
  // method is reported as a complete run.
  auto capacity = RunCli(kInsightDemo + " --format json --max-iterations 300");
  EXPECT_NE(capacity.out.find("\"method\": \"complete run\""), std::string::npos) << capacity.out;
}

TEST(CliInsight, ErrorsNameTheFileOrTheArgument) {
  auto missing = RunCli("insight no/such.velproj --quiet");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("no/such.velproj"), std::string::npos) << missing.err;
  // Each bad argument exits with 2, and the error text names the insight command.
  for (const char* bad : {" --sample 1", " --format xml", " --top -1", " --shingle 99", " --bogus",
                          " --trial-seconds 0"}) {
    auto r = RunCli(kInsightDemo + bad);
    EXPECT_EQ(r.exit_code, 2) << bad << ": " << r.err;
    EXPECT_NE(r.err.find("insight"), std::string::npos) << r.err;
  }
  // A command with no project at all is also an argument error.
  EXPECT_EQ(RunCli("insight --quiet").exit_code, 2);
}

}  // namespace
}  // namespace vb::test
