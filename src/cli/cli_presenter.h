// The message catalogue on the terminal: every message goes to standard
// error as "Caption: text" (UTF-8), questions take their default answer, and
// messages whose result the command prints itself can be kept quiet.
#pragma once

#include <set>
#include <string>

#include "config/msg_array.h"

namespace vb::cli {

class CliPresenter : public TMsgPresenter {
 public:
  std::set<std::string> quiet;  // identifiers not to print
  TMsgAnswer Present(const TMsgDialog& dialog) override;
};

}  // namespace vb::cli
