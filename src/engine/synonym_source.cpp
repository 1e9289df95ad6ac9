/*
 * Derives the word list from the store lines: the text before each line's first "||" (the whole
 * line if there is none), trimmed and lower-cased, paired with the line's index.
 */
#include "engine/synonym_source.h"

#include <algorithm>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

void TSynonymSource::RebuildWords() {
  Words.clear();
  Words.reserve(StoreLines.size());
  for (size_t i = 0; i < StoreLines.size(); ++i) {
    const std::string& line = StoreLines[i];
    std::string_view head = std::string_view(line).substr(0, line.find("||"));
    Words.push_back(TSynonymWord{AnsiLowerCase(Trim(head)), static_cast<int32_t>(i)});
  }
  // A stable sort keeps lines with equal words in store order, so of two equal heads the earlier
  // line comes first.
  std::stable_sort(Words.begin(), Words.end(), [](const TSynonymWord& a, const TSynonymWord& b) {
    return AnsiCompareText(a.Text, b.Text) < 0;
  });
}

TSynonymSource TSynonymSource::FromStoreLines(std::vector<std::string> lines,
                                              bool not_use_original_word) {
  TSynonymSource source;
  source.StoreLines = std::move(lines);
  source.NotUseOriginalWord = not_use_original_word;
  source.RebuildWords();
  return source;
}

}  // namespace vb
