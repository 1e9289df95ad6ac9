// File and terminal input/output of velbrook-cli. Files are read and written
// as bytes; the encoding choice converts between the core's Windows-1251 and
// UTF-8 only here, at the edge.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vb::cli {

class CliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Encoding { kCp1251, kUtf8 };

// Reads a whole file; CliError "<path>: <reason>" when it cannot.
std::string ReadFileBytes(const std::string& path);
// Reads a text file and converts it to Windows-1251 when it is UTF-8.
std::string ReadText(const std::string& path, Encoding enc);

// A message for the terminal: texts of the core are Windows-1251, but file
// names inside them are the system's own bytes (UTF-8). Text that already is
// valid UTF-8 is shown as it is; anything else is converted.
std::string ForTerminal(std::string_view text);

// Writes Windows-1251 text to standard output in the chosen encoding.
void WriteOut(const std::string& cp1251_text, Encoding enc);
void WriteErr(const std::string& cp1251_text, Encoding enc);

}  // namespace vb::cli
