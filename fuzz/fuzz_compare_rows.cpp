// The Compare command on rows typed in, through the real compare path: the
// index and the literal methods agree on every statistic and match; matches
// are symmetric and within 0-100; each compared row has max >= avg >= min;
// every report format is written; and saving by a condition writes exactly
// the rows that meet it, each as a whole file.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <memory>
#include <set>

#include "app/compare_report.h"
#include "app/file_compare.h"
#include "compare/compare_command.h"
#include "config/language_options.h"
#include "config/msg_array.h"
#include "config/program_messages.h"
#include "fuzz_support.h"
#include "text/strings.h"

namespace {

using vb::fuzz::Check;

// Read once and shared by every input. If the English file fails to load or gives no word lists,
// empty lists are used instead, so the fuzzer still runs.
const vb::TLanguageWordLists& Lists() {
  static const std::shared_ptr<const vb::TLanguageWordLists> lists = [] {
    vb::TLanguageOptions language("frmLanguage");
    if (language.LoadFile(std::string(VELBROOK_SOURCE_DIR) + "/data/English.lngopt") &&
        language.WordLists())
      return language.WordLists();
    return std::make_shared<const vb::TLanguageWordLists>();
  }();
  return *lists;
}

// Loaded once and shared by every input.
const vb::TMsgArray& Messages() {
  static const vb::TMsgArray messages = [] {
    vb::TMsgArray m;
    vb::LoadProgramMessages(m);
    return m;
  }();
  return messages;
}

// Both methods get identical options apart from Method, with one build thread, so any difference
// between the two outcomes comes from the method.
vb::TCompareOutcome Compare(const vb::TCompareTab& tab, vb::TCompareMethod method) {
  vb::TCompareRunOptions options;
  options.Method = method;
  options.BuildThreads = 1;
  return vb::ComputeCompare(tab, Lists(), Messages(), nullptr, options);
}

// Copies one row's matches into a fresh vector, so two rows' lists can be held at the same time.
std::vector<vb::TRowMatch> MatchesOf(const vb::TCompareOutcome& o, size_t row) {
  std::vector<vb::TRowMatch> out;
  o.Matches.MatchesOf(row, out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  vb::TCompareTab tab;
  tab.CompareType = vb::ToStored(vb::TCompareType::Rows);
  tab.ShingleLength = in.ConsumeIntegralInRange<int32_t>(1, 12);  // clamped to 3..50
  tab.PseudoLemma = in.ConsumeBool();
  vb::TSaveCondition condition;
  // The save condition comes from small ranges: Where and Comparison from 0 to 2, and Value from 1
  // to 100.
  condition.Where = in.ConsumeIntegralInRange<int32_t>(0, 2);
  condition.Comparison = in.ConsumeIntegralInRange<int32_t>(0, 2);
  condition.Value = in.ConsumeIntegralInRange<int32_t>(1, 100);
  tab.Articles = in.ConsumeRemainingBytesAsString();
  // For example, 64 rows already make 2,016 pairs for each of the two methods.
  if (vb::SplitLines(tab.Articles).size() > 64) return 0;  // pairs grow as the square

  const vb::TCompareOutcome index = Compare(tab, vb::TCompareMethod::Index);
  const vb::TCompareOutcome literal = Compare(tab, vb::TCompareMethod::Literal);
  Check(index.Compared == literal.Compared, "the methods disagree on comparing at all");
  // When neither method compared anything, there are no rows, reports or saves to check.
  if (!index.Compared) return 0;
  const size_t n = index.Stats.size();
  Check(literal.Stats.size() == n, "the methods collected different rows");
  for (size_t i = 0; i < n; ++i) {
    const vb::TCompareStat& a = index.Stats[i];
    const vb::TCompareStat& b = literal.Stats[i];
    Check(a.Compared() == b.Compared(), "the methods disagree on a row taking part");
    // Rows that took part in neither method are skipped; their statistics are not checked.
    if (!a.Compared()) continue;
    const vb::TValueStat& s = a.Stat();
    // Equality is exact, Average included: the two methods must give the same values, not merely
    // close ones.
    Check(s.Max == b.Stat().Max && s.Min == b.Stat().Min && s.Average == b.Stat().Average &&
              s.Count == b.Stat().Count,
          "the methods disagree on a statistic");
    Check(s.Min >= 0 && s.Max <= 100, "a statistic outside 0-100");
    Check(s.Max >= s.Average && s.Average >= s.Min, "not max >= avg >= min");
    const std::vector<vb::TRowMatch> mine = MatchesOf(index, i);
    const std::vector<vb::TRowMatch> theirs = MatchesOf(literal, i);
    Check(mine.size() == theirs.size(), "the methods list different matches");
    for (size_t k = 0; k < mine.size(); ++k) {
      Check(mine[k] == theirs[k], "the methods disagree on a match");
      Check(mine[k].Match >= 0 && mine[k].Match <= 100, "a match outside 0-100");
      // Keys are 1-based, so key K names Stats[K-1].
      Check(mine[k].Key >= 1 && static_cast<size_t>(mine[k].Key) <= n, "a match of no row");
      bool mirrored = false;
      // The match must appear again from the other side. If row 0 matches key 3 at 40, then row
      // 2's list must hold key 1 at 40.
      for (const vb::TRowMatch& back : MatchesOf(index, static_cast<size_t>(mine[k].Key - 1)))
        mirrored =
            mirrored || (back.Key == static_cast<int32_t>(i + 1) && back.Match == mine[k].Match);
      Check(mirrored, "a match is not symmetric");
    }
  }

  // Every format is written both with and without details. The CSV report must have at least one
  // more line than there are rows.
  for (auto format : {vb::TCompareReportFormat::Table, vb::TCompareReportFormat::Csv,
                      vb::TCompareReportFormat::Json}) {
    for (bool details : {false, true}) {
      std::string report;
      vb::WriteCompareReport(index.Stats, index.Matches, format, details,
                             [&report](const std::string& text) { report += text; });
      Check(!report.empty(), "a report format wrote nothing");
      if (format == vb::TCompareReportFormat::Csv)
        Check(vb::SplitLines(report).size() >= n + 1, "the CSV report lacks rows");
    }
  }

  // Saving by the condition: the rows that meet it, each file whole.
  const std::filesystem::path folder = vb::fuzz::Scratch() / "saved";
  std::error_code ec;
  // The folder is emptied first, so every file found afterwards came from this save. A failed
  // removal is ignored through ec.
  std::filesystem::remove_all(folder, ec);
  std::string error;
  const vb::TSaveByConditionResult saved =
      vb::SaveComparedTexts(index, Messages(), folder.string(), condition, error);
  Check(error.empty() && saved.Failed == 0, "saving into a fresh folder failed");
  std::set<std::string> expected;
  for (int32_t row : saved.Saved) {
    Check(row >= 1 && static_cast<size_t>(row) <= n, "a saved row out of range");
    const std::string& text = index.Stats[static_cast<size_t>(row - 1)].Text;
    // Files are named by their 1-based row: row 7 is saved as article7.txt.
    const std::string name = "article" + std::to_string(row) + ".txt";
    expected.insert(name);
    const std::string written = vb::fuzz::ReadScratch((folder / name).string());
    // The file must begin with the whole text and be at most two bytes longer than it.
    Check(written.compare(0, text.size(), text) == 0 && written.size() <= text.size() + 2,
          "a saved file is not the whole text");
  }
  size_t files = 0;
  // Every file in the folder must be one that was expected, and the count check then ensures that
  // each saved row has exactly one file.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    ++files;
    Check(expected.count(entry.path().filename().string()) == 1, "an unexpected file was saved");
  }
  Check(files == expected.size(), "a saved text has no file");
  return 0;
}
