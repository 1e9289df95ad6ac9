// File and terminal input/output of velbrook-cli. Files are read and written
// as bytes; the encoding choice converts between the core's Windows-1251 and
// UTF-8 only here, at the edge.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/input_text.h"

namespace vb::cli {

class ECliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Standard output can no longer be written: its reader has gone (a closed
// pipe) or the disk is full. Ends the command with the reason.
class EOutputClosed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How text is printed: as the input was read (--utf8, --lossy), see
// TTextEncoding.
using Encoding = TTextEncoding;

// A message for the terminal: texts of the core are Windows-1251, but file
// names inside them are the system's own bytes (UTF-8). Text that already is
// valid UTF-8 is shown as it is; anything else is converted.
std::string ForTerminal(std::string_view text);

// Writes Windows-1251 text to standard output (or error). On a terminal the
// text is shown in the terminal's encoding (the locale's) with LF line ends;
// into pipes and files the bytes go as they are, or as UTF-8 with a UTF-8
// encoding, and CR LF becomes LF only after UseLfLineEnds(true) (--lf).
void WriteOut(const std::string& cp1251_text, Encoding enc);
void WriteErr(const std::string& cp1251_text, Encoding enc);
void UseLfLineEnds(bool lf);
// Writes text made of ASCII and file names, which are the system's own bytes
// and go out as they are, whatever the encoding of the texts (CR LF still
// becomes LF on a terminal and after UseLfLineEnds(true)).
void WriteSystemText(const std::string& text);
// Output still buffered for standard output is dropped: after Ctrl+C, so
// that the end of the program never waits on a reader that does not read.
void DropPendingOutput();
// Flushes standard output as Put does its writes (OutputClosed when the
// reader has gone).
void FlushOut();

// The text as it would go to a terminal whose locale uses `codeset`
// ("UTF-8", "CP1251", ...): converted, and CR LF as LF.
std::string ForTerminalCodeset(std::string_view cp1251_text, const std::string& codeset);

}  // namespace vb::cli
