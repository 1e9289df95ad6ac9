/*
 * Parses a command's arguments once, in the constructor, into a list of positional arguments and a
 * map from option name to value; the accessors only read that map and report bad input as
 * EUsageError. Every option has to match a spec. A value comes inline after '=' or from the
 * arguments that follow, "--" ends option parsing, and a lone "-" is positional. A flag is stored
 * with an empty value, so Has sees it.
 */
#include "cli/args.h"

#include <string_view>

namespace vb::cli {

TArgs::TArgs(const std::vector<std::string>& argv, const std::vector<TOptionSpec>& specs) {
  bool only_positional = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    // An argument that does not start with "--" is positional, as is every argument after a bare
    // "--".
    if (only_positional || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      // Single-dash options such as "-q" are refused; a lone "-" still counts as positional.
      if (!only_positional && a.size() > 1 && a[0] == '-' && a != "-")
        throw EUsageError("unknown option '" + a + "'");
      positional_.push_back(a);
      continue;
    }
    if (a == "--") {
      only_positional = true;
      continue;
    }
    std::string name = a.substr(2), value;
    bool inline_value = false;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_value = true;
    }
    const TOptionSpec* spec = nullptr;
    // When specs repeat a name, the last one matching is used.
    for (const auto& s : specs)
      if (s.name == name) spec = &s;
    if (!spec) throw EUsageError("unknown option '--" + name + "'");
    if (spec->values > 0 && !inline_value) {
      for (int k = 0; k < spec->values; ++k) {
        if (i + 1 >= argv.size())
          throw EUsageError("option '--" + name + "' needs " +
                            (spec->values == 1 ? std::string("a value")
                                               : std::to_string(spec->values) + " values"));
        // The values are joined by spaces; for example a spec with 2 values and "--size 3 4"
        // stores "3 4".
        value += (k ? " " : "") + argv[++i];
      }
    } else if (spec->values == 0 && inline_value) {
      throw EUsageError("option '--" + name + "' takes no value");
    }
    // A repeated option keeps only its last value.
    values_[name] = value;
  }
}

std::optional<std::string> TArgs::Value(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string TArgs::ValueOr(const std::string& name, const std::string& fallback) const {
  auto v = Value(name);
  return v ? *v : fallback;
}

int64_t TArgs::IntOr(const std::string& name, int64_t fallback, int64_t lo, int64_t hi) const {
  auto v = Value(name);
  if (!v) return fallback;
  // Plain decimal digits with an optional sign; the range is the caller's,
  // so a 32-bit unsigned seed is as welcome as a small count.
  std::string_view digits = *v;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  // At most 18 digits: 999,999,999,999,999,999 is below INT64_MAX (about 9.22e18), so the loop
  // below cannot overflow. A lone sign also fails this check.
  bool ok = !digits.empty() && digits.size() <= 18 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos;
  int64_t n = 0;
  if (ok) {
    for (char c : digits) n = n * 10 + (c - '0');
    // For example "-42" gives 42 from the loop, then -42.
    if (negative) n = -n;
  }
  if (!ok || n < lo || n > hi)
    throw EUsageError("option '--" + name + "' needs a whole number from " + std::to_string(lo) +
                      " to " + std::to_string(hi) + ", not '" + *v + "'");
  return n;
}

}  // namespace vb::cli

namespace vb::cli {

std::optional<int> TArgs::Choice(const std::string& name,
                                 const std::vector<std::string>& choices) const {
  auto v = Value(name);
  if (!v) return std::nullopt;
  std::string list;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (*v == choices[i]) return static_cast<int>(i);
    // The list for the error message: {"text", "json"} reads "text or json", and three choices
    // read "a, b or c".
    list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
  }
  throw EUsageError("--" + name + " must be " + list + ", not '" + *v + "'");
}

}  // namespace vb::cli

namespace vb::cli {

const std::string& TArgs::OnlyPositional(const std::string& what) const {
  // No positional argument and two or more both throw.
  if (positional_.size() != 1) throw EUsageError("expected one " + what);
  return positional_[0];
}

std::optional<bool> TArgs::Switch(const std::string& on, const std::string& off) const {
  if (Has(on) && Has(off)) throw EUsageError("--" + on + " and --" + off + " exclude each other");
  if (Has(on)) return true;
  if (Has(off)) return false;
  return std::nullopt;
}

TTextEncoding TArgs::TextEncoding() const {
  const bool utf8 = Has("utf8"), lossy = Has("lossy");
  if (lossy && !utf8) throw EUsageError("--lossy needs --utf8");
  // Without --utf8 the encoding is Cp1251; --utf8 gives Utf8, and --utf8 with --lossy gives
  // Utf8Lossy.
  return !utf8 ? TTextEncoding::Cp1251 : lossy ? TTextEncoding::Utf8Lossy : TTextEncoding::Utf8;
}

}  // namespace vb::cli
