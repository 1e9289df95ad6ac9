// The Compare command of the Compare tab: collects the texts of the chosen
// compare type (two texts, a group of files, rows typed in, rows of a file),
// builds their shingle lists, compares every text with every other, and
// reports: a message for two texts, the result cells of the files list, or
// the statistics for the compare results window. Messages go through the
// catalogue, progress and cancel through a TProgressSink.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/msg_array.h"
#include "similarity/compare_rows.h"
#include "similarity/compare_stat.h"
#include "similarity/language_lists.h"
#include "text/format.h"
#include "text/stored_enum.h"
#include "threads/progress.h"

namespace vb {

// Items of "Compare type:".
enum class TCompareType : int32_t {
  TwoTexts = 0,    // "Two texts"
  FileGroup = 1,   // "Group of files"
  Rows = 2,        // "Several articles (one per row)"
  RowsOfFile = 3,  // "Several articles in file (one per row)"
};
// The compare type a stored item index names; nothing for -1 or an unknown one.
inline std::optional<TCompareType> ToCompareType(int32_t stored) {
  return EnumFromStored(stored, TCompareType::TwoTexts, TCompareType::RowsOfFile);
}

// Shingle length range of the tab, and its default.
inline constexpr int32_t kCompareShingleMin = 3;
inline constexpr int32_t kCompareShingleMax = 50;
inline constexpr int32_t kCompareShingleDefault = 10;

// One row of the files list: the full path and the two result cells.
struct TCompareFileRow {
  std::string FileName;
  std::string MaxMatch;  // "Max match"
  std::string MinMatch;  // "Min match"
};

// The tab's controls as data.
struct TCompareTab {
  int32_t CompareType = ToStored(TCompareType::TwoTexts);  // comboCompType; -1: none selected
  int32_t ShingleLength = kCompareShingleDefault;          // spCompShingle
  bool PseudoLemma = false;                                // chkPseudoLemma
  // Compare the texts as a reader sees them: HTML tags and attributes left
  // out, character references decoded (the texts themselves are kept).
  bool VisibleText = false;            // chkCompVisible
  std::string Text1, Text2;            // edtCompText1, edtCompText2
  std::vector<TCompareFileRow> Files;  // lvCompFiles
  std::string Articles;                // edtCompArticles, one article per row
  std::string ArticlesFile;            // edtCompFile
};

// "Add files": appends each path as a row with empty result cells.
void AddCompareFiles(TCompareTab& tab, const std::vector<std::string>& paths);
// "Clear list": asks "MsgSure" and clears the files list on Yes. True when cleared.
bool ClearCompareFiles(TCompareTab& tab, TMsgArray& messages);

// Reads the text of one file of a group into `text` (Windows-1251); false
// with `reason` when it cannot. Called on the thread that computes.
using TCompareFileReader =
    std::function<bool(const std::string& path, std::string& text, std::string& reason)>;

// How the command runs (not settings of the tab).
struct TCompareRunOptions {
  TCompareMethod Method = TCompareMethod::Index;
  unsigned BuildThreads = 0;  // threads for shingle lists; 0: one per processor
  // How the files of a group are read; none: as Windows-1251 bytes.
  TCompareFileReader ReadFile;
};

// A message the command has for the user, shown once the command is back on
// the user-interface thread.
struct TCompareNotice {
  std::string Id;
  std::vector<TFormatArg> Args;  // none: the text is not formatted
};

// What a finished command leaves.
struct TCompareOutcome {
  // The texts were compared (false: nothing to compare, a message said why).
  bool Compared = false;
  // A cancel stopped collecting or comparing; what was done is still shown.
  bool Cancelled = false;
  // Texts were compared with their HTML markup (VisibleText off and at
  // least one text holds tags or character references): the page points
  // to reading them as a reader sees them.
  bool MarkupCounted = false;
  // Open the compare results window with Stats (rows and files on Yes to
  // "MsgShowDet").
  bool ShowResults = false;
  // Two texts: their match, as shown in "MsgCompRes".
  int32_t Match = 0;
  // Messages met while collecting ("MsgNeedMore", "MsgUnableRead"), in order.
  std::vector<TCompareNotice> Notices;
  // A group of files: "MsgShowDet" is still to be asked (FinishCompare).
  bool AskDetails = false;
  // One record per collected row, by row. A row without text (blank row,
  // unreadable file) has a record with its file name, if any, and no
  // comparisons: Compared() is false.
  std::vector<TCompareStat> Stats;
  // Each row's match with every other, computed on demand for the lower
  // list of the results window or for a report; nothing per pair is held.
  TRowMatches Matches;
};

// The Compare command in two steps, so that the long part can run on a
// worker thread without ever showing a dialog from there:
//  - ComputeCompare collects and compares the tab's texts. It only reads the
//    tab and the catalogue (texts, no dialogs), so it may run on any thread
//    while nothing changes either; `progress` is called from that thread.
//  - FinishCompare, on the user-interface thread, shows the notices, then
//    the match of two texts ("MsgCompRes") or, for a group of files, fills
//    the tab's result cells and asks "MsgShowDet" (ShowResults on Yes).
// The caller disables the button, shows and closes the progress window, and
// opens the results window when ShowResults is set. Only faults of the
// program (a broken catalogue) throw.
TCompareOutcome ComputeCompare(const TCompareTab& tab, const TLanguageWordLists& lists,
                               const TMsgArray& messages, TProgressSink* progress,
                               const TCompareRunOptions& options = {});
void FinishCompare(TCompareTab& tab, TCompareOutcome& outcome, TMsgArray& messages);

// Both steps on the caller's thread (the Compare button's work without the window).
TCompareOutcome RunCompare(TCompareTab& tab, const TLanguageWordLists& lists, TMsgArray& messages,
                           TProgressSink* progress, const TCompareRunOptions& options = {});

// The cell text of a statistic: "37%", or "-" for a text that took part in
// no comparison.
std::string CompareCell(const TCompareStat& stat, int32_t value);

// Shows a catalogue message whose text formats one percentage, keeping a
// percent sign that ends the text («Compare result: %d%» shows "… 37%").
int ShowPercentMessage(TMsgArray& messages, std::string_view id, int32_t percent);

}  // namespace vb
