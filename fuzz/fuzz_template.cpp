// The template engine end to end: a template (and a synonym store after a
// NUL byte) is parsed, moved through a few combinations in each multiply
// type, assembled and tidied with the clean-up steps the flags choose. No
// input may crash, hang or make an article out of all proportion to it.
#include <fuzzer/FuzzedDataProvider.h>

#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "finishing/text_cleanup.h"
#include "fuzz_support.h"
#include "text/random.h"
#include "text/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const auto seed = in.ConsumeIntegral<uint32_t>();
  const auto flags = in.ConsumeIntegral<uint8_t>();
  const std::string all = in.ConsumeRemainingBytesAsString();
  const size_t nul = all.find('\0');
  const std::string templ = all.substr(0, nul);
  std::vector<std::string> store;
  if (nul != std::string::npos) store = vb::SplitLines(all.substr(nul + 1));

  const vb::TSynonymSource synonyms =
      vb::TSynonymSource::FromStoreLines(std::move(store), (flags & 0x20) != 0);
  vb::TParsedTemplate parsed = vb::ParseTemplateCopy(templ, synonyms);
  vb::TLocalRandom random(seed);
  for (vb::TGenerationMode mode : {vb::TGenerationMode::Sequential, vb::TGenerationMode::Random,
                                   vb::TGenerationMode::Parallel}) {
    for (int k = 0; k < 4; ++k) {
      std::string article = vb::AssembleArticle(parsed.Blocks, parsed.TemplateText, random);
      // Placeholders typed into the template may repeat a block, but nothing
      // multiplies text beyond that.
      vb::fuzz::Check(article.size() <= (all.size() + 16) * (all.size() + 16),
                      "article grew out of bounds");
      vb::CleanUpArticle(article, flags & 1, flags & 2, flags & 4, flags & 8, flags & 16);
      if (!vb::AdvanceTemplate(parsed.Blocks, mode, random)) break;
    }
  }
  return 0;
}
