// Runs velbrook-cli as a user would and captures what it prints.
#pragma once

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace vb::test {

// The demo project, relative to the source folder the tests run in.
inline const std::string kDemo = "data/demo/garden.velproj";

struct CliResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `args` is appended to the program path as it stands (quote as in a shell).
inline CliResult RunCli(const std::string& args, const std::string& prefix = "") {
  namespace fs = std::filesystem;
  const vb::testing::TempDir temp;
  const fs::path& dir = temp.Path();
  // Open to a case that runs the program as another user.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  // `prefix` runs before the program (e.g. "timeout -s INT 1").
  std::string cmd = "cd '" + std::string(VELBROOK_SOURCE_DIR) + "' && VELBROOK_CONFIG_DIR='" +
                    (dir / "config").string() + "' " + prefix + " '" + VELBROOK_CLI_PATH + "' " +
                    args + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() +
                    "' </dev/null";
  int status = std::system(cmd.c_str());
  CliResult r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadAll(dir / "out");
  r.err = ReadAll(dir / "err");
  return r;
}

}  // namespace vb::test
