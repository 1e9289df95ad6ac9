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

#include "app/input_text.h"

namespace vb::cli {

class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TOptionSpec {
  std::string name;  // without the leading "--"
  int values = 0;    // how many arguments follow it (several are joined by spaces)
};

class TArgs {
 public:
  TArgs(const std::vector<std::string>& argv, const std::vector<TOptionSpec>& specs);

  const std::vector<std::string>& Positional() const { return positional_; }
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  std::optional<std::string> Value(const std::string& name) const;
  std::string ValueOr(const std::string& name, const std::string& fallback) const;
  // Integer option within [lo, hi]; UsageError names the option otherwise.
  int64_t IntOr(const std::string& name, int64_t fallback, int64_t lo, int64_t hi) const;
  // The index of the option's value among `choices`; UsageError otherwise.
  std::optional<int> Choice(const std::string& name, const std::vector<std::string>& choices) const;

  // The options most commands share.
  // The one positional argument; UsageError "expected one <what>" otherwise.
  const std::string& OnlyPositional(const std::string& what) const;
  // A flag and its opposite ("--compare", "--no-compare"): true, false, or
  // nothing when neither is given; UsageError when both are.
  std::optional<bool> Switch(const std::string& on, const std::string& off) const;
  // --utf8 and --lossy: how text files are read and printed text written.
  TTextEncoding TextEncoding() const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
};

}  // namespace vb::cli
