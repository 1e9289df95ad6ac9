// The printf-like formatter of message texts and article prefixes:
// "%d", "%u", "%x" (upper-case hex) and "%s", each with an optional minus
// sign, width and precision; "%%" is a percent sign and a "%" that ends the
// template produces nothing. Directives and arguments must agree: a missing
// argument, a spare one, a wrong type, or a width or precision above 1,000
// raises EFormatError naming the template.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vb {

class EFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TFormatArg = std::variant<int64_t, std::string>;

std::string FormatText(std::string_view templ, const std::vector<TFormatArg>& args);

// Checks a template against the kinds of argument it will be given, without
// formatting: true when every directive fits. `error` receives the reason.
bool ValidateFormat(std::string_view templ, const std::vector<TFormatArg>& sample,
                    std::string* error = nullptr);

}  // namespace vb
