// The printf-like formatter of messages and article prefixes: any template
// with a number or a text either formats or raises EFormatError, and never
// takes more than a bounded amount of memory.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"
#include "text/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const bool text = in.ConsumeBool();
  const auto number = in.ConsumeIntegral<int64_t>();
  const std::string arg = in.ConsumeRandomLengthString(64);
  const std::string templ = in.ConsumeRemainingBytesAsString();
  std::vector<vb::TFormatArg> args;
  if (text)
    args.emplace_back(arg);
  else
    args.emplace_back(number);
  std::string why;
  const bool valid = vb::ValidateFormat(templ, args, &why);
  try {
    const std::string out = vb::FormatText(templ, args);
    vb::fuzz::Check(valid, "ValidateFormat refused a template that formats");
    // Every directive adds at most its bounded width plus its argument.
    vb::fuzz::Check(out.size() <= templ.size() * 1024 + arg.size() + 64, "output out of bounds");
  } catch (const vb::EFormatError& e) {
    vb::fuzz::Check(!valid, "FormatText refused a template that ValidateFormat accepted");
    // (A message is a C string: a template with a NUL byte shows up to it.)
    vb::fuzz::Check(std::string_view(e.what()).find(templ.substr(0, templ.find('\0'))) !=
                        std::string_view::npos,
                    "EFormatError does not name the template");
  }
  return 0;
}
