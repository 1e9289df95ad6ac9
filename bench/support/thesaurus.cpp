/*
 * Streams a "||" dictionary to pick random plain headwords, builds a seeded article mixing such
 * words with filler words, and writes a synthetic dictionary to a temporary file. Each generator
 * seeds its own Lcg from its argument, so its output depends only on its inputs. Synthetic files
 * are cached by size and seed in a function-local static map, whose TempFile entries delete the
 * files when the map is destroyed at process exit.
 */
#include "support/thesaurus.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "support/lcg.h"
#include "text/cp1251.h"

namespace vb::bench {
namespace {

bool IsPlainWord(const std::string& word) {
  // Words shorter than three bytes fail before any letter is checked; IsAnsiLetter then judges
  // each byte on its own.
  if (word.size() < 3) return false;
  for (char c : word)
    if (!IsAnsiLetter(c)) return false;
  return true;
}

const char* const kSyllables[] = {"ka", "lo",  "mi",  "ner", "sta", "vu", "tre", "on", "il",  "dar",
                                  "pe", "gor", "shi", "an",  "bel", "ru", "ost", "ze", "fin", "ma"};

std::string MadeUpWord(Lcg& random) {
  std::string word;
  // Two to four syllables, each drawn from the 20-entry table, so Below(20) always indexes inside
  // it.
  for (size_t n = 2 + random.Below(3); n > 0; --n) word += kSyllables[random.Below(20)];
  return word;
}

// A different word for every number: its digits in base 20 as syllables.
std::string NumberedWord(size_t number) {
  std::string word;
  // Base-20 digits, least significant first, padded to at least three syllables; for example 21
  // gives "lo" (21 % 20 = 1), "lo" (1), then "ka" (0), which is "loloka".
  for (size_t n = 0; n < 3 || number > 0; ++n, number /= 20) word += kSyllables[number % 20];
  return word;
}

// Removes its file when the process ends.
struct TempFile {
  std::string path;
  ~TempFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

}  // namespace

std::string FindThesaurus(const std::string& name) {
  const char* dir = std::getenv("VELBROOK_THESAURUS_DIR");
  const std::filesystem::path path = std::filesystem::path(dir && *dir ? dir : ".") / name;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

std::vector<std::string> SampleHeadwords(const std::string& path, size_t count, uint32_t seed) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> sample;
  Lcg random(seed);
  std::string line;
  size_t seen = 0;
  while (std::getline(in, line)) {
    std::string word = line.substr(0, line.find("||"));
    // With no "||" on the line, the whole line is the headword and the CR of a CR LF ending must
    // be dropped here; with "||", the CR was already cut off.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (!IsPlainWord(word)) continue;
    ++seen;
    if (sample.size() < count) {
      sample.push_back(std::move(word));
    } else {
      // Reservoir sampling: the seen-th qualifying word replaces a random slot with chance
      // count/seen, so every qualifying word is equally likely to end up in the sample.
      const size_t slot = random.Below(seen);
      if (slot < count) sample[slot] = std::move(word);
    }
  }
  return sample;
}

std::string MakeWordArticle(const std::vector<std::string>& words,
                            const std::vector<std::string>& fillers, size_t wordCount,
                            uint32_t seed) {
  Lcg random(seed);
  std::string text;
  // Sentences run 6 to 19 words.
  size_t inSentence = 0, sentenceLength = 6 + random.Below(14), sentences = 0;
  for (size_t i = 0; i < wordCount; ++i) {
    // About 55% of words come from `words`; with no fillers every word does.
    const bool fromWords = fillers.empty() || (!words.empty() && random.Below(100) < 55);
    std::string word =
        fromWords ? words[random.Below(words.size())] : fillers[random.Below(fillers.size())];
    if (inSentence == 0 && !word.empty()) word[0] = AnsiUpperChar(word[0]);
    text += word;
    // The final word always closes a sentence, so the text ends with a full stop.
    if (++inSentence == sentenceLength || i + 1 == wordCount) {
      text += '.';
      inSentence = 0;
      sentenceLength = 6 + random.Below(14);
      // Every sixth sentence ends its paragraph with CR LF.
      text += (++sentences % 6 == 0) ? "\r\n" : " ";
    } else {
      text += random.Below(9) == 0 ? ", " : " ";
    }
  }
  return text;
}

const std::string& SyntheticDictionary(size_t targetBytes, uint32_t seed) {
  static std::map<std::pair<size_t, uint32_t>, std::unique_ptr<TempFile>> made;
  // operator[] inserts a null pointer on the first request for a size and seed, so each such file
  // is written only once.
  auto& slot = made[{targetBytes, seed}];
  if (!slot) {
    slot = std::make_unique<TempFile>();
    slot->path = (std::filesystem::temp_directory_path() /
                  ("velbrook-bench-dict-" + std::to_string(targetBytes) + "-" +
                   std::to_string(seed) + ".txt"))
                     .string();
    std::ofstream out(slot->path, std::ios::binary | std::ios::trunc);
    Lcg random(seed);
    size_t written = 0;
    std::string line;
    // The loop stops only after the line that reaches targetBytes, so the file can overshoot by
    // one line.
    for (size_t entry = 0; written < targetBytes; ++entry) {
      line = NumberedWord(entry);
      // One headword in five becomes a two-word phrase.
      if (random.Below(5) == 0) line += " " + MadeUpWord(random);
      for (size_t n = 2 + random.Below(8); n > 0; --n) line += "||" + MadeUpWord(random);
      line += "\r\n";
      out << line;
      written += line.size();
    }
  }
  // The reference stays valid because map entries are never erased and the unique_ptr keeps the
  // TempFile in place.
  return slot->path;
}

}  // namespace vb::bench
