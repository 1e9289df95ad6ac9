// Deterministic sample texts for the benchmarks: an English-like article of
// about 3 KB (some 500 words with punctuation and paragraphs) and a list of
// 100 common English stop words. Same seed, same bytes, on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vb::bench {

// About `targetBytes` bytes of prose in sentences of 6 to 19 words, with
// commas, the odd question or exclamation mark, and CR LF between paragraphs.
std::string MakeArticle(uint32_t seed = 1, size_t targetBytes = 3000);

// 100 lower-case English stop words.
const std::vector<std::string>& EnglishStopWords();

// Stop symbols of the kind a language file lists.
inline constexpr const char* kBenchStopSymbols = ".,;:!?()\"";

}  // namespace vb::bench
