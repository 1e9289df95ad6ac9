// File helpers and a registry-root folder of their own
// for the settings binder tests: nothing here touches the real configuration.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace vb::testing {

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh folder for both registry roots.
class RegistryFolder {
 public:
  RegistryFolder() : env_("VELBROOK_CONFIG_DIR", dir_.Path().string()) {}
  const TempDir& Dir() const { return dir_; }
  std::string UserFile() const { return dir_.File("user.reg"); }
  std::string MachineFile() const { return dir_.File("machine.reg"); }

 private:
  TempDir dir_;
  ScopedEnv env_;
};

}  // namespace vb::testing
