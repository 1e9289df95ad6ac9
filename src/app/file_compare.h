// A compare of files named outside the Compare tab (the command line): two
// files, a group of files or the rows of one file, turned into the tab's
// data; saving the texts that meet a condition into a folder; and how such a
// compare ended. User-interface thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_end.h"
#include "app/input_text.h"
#include "compare/compare_command.h"
#include "compare/compare_results.h"

namespace vb {

struct TFileCompare {
  TCompareType Type = TCompareType::FileGroup;  // TwoTexts, FileGroup or RowsOfFile
  std::vector<std::string> Files;               // the two files, the group, or the one file of rows
  int32_t ShingleLength = kCompareShingleDefault;
  bool PseudoLemma = false;
  bool VisibleText = false;  // compare what a reader of the HTML sees
  TTextEncoding Encoding = TTextEncoding::Cp1251;
};

// The tab's data for the compare. Reads what has to be converted up front:
// the two texts, and a file of rows that is not Windows-1251 (then compared
// as rows typed in). TInputError when a file cannot be read.
TCompareTab MakeCompareTab(const TFileCompare& compare);

// How the compare reads the files of a group: through ReadInputText in the
// compare's encoding, as the two texts are; a file that cannot be read or
// converted is reported with the same reason and takes part in nothing.
TCompareRunOptions MakeCompareRunOptions(const TFileCompare& compare);

// Makes the folder when missing and saves every text that meets the
// condition into it; "<folder>: <reason>" in `error` when the folder cannot
// be made (nothing is saved then). Texts are saved in the encoding they
// were read in, and a text from a file with LF line ends keeps them.
TSaveByConditionResult SaveComparedTexts(const TCompareOutcome& outcome, const TMsgArray& messages,
                                         const std::string& folder, const TSaveCondition& condition,
                                         std::string& error,
                                         TTextEncoding encoding = TTextEncoding::Cp1251);

// Interrupted when a cancel stopped the compare (`interrupted`) and
// nothing failed; failed when nothing was compared (and no cancel explains
// it) or a text could not be saved.
TCommandEnd CompareEnd(const TCompareOutcome& outcome, bool interrupted,
                       const TSaveByConditionResult* saved);

}  // namespace vb
