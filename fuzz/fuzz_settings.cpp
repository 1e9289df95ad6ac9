// The registry-style settings file: any text either parses or is refused
// with a reason; what parses is written back as a text that parses again to
// the same text.
#include "config/registry_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vb::TRegistryHive hive("HKEY_CURRENT_USER");
  std::string error;
  if (!hive.Parse(text, &error)) {
    vb::fuzz::Check(!error.empty(), "a refused settings file without a reason");
    return 0;
  }
  const std::string written = hive.Text();
  vb::TRegistryHive again("HKEY_CURRENT_USER");
  std::string error2;
  vb::fuzz::Check(again.Parse(written, &error2), "written settings do not parse again");
  vb::fuzz::Check(again.Text() == written, "settings change on a second round trip");
  return 0;
}
