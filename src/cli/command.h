// The commands of velbrook-cli: each has a name, a one-line summary, its
// help text, the options it accepts and the function that runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/command_end.h"
#include "cli/args.h"

namespace vb::cli {

struct Command {
  std::string name;
  std::string summary;
  std::string help;  // usage and options, shown by --help
  std::vector<OptionSpec> options;
  std::function<int(const Args&)> run;  // returns the exit code
};

// The exit code of a command that ended so: 0 done, 1 failed, 130
// interrupted (as after Ctrl+C).
inline int ExitCode(TCommandEnd end) {
  return end == TCommandEnd::Failed ? 1 : end == TCommandEnd::Interrupted ? 130 : 0;
}

// Names of the multiply types, by TGenerationMode value.
inline const std::vector<std::string> kModeNames = {"sequential", "random", "parallel"};

// Every command, in the order --help lists them.
const std::vector<Command>& AllCommands();

// Registration: one function per command file.
Command MultiplyCommand();
Command SpinCommand();
Command CheckCommand();
Command SynonymizeCommand();
Command ImportCommand();
Command CompareCommand();
Command InsightCommand();

}  // namespace vb::cli
