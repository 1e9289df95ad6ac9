#include "compare/compare_results.h"

#include <filesystem>

#include <cmath>
#include <stdexcept>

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
  switch (ToSaveWhere(where).value_or(TSaveWhere::swMaxMatch)) {
    case TSaveWhere::swMinMatch:
      return stat.Min;
    case TSaveWhere::swAverageMatch:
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

}  // namespace

void ClampSaveCondition(TSaveCondition& condition) {
  condition.Where = ToStored(ToSaveWhere(condition.Where).value_or(TSaveWhere::swMaxMatch));
  condition.Comparison =
      ToStored(ToSaveComparison(condition.Comparison).value_or(TSaveComparison::scLessOrEqual));
  if (std::isnan(condition.Value)) condition.Value = TSaveCondition{}.Value;
  condition.Value = std::fmin(std::fmax(condition.Value, kSaveValueMin), kSaveValueMax);
}

bool SaveConditionHolds(const TSaveCondition& condition, int32_t statistic) {
  const auto s = static_cast<double>(statistic);
  switch (ToSaveComparison(condition.Comparison).value_or(TSaveComparison::scLessOrEqual)) {
    case TSaveComparison::scGreater:
      return s > condition.Value;
    case TSaveComparison::scEqual:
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
  if (row && *row >= rows_.size()) row.reset();
  selected_ = row;
  details_.clear();
  if (!selected_) return;
  std::vector<TRowMatch> matches;
  matches_.MatchesOf(*selected_, matches);
  details_.reserve(matches.size());
  for (const TRowMatch& match : matches) {
    std::string fileName;
    if (match.Key >= 1 && static_cast<size_t>(match.Key) <= stats_.size())
      fileName = stats_[static_cast<size_t>(match.Key - 1)].FileName;
    details_.push_back(TCompareDetailRow{WithFileName(std::to_string(match.Key), fileName),
                                         std::to_string(match.Match) + "%"});
  }
}

bool TCompareResults::SaveSelected(const std::string& path) const {
  if (!selected_) return false;
  std::string error;
  if (!WriteFileAtomically(path, JoinLinesCrLf(SplitLines(stats_[*selected_].Text)), false, &error))
    throw std::runtime_error(error);
  return true;
}

TSaveByConditionResult TCompareResults::SaveByCondition(const std::string& folder,
                                                        const TSaveCondition& condition,
                                                        const TReplaceQuestion& askReplace) const {
  TCloneOptions options;
  options.OutputType = ToStored(TOutputType::otFiles);
  options.TargetDir = folder;
  options.FileExtension = "txt";

  TSaveByConditionResult result;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const TCompareStat& record = stats_[i];
    if (!record.Compared()) continue;
    if (!SaveConditionHolds(condition, Statistic(record.Stat(), condition.Where))) continue;
    const auto number = static_cast<int32_t>(i + 1);
    std::optional<std::string> fileName;
    if (!record.FileName.empty()) fileName = FileNamePart(record.FileName);
    if (askReplace) {
      const std::string path = ArticleOutputPath(number, options, fileName);
      std::error_code ec;
      if (!path.empty() && std::filesystem::exists(path, ec)) {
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
    if (WriteArticle(record.Text, number, options, fileName, &failure)) {
      result.Saved.push_back(number);
    } else if (!failure.Path.empty()) {
      if (result.Failed++ == 0) result.FirstFailure = failure;
    }
  }
  return result;
}

}  // namespace vb
