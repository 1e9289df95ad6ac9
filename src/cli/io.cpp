#include "cli/io.h"

#include <cstdio>
#include <sys/stat.h>

#include "config/atomic_file.h"
#include "text/cp1251.h"

namespace vb::cli {

std::string ReadFileBytes(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw CliError(path + ": is a folder, not a file");
  std::string bytes, reason;
  if (!ReadFileContents(path, bytes, &reason)) throw CliError(path + ": " + reason);
  return bytes;
}

std::string ReadText(const std::string& path, Encoding enc) {
  std::string bytes = ReadFileBytes(path);
  if (enc == Encoding::kUtf8) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return Utf8ToCp1251(bytes);
  }
  return bytes;
}

namespace {

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > text.size() || (len == 2 && b < 0xC2)) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string ForTerminal(std::string_view text) {
  return IsValidUtf8(text) ? std::string(text) : Cp1251ToUtf8(text);
}

void WriteOut(const std::string& cp1251_text, Encoding enc) {
  const std::string& out = enc == Encoding::kUtf8 ? Cp1251ToUtf8(cp1251_text) : cp1251_text;
  std::fwrite(out.data(), 1, out.size(), stdout);
}

void WriteErr(const std::string& cp1251_text, Encoding enc) {
  const std::string& out = enc == Encoding::kUtf8 ? Cp1251ToUtf8(cp1251_text) : cp1251_text;
  std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace vb::cli
