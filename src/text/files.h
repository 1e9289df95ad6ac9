// Small questions about paths that several layers ask.
#pragma once

#include <string>

namespace vb {

// True when `path` names an existing regular file (a folder is not one);
// false for an empty path.
bool IsExistingFile(const std::string& path);

}  // namespace vb
