// The article assembly before origins could be recorded (see the .cpp).
#pragma once

#include <string>
#include <string_view>

#include "engine/assembly.h"

namespace vb::bench::before {

void AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                     std::string& article, TRandomSource& random);

}  // namespace vb::bench::before
