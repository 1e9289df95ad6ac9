/*
 * Formats message templates and checks them with one parser, Run. Run writes into a string when
 * given one and otherwise only walks the template, so ValidateFormat catches exactly the errors
 * FormatText would throw. Arguments are consumed in order, one per directive. Integers pass
 * through FormatInteger and every body through Pad.
 */
#include "text/format.h"

#include <cstdio>

namespace vb {
namespace {

// No message or prefix needs more; anything wider is a mistake that would
// otherwise cost gigabytes.
constexpr size_t kMaxWidth = 1000;

std::string Pad(std::string body, size_t width, bool left) {
  if (body.size() >= width) return body;
  std::string fill(width - body.size(), ' ');
  return left ? body + fill : fill + body;
}

// For "%.3d" with -7, the magnitude 7 is zero-filled to "007" and then signed as "-007". Negating
// in unsigned arithmetic keeps INT64_MIN from overflowing, and %u of -1 prints 4294967295.
std::string FormatInteger(char conv, int64_t value, int precision) {
  std::string digits;
  bool negative = false;
  if (conv == 'd') {
    negative = value < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    digits = std::to_string(magnitude);
  } else {
    // %u and %x show the 32-bit pattern of the value (a negative count
    // prints as its unsigned 32-bit form).
    auto bits = static_cast<uint32_t>(value);
    if (conv == 'u') {
      digits = std::to_string(bits);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%X", bits);
      digits = buf;
    }
  }
  // Precision counts digits only; the sign is added after the zero-fill.
  if (precision > 0 && digits.size() < static_cast<size_t>(precision))
    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// Runs the template; with `out` null it only checks.
void Run(std::string_view templ, const std::vector<TFormatArg>& args, std::string* out) {
  size_t next_arg = 0;
  size_t i = 0;
  while (i < templ.size()) {
    char c = templ[i];
    if (c != '%') {
      if (out) *out += c;
      ++i;
      continue;
    }
    ++i;
    if (i >= templ.size()) break;  // a trailing "%" produces nothing
    if (templ[i] == '%') {
      if (out) *out += '%';
      ++i;
      continue;
    }
    bool left = false;
    if (templ[i] == '-') {
      left = true;
      ++i;
    }
    auto number = [&](const char* what) {
      size_t value = 0;
      while (i < templ.size() && templ[i] >= '0' && templ[i] <= '9') {
        value = value * 10 + static_cast<size_t>(templ[i++] - '0');
        // Checking after each digit stops a long digit run before size_t could overflow.
        if (value > kMaxWidth)
          throw EFormatError("format \"" + std::string(templ) + "\": " + what + " above " +
                             std::to_string(kMaxWidth));
      }
      return value;
    };
    const size_t width = number("width");
    // -1 means no precision was given. A lone "." gives 0, which cuts %s to nothing and leaves
    // integers unpadded.
    int precision = -1;
    if (i < templ.size() && templ[i] == '.') {
      ++i;
      precision = static_cast<int>(number("precision"));
    }
    if (i >= templ.size())
      throw EFormatError("format \"" + std::string(templ) + "\": incomplete directive at the end");
    // Setting bit 0x20 folds capital letters, so %D, %U, %X and %S are accepted; FormatInteger
    // still prints hex in upper case.
    char conv = static_cast<char>(templ[i] | 0x20);
    ++i;
    if (conv != 'd' && conv != 'u' && conv != 'x' && conv != 's')
      throw EFormatError("format \"" + std::string(templ) + "\": unknown directive '%" +
                         std::string(1, templ[i - 1]) + "'");
    if (next_arg >= args.size())
      throw EFormatError("format \"" + std::string(templ) + "\": not enough arguments");
    const TFormatArg& arg = args[next_arg++];
    std::string body;
    if (conv == 's') {
      if (!std::holds_alternative<std::string>(arg))
        throw EFormatError("format \"" + std::string(templ) + "\": %s given a number");
      body = std::get<std::string>(arg);
      if (precision >= 0 && body.size() > static_cast<size_t>(precision))
        body.resize(static_cast<size_t>(precision));
    } else {
      if (!std::holds_alternative<int64_t>(arg))
        throw EFormatError("format \"" + std::string(templ) + "\": %" + std::string(1, conv) +
                           " given a text");
      body = FormatInteger(conv, std::get<int64_t>(arg), precision);
    }
    // Pad leaves a body wider than width whole. A minus puts the spaces after the body, e.g.
    // "%-4d" with 7 gives "7   ".
    if (out) *out += Pad(std::move(body), width, left);
  }
  // Spare arguments are noticed only after the whole template, so any directive error is reported
  // first.
  if (next_arg != args.size())
    throw EFormatError("format \"" + std::string(templ) + "\": too many arguments");
}

}  // namespace

std::string FormatText(std::string_view templ, const std::vector<TFormatArg>& args) {
  std::string out;
  Run(templ, args, &out);
  return out;
}

// Only the kinds of the sample values matter. error is left untouched on success.
bool ValidateFormat(std::string_view templ, const std::vector<TFormatArg>& sample,
                    std::string* error) {
  try {
    Run(templ, sample, nullptr);
    return true;
  } catch (const EFormatError& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace vb
