// JoinTrimmedLines: the small routine the synonym memo, the links page and
// the import share to turn the lines of a list into one field text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vb {

// The lines, each trimmed, empty ones skipped, joined by `separator`.
std::string JoinTrimmedLines(const std::vector<std::string>& lines, std::string_view separator);

}  // namespace vb
