// Deterministic generator of realistic article templates for benchmarks:
// English-like prose of a few hundred distinct words with spin blocks of every
// kind ("{a|b}", "[a|b]", "[%...%]", "[#sep|N|...#]"), some nested two or three
// levels, a few "(((...)))" passages and forum tags, plus a synonym store of
// 200 words and phrases of the same prose. The same size and seed always give
// the same template.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vb::bench {

struct GeneratedTemplate {
  std::string Text;                       // lines, each followed by CR LF
  std::vector<std::string> SynonymLines;  // "word||word||synonym||synonym", 200 lines
};

// About `approx_bytes` of template (the text stops at the first sentence end
// past that size). A 3 KB template holds about 150 spin blocks.
GeneratedTemplate GenerateTemplate(size_t approx_bytes, uint32_t seed);

}  // namespace vb::bench
