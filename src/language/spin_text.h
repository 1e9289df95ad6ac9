// Turning a word of the article into variants: the synonyms take the
// word's letter case (a capital first letter, or all capitals), and the
// word with them becomes a choice block or a synonym store line. Pure
// functions over Windows-1251 text; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vb {

// `synonym` in the case pattern of `word`: "Garden" makes "yard" "Yard",
// "GARDEN" makes it "YARD"; otherwise the synonym stays as written.
std::string MatchLetterCase(std::string_view word, std::string_view synonym);

// "{Garden|Yard|Plot}": the word as written, then each synonym in its case,
// each once (without regard to case) and never the word itself. Bars and
// brackets inside a synonym would break the block: such synonyms are left out.
std::string SpinBlock(std::string_view word, const std::vector<std::string>& synonyms);

// The store line "garden||garden||yard||plot": the word trimmed and in
// lower case, itself, then the synonyms as the thesaurus gives them (each
// once, never the word, none holding "||").
std::string SpinStoreLine(std::string_view word, const std::vector<std::string>& synonyms);

class TSynonymList;

// "Spin with" into the synonym store: a new line (SpinStoreLine) for a word
// the list lacks, else the synonyms its line lacks (compared without regard
// to case) appended to it; then the list is rebuilt and shows the word's
// entry, and the project is modified. True when something was added.
bool SpinIntoStore(TSynonymList& list, std::string_view word,
                   const std::vector<std::string>& synonyms);

}  // namespace vb
