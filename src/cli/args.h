// Command-line argument parsing for velbrook-cli: positional arguments and
// "--name value" / "--name=value" / "--flag" options, checked against the
// options a command declares, with errors that say which argument was wrong.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vb::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string name;  // without the leading "--"
  int values = 0;    // how many arguments follow it (several are joined by spaces)
};

class Args {
 public:
  Args(const std::vector<std::string>& argv, const std::vector<OptionSpec>& specs);

  const std::vector<std::string>& Positional() const { return positional_; }
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  std::optional<std::string> Value(const std::string& name) const;
  std::string ValueOr(const std::string& name, const std::string& fallback) const;
  // Integer option within [lo, hi]; UsageError names the option otherwise.
  int64_t IntOr(const std::string& name, int64_t fallback, int64_t lo, int64_t hi) const;
  // The index of the option's value among `choices`; UsageError otherwise.
  std::optional<int> Choice(const std::string& name, const std::vector<std::string>& choices) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
};

}  // namespace vb::cli
