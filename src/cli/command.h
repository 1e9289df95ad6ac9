// The commands of velbrook-cli: each has a name, a one-line summary, its
// help text, the options it accepts and the function that runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/command_end.h"
#include "cli/args.h"

namespace vb::cli {

struct TCommand {
  std::string name;
  std::string summary;
  std::string help;  // usage and options, shown by --help
  std::vector<TOptionSpec> options;
  std::function<int(const TArgs&)> run;  // returns the exit code
};

// The exit code of a command that ended so: 0 done, 1 failed, 130
// interrupted (as after Ctrl+C).
inline int ExitCode(TCommandEnd end) {
  return end == TCommandEnd::Failed ? 1 : end == TCommandEnd::Interrupted ? 130 : 0;
}

// Names of the multiply types, by TGenerationMode value.
inline const std::vector<std::string> kModeNames = {"sequential", "random", "parallel"};

// Every command, in the order --help lists them.
const std::vector<TCommand>& AllCommands();

// Registration: one function per command file.
TCommand MultiplyCommand();
TCommand SpinCommand();
TCommand CheckCommand();
TCommand SynonymizeCommand();
TCommand ImportCommand();
TCommand CompareCommand();
TCommand InsightCommand();

}  // namespace vb::cli
