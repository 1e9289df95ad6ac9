#include "similarity/lemmatizer.h"

namespace vb {

size_t LemmaEndingLength(const TLanguageWordLists& lists, std::string_view word) {
  constexpr size_t kMinStem = 3;
  if (word.size() <= kMinStem) return 0;
  const auto& p = lists.Prepared();
  // Only endings with the word's last byte can fit; they keep the try order.
  for (uint32_t index : p.endingsByLastByte[static_cast<unsigned char>(word.back())]) {
    const std::string& ending = p.endingsInOrder[index];
    if (word.size() < ending.size() + kMinStem) continue;
    if (word.compare(word.size() - ending.size(), ending.size(), ending) == 0) return ending.size();
  }
  return 0;
}

bool LemmatizeWord(const TLanguageWordLists& lists, std::string& word) {
  const size_t cut = LemmaEndingLength(lists, word);
  word.resize(word.size() - cut);
  return cut != 0;
}

}  // namespace vb
