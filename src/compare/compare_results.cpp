/*
 * Turns the per-row statistics of a finished comparison into the rows of a results window, and
 * saves texts from them. The constructor builds a caption and three percentage cells per listed
 * row and selects the first row. Select fills the detail list from the match source. SaveSelected
 * writes the chosen text, and SaveByCondition writes each compared text whose chosen statistic
 * passes a condition, steering clear of names that clash.
 */
#include "compare/compare_results.h"

#include <filesystem>

#include <cmath>
#include <set>
#include <stdexcept>
#include <system_error>

#include "compare/compare_command.h"
#include "config/atomic_file.h"
#include "text/strings.h"

namespace vb {
namespace {

std::string WithFileName(std::string caption, const std::string& fileName) {
  if (!fileName.empty()) caption += " (" + fileName + ")";
  return caption;
}

int32_t Statistic(const TValueStat& stat, int32_t where) {
  switch (ToSaveWhere(where).value_or(TSaveWhere::MaxMatch)) {
    case TSaveWhere::MinMatch:
      return stat.Min;
    case TSaveWhere::AverageMatch:
      return stat.Average;
    default:
      return stat.Max;
  }
}

// The name part of a path: what follows the last "/".
std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The one spelling of a path used to tell whether two names lead to one file.
std::string PathKey(const std::string& path) {
  std::error_code ec;
  // weakly_canonical also resolves paths whose tail does not exist yet; on error the path is used
  // as given, so two spellings of one file may then count as different.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

// "name-2.ext", "name-3.ext", ...: the first that is not taken and names no
// existing file.
std::string NumberedName(const std::string& path, const std::set<std::string>& taken) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  const std::string stem = p.stem().string(), ext = p.extension().string();
  // Counts up from 2 with no limit; a candidate is skipped when its key is taken or anything, even
  // a dangling symbolic link, is at that path.
  for (int n = 2;; ++n) {
    const std::string candidate =
        (p.parent_path() / (stem + "-" + std::to_string(n) + ext)).string();
    std::error_code ec;
    if (!taken.count(PathKey(candidate)) && !fs::exists(fs::symlink_status(candidate, ec)))
      return candidate;
  }
}

}  // namespace

void ClampSaveCondition(TSaveCondition& condition) {
  condition.Where = ToStored(ToSaveWhere(condition.Where).value_or(TSaveWhere::MaxMatch));
  condition.Comparison =
      ToStored(ToSaveComparison(condition.Comparison).value_or(TSaveComparison::LessOrEqual));
  // A NaN is reset to the default first, because fmax and fmin would otherwise turn it into the
  // lower bound.
  if (std::isnan(condition.Value)) condition.Value = TSaveCondition{}.Value;
  condition.Value = std::fmin(std::fmax(condition.Value, kSaveValueMin), kSaveValueMax);
}

bool SaveConditionHolds(const TSaveCondition& condition, int32_t statistic) {
  const auto s = static_cast<double>(statistic);
  // An unknown comparison counts as less-or-equal; Equal compares the whole-number statistic with
  // the double exactly, so a value such as 37.5 never matches.
  switch (ToSaveComparison(condition.Comparison).value_or(TSaveComparison::LessOrEqual)) {
    case TSaveComparison::Greater:
      return s > condition.Value;
    case TSaveComparison::Equal:
      return s == condition.Value;
    default:
      return s <= condition.Value;
  }
}

TCompareResults::TCompareResults(const std::vector<TCompareStat>& stats,
                                 const TRowMatchSource& matches, const TMsgArray& messages)
    : stats_(stats), matches_(matches) {
  const size_t n = stats_.size();
  if (n == 0) return;
  // Two texts are listed as one row; for n = 2 only row 0 appears, while three or more rows are
  // all listed.
  const size_t listed = n <= 2 ? 1 : n;
  rows_.reserve(listed);
  for (size_t i = 0; i < listed; ++i) {
    const TCompareStat& record = stats_[i];
    TCompareResultRow row;
    row.Caption = WithFileName(messages.MsgTextFmt("MsgArticle", {static_cast<int64_t>(i + 1)}),
                               record.FileName);
    row.MaxMatch = CompareCell(record, record.Stat().Max);
    row.MinMatch = CompareCell(record, record.Stat().Min);
    row.AverageMatch = CompareCell(record, record.Stat().Average);
    rows_.push_back(std::move(row));
  }
  Select(0);
}

void TCompareResults::Select(std::optional<size_t> row) {
  // A row past the list clears the selection and the details instead of failing.
  if (row && *row >= rows_.size()) row.reset();
  selected_ = row;
  details_.clear();
  if (!selected_) return;
  std::vector<TRowMatch> matches;
  matches_.MatchesOf(*selected_, matches);
  details_.reserve(matches.size());
  for (const TRowMatch& match : matches) {
    std::string fileName;
    // Match keys are 1-based row numbers: key 3 takes the file name of stats_[2], and a key
    // outside 1..stats_.size() gets none.
    if (match.Key >= 1 && static_cast<size_t>(match.Key) <= stats_.size())
      fileName = stats_[static_cast<size_t>(match.Key - 1)].FileName;
    details_.push_back(TCompareDetailRow{WithFileName(std::to_string(match.Key), fileName),
                                         std::to_string(match.Match) + "%"});
  }
}

bool TCompareResults::SaveSelected(const std::string& path) const {
  if (!selected_) return false;
  std::string error;
  // Line ends are rewritten to CR LF; with no selection the result is false, and a failed write
  // throws with the writer's message.
  if (!WriteFileAtomically(path, JoinLinesCrLf(SplitLines(stats_[*selected_].Text)), false, &error))
    throw std::runtime_error(error);
  return true;
}

TSaveByConditionResult TCompareResults::SaveByCondition(const std::string& folder,
                                                        const TSaveCondition& condition,
                                                        const TReplaceQuestion& askReplace,
                                                        const TSavedTextFormOf& formOf) const {
  TCloneOptions options;
  options.OutputType = ToStored(TOutputType::Files);
  options.TargetDir = folder;
  options.FileExtension = "txt";

  TSaveByConditionResult result;
  // Names no saved text may take from another: every compared file, then
  // every file written in this save.
  std::set<std::string> taken;
  for (const TCompareStat& record : stats_)
    if (!record.FileName.empty()) taken.insert(PathKey(record.FileName));
  // Every compared text, also the second of two (which the list shows in
  // one row).
  for (size_t i = 0; i < stats_.size(); ++i) {
    const TCompareStat& record = stats_[i];
    if (!record.Compared()) continue;
    if (!SaveConditionHolds(condition, Statistic(record.Stat(), condition.Where))) continue;
    const auto number = static_cast<int32_t>(i + 1);
    std::optional<std::string> fileName;
    if (!record.FileName.empty()) fileName = FileNamePart(record.FileName);
    std::string path = ArticleOutputPath(number, options, fileName);
    if (path.empty()) continue;
    const std::string key = PathKey(path);
    // A text whose output path is its own source file is not rewritten, only counted.
    if (!record.FileName.empty() && key == PathKey(record.FileName)) {
      ++result.LeftAsSource;  // already there, as it was read
      continue;
    }
    // A path already claimed by a compared file or by an earlier write in this save is replaced
    // with the first free numbered name and reported in Renamed.
    if (taken.count(key)) {
      path = NumberedName(path, taken);
      result.Renamed.push_back({record.FileName, path});
    }
    taken.insert(PathKey(path));
    // Without a callback, existing files are written over; Stop ends the whole save, while Keep
    // skips only this file.
    if (askReplace) {
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) {
        const TReplaceAnswer answer = askReplace(path);
        if (answer == TReplaceAnswer::Stop) {
          result.Stopped = true;
          break;
        }
        if (answer == TReplaceAnswer::Keep) {
          ++result.Kept;
          continue;
        }
      }
    }
    TWriteFailure failure;
    const std::string name = std::filesystem::path(path).filename().string();
    // Encoding and line ends are chosen per text, so options is updated before every write.
    const TSavedTextForm form = formOf ? formOf(record) : TSavedTextForm{};
    options.Utf8Files = form.Utf8;
    options.LfLineEnds = form.LfLineEnds;
    if (WriteArticle(record.Text, number, options, name, &failure)) {
      result.Saved.push_back(number);
    } else if (!failure.Path.empty()) {
      // Failed counts every failure that has a path, but only the first one's details are kept.
      if (result.Failed++ == 0) result.FirstFailure = failure;
    }
  }
  return result;
}

}  // namespace vb
