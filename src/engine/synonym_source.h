// What the template parser reads of the project's synonyms: the store lines
// (a head word or phrase, then its synonyms, fields separated by "||"), the
// word list (one item per store line: lower-case text and the line's index)
// and the "Do not use original word as synonym in generation" option.
// A plain data type; the synonym panel fills it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vb {

struct TSynonymWord {
  std::string Text;        // the line's first field, trimmed and in lower case
  int32_t StoreIndex = 0;  // index of the line in StoreLines
};

struct TSynonymSource {
  std::vector<std::string> StoreLines;
  std::vector<TSynonymWord> Words;  // sorted without regard to case
  bool NotUseOriginalWord = false;

  // Builds the word list from the store lines the way the synonym panel does.
  void RebuildWords();
  static TSynonymSource FromStoreLines(std::vector<std::string> lines,
                                       bool not_use_original_word = false);
};

}  // namespace vb
