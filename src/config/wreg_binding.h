// One binding line of a settings binder: "property.path, key\path\Value".
// Blanks around the comma and the backslashes do not count; a line whose
// first non-blank character is ";" and a line without a property path bind
// nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

struct TBindingLine {
  std::string propertyPath;          // "edtArticle.Lines"
  std::vector<std::string> subKeys;  // "Toolbars", "Menu"
  std::string valueName;             // "Dock"; empty when the key path is
};

// The key path is cut at its first empty element (at most 255 elements are
// looked at); the last element kept is the value name.
std::optional<TBindingLine> ParseBindingLine(std::string_view line);

}  // namespace vb
