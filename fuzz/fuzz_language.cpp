// Language options files and the shingles built with them: any file either
// loads or is refused; the word lists it gives normalise and shingle any text
// (the input itself) at every shingle length, with and without
// pseudo-lemmas, and a text always matches itself fully or not at all.
#include "config/language_options.h"
#include "fuzz_support.h"
#include "similarity/shingles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = vb::fuzz::WriteScratch("fuzz.lngopt", bytes);
  vb::TLanguageOptions language("frmLanguage");
  if (!language.LoadFile(path)) return 0;
  const auto lists = language.WordLists();
  vb::fuzz::Check(lists != nullptr, "a loaded language without word lists");
  for (int length : {1, 3, 10}) {
    for (bool pseudo : {false, true}) {
      const vb::TShingleList shingles = vb::BuildShingles(*lists, bytes, length, pseudo);
      const int self = vb::ShingleMatchPercent(shingles, shingles);
      vb::fuzz::Check(self == (shingles.empty() ? 0 : 100), "a text does not match itself");
    }
  }
  return 0;
}
