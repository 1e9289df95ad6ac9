// Material for the dictionary benchmark: finding the converted thesauri
// (bench/make_thesaurus.sh), sampling their headwords, writing an article of
// a given number of words from them, and a synthetic dictionary for machines
// without a thesaurus. Same seed, same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vb::bench {

// The converted thesaurus `name` ("thesaurus_en.txt") in the folder named by
// VELBROOK_THESAURUS_DIR, else in the current folder; empty when absent.
std::string FindThesaurus(const std::string& name);

// Up to `count` headwords of the dictionary that are single words of
// letters only (three or more), sampled evenly while streaming the file.
std::vector<std::string> SampleHeadwords(const std::string& path, size_t count, uint32_t seed);

// An article of exactly `wordCount` words: every other word or so from
// `words`, the rest from `fillers`, in sentences with commas and full stops,
// paragraphs separated by CR LF.
std::string MakeWordArticle(const std::vector<std::string>& words,
                            const std::vector<std::string>& fillers, size_t wordCount,
                            uint32_t seed);

// A dictionary of about `targetBytes` in the "||" form: one line per made-up
// headword (each a different one) with made-up synonyms; written once per
// process to a temporary file (removed at exit).
const std::string& SyntheticDictionary(size_t targetBytes, uint32_t seed);

}  // namespace vb::bench
