// velbrook-cli: the command-line twin of Velbrook for batch work.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/io.h"

namespace vb::cli {

// Built once, on first use; this order is the order of the main help list.
const std::vector<TCommand>& AllCommands() {
  static const std::vector<TCommand> commands = {
      MultiplyCommand(), SpinCommand(),    CheckCommand(),  SynonymizeCommand(),
      ImportCommand(),   CompareCommand(), InsightCommand()};
  return commands;
}

namespace {

void PrintMainHelp() {
  std::cout << "Usage: velbrook-cli COMMAND [ARGUMENTS] [OPTIONS]\n\n"
               "Velbrook makes many distinct versions of one article written as a spin\n"
               "template. Commands:\n";
  for (const auto& c : AllCommands()) {
    std::string name = c.name;
    // Pads or cuts the name to 12 characters so that the summaries line up in one column.
    name.resize(12, ' ');
    std::cout << "  " << name << c.summary << "\n";
  }
  std::cout << "\nRun 'velbrook-cli COMMAND --help' for a command's arguments and options.\n";
}

}  // namespace
}  // namespace vb::cli

int main(int argc, char** argv) {
  using namespace vb::cli;
  // A reader that goes away (the end of a pipe) is reported as an error
  // instead of ending the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintMainHelp();
    // Given no arguments, the help is printed and 2 is returned as for a usage error; an explicit
    // help request returns 0.
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--version") {
    std::cout << "velbrook-cli " VELBROOK_VERSION_STRING "\n";
    return 0;
  }
  const TCommand* command = nullptr;
  // Commands are matched by exact name only.
  for (const auto& c : AllCommands())
    if (c.name == args[0]) command = &c;
  if (!command) {
    std::cerr << "velbrook-cli: unknown command '" << args[0]
              << "' (run 'velbrook-cli --help' for the list)\n";
    return 2;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // --help or -h before any '--' prints the command's help without parsing, so it works even with
  // otherwise invalid arguments.
  for (const auto& a : rest) {
    if (a == "--help" || a == "-h") {
      std::cout << command->help;
      return 0;
    }
    if (a == "--") break;
  }
  try {
    auto options = command->options;
    TArgs parsed(rest, options);
    // Errors from parsing and from the command end here. Usage errors return 2; closed output,
    // unconvertible text and any other error return 1.
    return command->run(parsed);
  } catch (const EOutputClosed& e) {
    std::cerr << "velbrook-cli " << command->name << ": error: " << e.what() << "\n";
    return 1;
  } catch (const EUsageError& e) {
    std::cerr << "velbrook-cli " << command->name << ": " << e.what() << "\n"
              << "Run 'velbrook-cli " << command->name << " --help' for usage.\n";
    return 2;
  } catch (const vb::TUnconvertibleText& e) {
    // Core messages are Windows-1251 with file names in system bytes, so ForTerminal converts them
    // before printing.
    std::cerr << "velbrook-cli " << command->name << ": error: " << ForTerminal(e.what())
              << " (--lossy replaces such characters with '?')\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "velbrook-cli " << command->name << ": error: " << ForTerminal(e.what()) << "\n";
    return 1;
  }
}
