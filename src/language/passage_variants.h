// "Suggest variants" for a hot passage of the template: the passage must be
// plain text (no spin syntax, no forum tag, not protected or inside a
// no-change block); its words that the thesaurus knows come with their
// synonyms, and the chosen ones are spun into choice blocks in one
// rewrite. Pure functions; any thread (a TThesaurus may be shared).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class TThesaurus;

struct TPassageWord {
  size_t Start = 0, Length = 0;  // in the passage (Windows-1251 bytes)
  std::string Word;
  std::vector<std::string> Synonyms;  // spinnable, as the thesaurus gives them
  bool Chosen = true;
};

// Whether the passage `from`..`to` (bytes) of `text` is plain text that may
// be spun: no bracket, bar, fence or tag in it, and not inside a no-change
// block or a spin block.
bool IsPlainPassage(std::string_view text, size_t from, size_t to);

// The passage's words with synonyms, in text order (words of one or two
// letters are passed over).
std::vector<TPassageWord> PassageWords(const TThesaurus& thesaurus, std::string_view passage);

// The passage with every chosen word made a choice block in its case.
std::string SpinPassage(std::string_view passage, const std::vector<TPassageWord>& words);

}  // namespace vb
