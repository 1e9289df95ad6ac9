// The desktop program's command line: its options and the positional
// arguments, kept as the bytes the system gave, since a file name need not
// be text in the locale's encoding. Any thread; needs no application object.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace vb::ui {

struct CommandLine {
  bool help = false;     // -h, --help
  bool version = false;  // --version
  bool collect = false;  // --collect-untranslated
  std::vector<std::string> positional;
  QString error;  // an unknown option; empty when none
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace vb::ui
