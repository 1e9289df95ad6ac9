// Test texts written in UTF-8 in the source and turned into the Windows-1251
// bytes the core works on. Any thread.
#pragma once

#include <string>

#include "text/cp1251.h"

namespace vb::testing {

inline std::string W(const char* utf8) { return Utf8ToCp1251(utf8); }

}  // namespace vb::testing
