/*
 * Converts doubles to and from INI text and reads INI integers. FormatFloatGeneral rounds through
 * printf's scientific form, then rebuilds fixed or E notation from the digit string and exponent.
 * ParseFloatText reads that text back, including the NAN and INF words.
 */
#include "config/wreg_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

std::string FormatFloatGeneral(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  char buffer[48];
  // One digit before the point and fourteen after give 15 significant digits.
  std::snprintf(buffer, sizeof buffer, "%.14e", value);  // "-d.dddddddddddddde+XX"
  std::string_view text(buffer);
  std::string out;
  if (text.front() == '-') {
    out = "-";
    text.remove_prefix(1);
  }
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // 1.5e-7 gives digits "15" and exponent -7, so "1.5E-7".
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
    return out;
  }
  // 0.015 gives digits "15" and exponent -2, so "0." then one zero then "15".
  if (exponent < 0)
    return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

bool ParseFloatText(std::string_view text, double& value) {
  std::string t = Trim(text);
  std::string_view s(t);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A second sign, as in "+-1", is refused.
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  if (AnsiSameText(s, "INF")) {
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (AnsiSameText(s, "NAN")) {
    value = std::nan("");
    return true;
  }
  // Digits, an optional fraction and an optional exponent, nothing else.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return false;
  double v = 0;
  // The sign was stripped above; requiring end at the text's end rejects leftovers such as "1e".
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  value = negative ? -v : v;
  return true;
}

int32_t ParseIniInteger(std::string_view text) {
  int64_t value = 0;
  if (!ParseInteger(text, value)) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace vb
