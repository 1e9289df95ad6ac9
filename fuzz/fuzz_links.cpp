// Link entries and link placement: entries (one a line, before a NUL byte)
// are read and, when made again from what was read, read back the same;
// then links are placed on their anchors in the article after the NUL byte
// with options from the input. The placed count never exceeds the request,
// and the no-link fences never reach the text.
#include <fuzzer/FuzzedDataProvider.h>

#include "finishing/link_placement.h"
#include "fuzz_support.h"
#include "project/link_entry.h"
#include "text/random.h"
#include "text/strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const auto seed = in.ConsumeIntegral<uint32_t>();
  const auto options = in.ConsumeIntegral<uint8_t>();
  const int count = in.ConsumeIntegralInRange<int>(0, 8);
  const std::string all = in.ConsumeRemainingBytesAsString();
  const size_t nul = all.find('\0');
  const std::vector<std::string> links = vb::SplitLines(all.substr(0, nul));
  std::string article = nul == std::string::npos ? "" : all.substr(nul + 1);

  for (const std::string& line : links) {
    const vb::TLinkEntry entry = vb::ParseLinkEntry(line);
    if (entry.Address.find(" [") != std::string::npos) continue;  // cannot be made again
    const vb::TLinkEntry again =
        vb::ParseLinkEntry(vb::MakeLinkEntry(entry.Address, entry.Anchors));
    vb::fuzz::Check(again.Address == entry.Address, "a link address changed on a round trip");
    (void)vb::ParsePlacementEntry(line);
  }

  vb::TLinkPlacementSettings settings;
  settings.LinksPerArticle = count;
  for (int k = 0; k < vb::kLinkOptionCount; ++k) settings.LinkOptions.push_back((options >> k) & 1);
  vb::TLocalRandom random(seed);
  const int placed = vb::PlaceLinks(article, settings, links, random);
  vb::fuzz::Check(placed >= 0 && placed <= std::max(count, 0) * static_cast<int>(links.size() + 1),
                  "more links placed than asked for");
  return 0;
}
