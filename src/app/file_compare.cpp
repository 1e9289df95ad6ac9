/*
 * Turns a command-line compare of files into the Compare tab's data and run options, saves the
 * texts that meet a condition, and maps the outcome to a command end. The compare's encoding
 * decides both how inputs are read and the form in which saved texts are written.
 */
#include "app/file_compare.h"

#include "app/output_target.h"

#include <fstream>

namespace vb {
namespace {

// The file's lines end in LF alone (its first line end decides).
bool HasLfLineEnds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  char last = 0;
  // Reads at most 1 MiB; a file with no line end there, or one that cannot be opened, counts as
  // not LF.
  for (size_t i = 0; i < (size_t{1} << 20) && in.get(c); ++i) {
    if (c == '\n') return last != '\r';
    last = c;
  }
  return false;
}

}  // namespace

TCompareTab MakeCompareTab(const TFileCompare& compare) {
  TCompareTab tab;
  tab.ShingleLength = compare.ShingleLength;
  tab.PseudoLemma = compare.PseudoLemma;
  tab.VisibleText = compare.VisibleText;
  tab.CompareType = ToStored(compare.Type);
  switch (compare.Type) {
    case TCompareType::TwoTexts:
      // A missing second file leaves Text2 empty; a file that cannot be read throws TInputError
      // out of this function.
      if (compare.Files.size() > 0) tab.Text1 = ReadInputText(compare.Files[0], compare.Encoding);
      if (compare.Files.size() > 1) tab.Text2 = ReadInputText(compare.Files[1], compare.Encoding);
      break;
    case TCompareType::FileGroup:
      AddCompareFiles(tab, compare.Files);
      break;
    // Every other type is taken as the rows of one file.
    default:
      if (!compare.Files.empty()) tab.ArticlesFile = compare.Files[0];
      // The compare reads a Windows-1251 file itself; any other is converted here.
      if (compare.Encoding != TTextEncoding::Cp1251) {
        tab.CompareType = ToStored(TCompareType::Rows);
        tab.Articles = ReadInputText(tab.ArticlesFile, compare.Encoding);
      } else {
        tab.CompareType = ToStored(TCompareType::RowsOfFile);
      }
      break;
  }
  return tab;
}

TCompareRunOptions MakeCompareRunOptions(const TFileCompare& compare) {
  TCompareRunOptions options;
  const TTextEncoding encoding = compare.Encoding;
  options.ReadFile = [encoding](const std::string& path, std::string& text, std::string& reason) {
    try {
      text = ReadInputText(path, encoding);
      return true;
    } catch (const TInputError& e) {
      // The reason without the file name, which the message adds.
      const std::string what = e.what();
      // Strips the "<path>: " prefix: for path a.txt and the message "a.txt: no permission", the
      // reason is "no permission"; a message without the prefix is kept whole.
      reason =
          what.compare(0, path.size() + 2, path + ": ") == 0 ? what.substr(path.size() + 2) : what;
      return false;
    }
  };
  return options;
}

TSaveByConditionResult SaveComparedTexts(const TCompareOutcome& outcome, const TMsgArray& messages,
                                         const std::string& folder, const TSaveCondition& condition,
                                         std::string& error, TTextEncoding encoding) {
  if (auto failed = MakeFolder(folder)) {
    error = *failed;
    return {};
  }
  TCompareResults results(outcome.Stats, outcome.Matches, messages);
  return results.SaveByCondition(folder, condition, {}, [encoding](const TCompareStat& record) {
    TSavedTextForm form;
    // Texts are saved as UTF-8 for any UTF-8 input, and a record with no file name never has
    // LfLineEnds set.
    form.Utf8 = encoding != TTextEncoding::Cp1251;
    form.LfLineEnds = !record.FileName.empty() && HasLfLineEnds(record.FileName);
    return form;
  });
}

TCommandEnd CompareEnd(const TCompareOutcome& outcome, bool interrupted,
                       const TSaveByConditionResult* saved) {
  // When nothing was compared, a cancel makes the end Interrupted and otherwise it is Failed;
  // after a compare, any failed save makes it Failed before a cancel is considered.
  if (!outcome.Compared) return interrupted ? TCommandEnd::Interrupted : TCommandEnd::Failed;
  if (saved && saved->Failed > 0) return TCommandEnd::Failed;
  return interrupted ? TCommandEnd::Interrupted : TCommandEnd::Done;
}

}  // namespace vb
