// The compare results window without its window: the rows of the upper list
// (every compared text with its maximum, minimum and average match), the
// lower list of the selected text's match with each other text (computed
// when the row is selected), "Save
// selected" and "Save..." (every text whose chosen statistic meets a
// condition, one file each in a folder, through the article writer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/msg_array.h"
#include "generation/article_writer.h"
#include "similarity/compare_stat.h"
#include "text/stored_enum.h"

namespace vb {

// Where the window and the condition dialog keep their settings, below the
// application's settings path.
inline constexpr const char* kCompareWindowKey = "Compare window";
inline constexpr const char* kSaveConditionKey = "Save condition";

// "Select condition": the statistic ("Where"), the comparison ("Condition")
// and the value ("Value", 0.00001 to 100).
enum class TSaveWhere : int32_t { MaxMatch = 0, MinMatch = 1, AverageMatch = 2 };
enum class TSaveComparison : int32_t { LessOrEqual = 0, Greater = 1, Equal = 2 };
// The item a stored index names; nothing for -1 or an unknown one.
inline std::optional<TSaveWhere> ToSaveWhere(int32_t stored) {
  return EnumFromStored(stored, TSaveWhere::MaxMatch, TSaveWhere::AverageMatch);
}
inline std::optional<TSaveComparison> ToSaveComparison(int32_t stored) {
  return EnumFromStored(stored, TSaveComparison::LessOrEqual, TSaveComparison::Equal);
}
inline constexpr double kSaveValueMin = 0.00001;
inline constexpr double kSaveValueMax = 100;

struct TSaveCondition {
  int32_t Where = ToStored(TSaveWhere::MaxMatch);               // comboWhere
  int32_t Comparison = ToStored(TSaveComparison::LessOrEqual);  // comboCond
  double Value = 20;                                            // spValue
};

// Brings loaded settings into range: an unset or unknown item becomes item 0,
// the value is clamped (a value that is not a number becomes the default).
void ClampSaveCondition(TSaveCondition& condition);

// Whether `statistic` meets the condition (compared in floating point, so
// "=" holds only for whole-number values).
bool SaveConditionHolds(const TSaveCondition& condition, int32_t statistic);

// The answer to "replace this existing file?" while saving by condition.
enum class TReplaceAnswer { Replace, Keep, Stop };
using TReplaceQuestion = std::function<TReplaceAnswer(const std::string& path)>;

// How a saved text is written: as UTF-8, and with LF line ends, as its
// source was read. Windows-1251 and CR LF when none is given.
struct TSavedTextForm {
  bool Utf8 = false;
  bool LfLineEnds = false;
};
using TSavedTextFormOf = std::function<TSavedTextForm(const TCompareStat& record)>;

// A text saved under another name than its own: the name was taken by a
// text saved before it or by one of the compared files.
struct TRenamedSave {
  std::string Source;  // the file the text came from
  std::string Path;    // where it was written
};

// What "Save..." did.
struct TSaveByConditionResult {
  std::vector<int32_t> Saved;  // row numbers (1-based) written
  int32_t LeftAsSource = 0;    // texts whose target is their own source file
  std::vector<TRenamedSave> Renamed;
  int32_t Kept = 0;            // existing files left as they were
  bool Stopped = false;        // the question was answered with Stop
  int32_t Failed = 0;          // texts that could not be written
  TWriteFailure FirstFailure;  // the first of them: file and reason
};

struct TCompareResultRow {
  std::string Caption;                           // "Article: 3 (/path/file.txt)"
  std::string MaxMatch, MinMatch, AverageMatch;  // "37%", or "-" without comparisons
};

struct TCompareDetailRow {
  std::string Caption;  // the other text's row number, with its file name
  std::string Match;    // "37%"
};

class TCompareResults {
 public:
  // Fills the lists from the statistics, and selects the first row. The
  // lower list is computed for the selected row only, from `matches`. Both
  // must outlive this object. Row captions come from "MsgArticle".
  TCompareResults(const std::vector<TCompareStat>& stats, const TRowMatchSource& matches,
                  const TMsgArray& messages);

  // The lower list is shown only when more than two texts were compared.
  bool DetailsVisible() const { return stats_.size() > 2; }
  // One row per text; only the first when two texts or fewer were compared.
  const std::vector<TCompareResultRow>& Rows() const { return rows_; }
  const std::vector<TCompareDetailRow>& Details() const { return details_; }

  std::optional<size_t> Selected() const { return selected_; }
  // Selects a row of the upper list (none: nullopt or out of range) and
  // refills the lower list.
  void Select(std::optional<size_t> row);
  // "Save selected" and its menu item are enabled exactly when a row is.
  bool SaveSelectedEnabled() const { return selected_.has_value(); }

  // Writes the selected text to `path` (chosen in the save dialog), every
  // line followed by CR LF. False when no row is selected; throws
  // std::runtime_error naming the file and the reason when the write fails.
  bool SaveSelected(const std::string& path) const;

  // Writes every listed text whose statistic meets the condition to
  // `folder`: a text from a file under that file's name (replacing a file of
  // that name), any other as "article<row>.txt". Texts that took part in no
  // comparison have no statistic and are never saved. A text whose target
  // is its own source file is left alone (LeftAsSource). A name already
  // written in this save, or naming another compared file, gets a number
  // ("a-2.txt", the first such name not in use; listed in Renamed), so no
  // text and no source is overwritten by another. A file is replaced only
  // once its new content is complete. With `askReplace`, a file that exists
  // already is replaced only when it answers Replace; Stop ends the saving
  // there. Every compared text counts, the second of two texts too (which
  // the list shows in one row). `formOf` says how each text is written.
  TSaveByConditionResult SaveByCondition(const std::string& folder, const TSaveCondition& condition,
                                         const TReplaceQuestion& askReplace = {},
                                         const TSavedTextFormOf& formOf = {}) const;

 private:
  const std::vector<TCompareStat>& stats_;
  const TRowMatchSource& matches_;
  std::vector<TCompareResultRow> rows_;
  std::vector<TCompareDetailRow> details_;
  std::optional<size_t> selected_;
};

}  // namespace vb
