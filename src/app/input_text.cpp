/*
 * Reads input files as bytes and converts UTF-8 text to Windows-1251, reporting every failure as
 * an error prefixed with the path.
 */
#include "app/input_text.h"

#include <sys/stat.h>

#include "config/atomic_file.h"
#include "text/cp1251.h"

namespace vb {

std::string ReadFileBytes(const std::string& path) {
  struct stat st {};
  // This is checked first, so a folder gets its own reason.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw TInputError(path + ": is a folder, not a file");
  std::string bytes, reason;
  if (!ReadFileContents(path, bytes, &reason)) throw TInputError(path + ": " + reason);
  return bytes;
}

std::string ReadInputText(const std::string& path, TTextEncoding encoding) {
  std::string bytes = ReadFileBytes(path);
  if (encoding == TTextEncoding::Cp1251) return bytes;
  size_t skipped = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    bytes.erase(0, 3);
    skipped = 3;
  }
  // Utf8Lossy skips this check. A bad byte at offset 5 after a dropped byte-order mark is reported
  // as byte 8 of the file.
  if (encoding == TTextEncoding::Utf8) {
    if (auto bad = FirstUnconvertibleUtf8(bytes))
      throw TUnconvertibleText(path + ": byte " + std::to_string(*bad + skipped) +
                               " is not UTF-8 or is a character Windows-1251 cannot hold");
  }
  return Utf8ToCp1251(bytes);
}

}  // namespace vb
