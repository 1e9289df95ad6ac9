/*
 * Splits one binding line into a property path, the sub-keys and a value name, trimming blanks
 * around each part.
 */
#include "config/wreg_binding.h"

#include "text/strings.h"

namespace vb {

std::optional<TBindingLine> ParseBindingLine(std::string_view line) {
  const std::string text = Trim(line);
  if (text.empty() || text.front() == ';') return std::nullopt;

  TBindingLine binding;
  const size_t comma = text.find(',');
  // Without a comma, substr takes the whole line, leaving an empty key path and so no value name.
  binding.propertyPath = Trim(std::string_view(text).substr(0, comma));
  if (binding.propertyPath.empty()) return std::nullopt;

  std::string keyPath;
  if (comma != std::string::npos) {
    // Text after a second comma is ignored: "a.Lines, Ed\Text, x" gives the key path "Ed\Text".
    const size_t next = text.find(',', comma + 1);
    keyPath = Trim(std::string_view(text).substr(
        comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
  }

  std::vector<std::string> elements;
  const std::vector<std::string> pieces = SplitByString(keyPath, "\\");
  for (size_t i = 0; i < pieces.size() && i < 255; ++i) {
    std::string element = Trim(pieces[i]);
    if (element.empty()) break;
    elements.push_back(std::move(element));
  }
  if (!elements.empty()) {
    binding.valueName = std::move(elements.back());
    elements.pop_back();
  }
  binding.subKeys = std::move(elements);
  return binding;
}

}  // namespace vb
