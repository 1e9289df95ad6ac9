// The thesaurus reader: any bytes as a data file and as an index give
// entries or nothing, never a crash or a hang; every word and term read is
// Windows-1251 text without line breaks, and the spinnable synonyms never
// hold the word itself.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "language/thesaurus.h"
#include "text/cp1251.h"
#include "text/line_reader.h"

namespace {

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    vb::TMemoryLineReader lines(bytes);
    const vb::TTextCodec codec = vb::ReadThesaurusEncoding(lines, "fuzz.dat");
    vb::TThesaurusEntryReader reader(lines, codec);
    vb::TThesaurusEntry entry;
    while (reader.Next(entry)) {
      vb::fuzz::Check(!entry.Word.empty() && !HasLineBreak(entry.Word), "a bad entry word");
      for (const auto& meaning : entry.Meanings)
        for (const std::string& term : meaning.Terms)
          vb::fuzz::Check(!HasLineBreak(term), "a term with a line break");
      for (const std::string& synonym : vb::SpinnableSynonyms(entry))
        vb::fuzz::Check(!vb::AnsiSameText(synonym, entry.Word), "a word its own synonym");
    }
  } catch (const vb::ELanguageDataError&) {
    // An unknown encoding line: refused, as it should be.
  }
  try {
    vb::TMemoryLineReader lines(bytes);
    const vb::TTextCodec codec = vb::ReadThesaurusEncoding(lines, "fuzz.idx");
    const auto index = vb::ReadThesaurusIndex(lines, codec);
    for (size_t i = 1; i < index.size(); ++i)
      vb::fuzz::Check(!(index[i].first < index[i - 1].first), "an index out of order");
  } catch (const vb::ELanguageDataError&) {
  }
  return 0;
}
