/*
 * Trims each line, skips empty ones and puts the separator only between kept lines: " a ", "" and
 * "b" joined by "||" give "a||b".
 */
#include "project/trimmed_lines.h"

#include "text/strings.h"

namespace vb {

std::string JoinTrimmedLines(const std::vector<std::string>& lines, std::string_view separator) {
  std::string joined;
  bool first = true;
  for (const std::string& line : lines) {
    std::string trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (!first) joined += separator;
    joined += trimmed;
    first = false;
  }
  return joined;
}

}  // namespace vb
