// The dictionary search: a dictionary file (after a NUL byte, the article it
// is searched for) either gives store lines or a dictionary error, both with
// the literal scan and the phrase index, and the two ways agree.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "project/dictionary_search.h"
#include "project/synonym_list.h"
#include "similarity/language_lists.h"

namespace {

const vb::TLanguageWordLists& Lists() {
  static const vb::TLanguageWordLists lists(".,;:!?()\"", {"the", "a", "of"}, {"ing", "est"},
                                            {"s", "es", "ness"});
  return lists;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const bool withoutSynonyms = in.ConsumeBool();
  const std::string all = in.ConsumeRemainingBytesAsString();
  const size_t nul = all.find('\0');
  const std::string dictionary = all.substr(0, nul);
  const std::string article = nul == std::string::npos ? "" : all.substr(nul + 1);
  const std::string path = vb::fuzz::WriteScratch("dictionary.txt", dictionary);

  std::vector<std::string> results[2];
  bool failed[2] = {false, false};
  for (int literal = 0; literal < 2; ++literal) {
    vb::TSynonymList list;
    vb::TDictionarySearchOptions options;
    options.Kind = withoutSynonyms ? vb::TDictionarySearchKind::WithoutSynonyms
                                   : vb::TDictionarySearchKind::Synonymize;
    options.LiteralScan = literal == 1;
    try {
      vb::SearchDictionary(list, Lists(), article, path, options);
    } catch (const vb::EDictionaryError& e) {
      failed[literal] = true;
      vb::fuzz::Check(std::string_view(e.what()).find(path) != std::string_view::npos,
                      "a dictionary error that does not name the file");
    }
    results[literal] = list.Store().Lines();
  }
  vb::fuzz::Check(failed[0] == failed[1], "literal scan and phrase index fail differently");
  vb::fuzz::Check(results[0] == results[1], "literal scan and phrase index disagree");
  return 0;
}
