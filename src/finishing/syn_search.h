// One found span of an article: where it starts and where it ends (1-based,
// end just after the span), with two texts that searches may fill in.
#pragma once

#include <cstdint>
#include <string>

namespace vb {

struct TSynSearch {
  int32_t Start = 0;  // 1-based position of the first character
  int32_t End = 0;    // position just after the span (Start + length)
  std::string Text;   // free for the caller; empty for sentence breaks
  std::string Extra;  // free for the caller; empty for sentence breaks
};

}  // namespace vb
