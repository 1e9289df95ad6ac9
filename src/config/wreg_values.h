// How the settings binder writes numbers as INI text and reads them back.
// Floating point always uses "." as the decimal separator, whatever the
// user's locale, so files read the same everywhere.
#pragma once

#include <string>
#include <string_view>

namespace vb {

// General format with up to 15 significant digits: "0.1", "-2.5", "1E20",
// "1.5E-7" (scientific below 1E-4 and from 1E15 on); "NAN", "INF", "-INF".
std::string FormatFloatGeneral(double value);

// Reads a number written as above (blanks around it allowed, "e" or "E",
// optional sign). False for anything else.
bool ParseFloatText(std::string_view text, double& value);

// An INI integer: decimal, or hexadecimal after "0x" or "$"; any other text
// reads as 0.
int32_t ParseIniInteger(std::string_view text);

}  // namespace vb
