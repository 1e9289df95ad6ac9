#include "cli/io.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio_ext.h>
#include <unistd.h>

#include "text/cp1251.h"

namespace vb::cli {

std::string ForTerminal(std::string_view text) {
  return IsWellFormedUtf8(text) ? std::string(text) : Cp1251ToUtf8(text);
}

namespace {

bool g_lf_line_ends = false;

std::string CrLfToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string UpperAlnum(std::string_view name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The locale's character set, read once.
const std::string& TerminalCodeset() {
  // Asked of a locale object of its own: the program's locale stays "C", so
  // the core's character handling is the same on a terminal and in a pipe.
  static const std::string codeset = [] {
    locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale) return std::string();
    const char* name = ::nl_langinfo_l(CODESET, locale);
    std::string result = name ? name : "";
    ::freelocale(locale);
    return result;
  }();
  return codeset;
}

// Whether the stream is a terminal, asked once per stream (the answer does
// not change during a run, and thousands of articles may be written).
bool IsTerminal(std::FILE* stream) {
  static const bool out = ::isatty(::fileno(stdout)) != 0;
  static const bool err = ::isatty(::fileno(stderr)) != 0;
  if (stream == stdout) return out;
  if (stream == stderr) return err;
  return ::isatty(::fileno(stream)) != 0;
}

// Writes the bytes; a write cut short by Ctrl+C drops what is pending (the
// caller sees the interrupt), a reader gone or a full disk ends the command.
void Put(std::FILE* stream, const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size()) return;
  const int error = errno;
  ::__fpurge(stream);
  std::clearerr(stream);
  if (error == EINTR || error == EAGAIN) return;
  if (stream == stdout)
    throw EOutputClosed(std::string("cannot write to standard output: ") + std::strerror(error));
}

void Write(std::FILE* stream, const std::string& cp1251_text, Encoding enc) {
  if (!IsTerminal(stream) && enc == Encoding::Cp1251 && !g_lf_line_ends) {
    Put(stream, cp1251_text);  // as it is: no copy
    return;
  }
  std::string out;
  if (IsTerminal(stream)) {
    out = ForTerminalCodeset(cp1251_text, TerminalCodeset());
  } else {
    out = enc == Encoding::Cp1251 ? cp1251_text : Cp1251ToUtf8(cp1251_text);
    if (g_lf_line_ends) out = CrLfToLf(out);
  }
  Put(stream, out);
}

}  // namespace

std::string ForTerminalCodeset(std::string_view cp1251_text, const std::string& codeset) {
  const std::string text = CrLfToLf(cp1251_text);
  const std::string key = UpperAlnum(codeset);
  if (key == "UTF8") return Cp1251ToUtf8(text);
  if (key == "CP1251" || key == "WINDOWS1251") return text;
  iconv_t cd = iconv_open((codeset + "//TRANSLIT").c_str(), "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return Cp1251ToUtf8(text);
  std::string out;
  std::string in = text;
  char* in_ptr = in.data();
  size_t in_left = in.size();
  char buffer[4096];
  while (in_left > 0) {
    char* out_ptr = buffer;
    size_t out_left = sizeof buffer;
    size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    out.append(buffer, static_cast<size_t>(out_ptr - buffer));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += '?';  // a character the terminal cannot show
      ++in_ptr;
      --in_left;
    }
  }
  iconv_close(cd);
  return out;
}

void UseLfLineEnds(bool lf) { g_lf_line_ends = lf; }

void WriteSystemText(const std::string& text) {
  Put(stdout, IsTerminal(stdout) || g_lf_line_ends ? CrLfToLf(text) : text);
}

void FlushOut() {
  if (std::fflush(stdout) == 0) return;
  const int error = errno;
  ::__fpurge(stdout);
  std::clearerr(stdout);
  if (error != EINTR && error != EAGAIN)
    throw EOutputClosed(std::string("cannot write to standard output: ") + std::strerror(error));
}

void DropPendingOutput() {
  ::__fpurge(stdout);
  std::clearerr(stdout);
}

void WriteOut(const std::string& cp1251_text, Encoding enc) { Write(stdout, cp1251_text, enc); }

void WriteErr(const std::string& cp1251_text, Encoding enc) { Write(stderr, cp1251_text, enc); }

}  // namespace vb::cli
