#include "generation/article_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config/simple_http.h"
#include "finishing/link_placement.h"
#include "text/format.h"
#include "text/strings.h"

namespace vb {
namespace {

// strerror_r comes in two flavours; both end up as text.
[[maybe_unused]] std::string ErrnoText(char* result, const char*) { return result; }
[[maybe_unused]] std::string ErrnoText(int result, const char* buffer) {
  return result == 0 ? std::string(buffer) : std::string("unknown error");
}

std::string SystemErrorText(int error) {
  char buffer[256] = {};
  return ErrnoText(strerror_r(error, buffer, sizeof buffer), buffer);
}

bool IsHttpSafe(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("!$'()*-._@", c) != nullptr && c != 0;
}

void AppendHtmlEscaped(std::string& out, char c) {
  switch (c) {
    case '"': out += "&quot;"; break;
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c;
  }
}

// Appends all of `content`; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string HtmlEncodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\0') break;
    AppendHtmlEscaped(out, c);
  }
  return out;
}

std::string HtmlEncodeArticle(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size() && text[i] != '\0';) {
    std::string_view rest = text.substr(i);
    if (rest.starts_with("<<<") || rest.starts_with(">>>")) {
      escaped.append(rest.substr(0, 3));  // no-link fence, removed by link placement
      i += 3;
      continue;
    }
    AppendHtmlEscaped(escaped, text[i++]);
  }
  return ReplaceAllExact(escaped, "\r\n", "<br>\r\n");
}

std::string HttpEncodeText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c == 0) break;
    if (IsHttpSafe(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FormatArticlePrefix(std::string_view prefix, const std::vector<bool>& outputOptions,
                                int32_t number) {
  if (!OptionChecked(outputOptions, ooAddCounter)) return std::string(prefix);
  int64_t n = OptionChecked(outputOptions, ooZeroBased) ? int64_t{number} - 1 : int64_t{number};
  if (prefix.find('%') == std::string_view::npos) return std::string(prefix) + std::to_string(n);
  // A template without directives ("Save 50%", "100%%") leaves the counter out.
  if (ValidateFormat(prefix, {})) return FormatText(prefix, {});
  return FormatText(prefix, {n});
}

std::string ArticleOutputPath(int32_t number, const TCloneOptions& options,
                              const std::optional<std::string>& fileName) {
  switch (options.OutputType) {
    case otSingleFile:
      return fileName ? *fileName : options.TargetFile;
    case otFiles: {
      // No folder means no file, never the root of the file system.
      if (options.TargetDir.empty()) return {};
      std::string path = options.TargetDir;
      if (path.back() != '/') path += '/';
      if (fileName) path += *fileName;
      else path += "article" + std::to_string(number) + "." + options.FileExtension;
      return path;
    }
    default:
      return {};
  }
}

bool WriteArticle(std::string_view text, int32_t number, const TCloneOptions& options,
                  const std::optional<std::string>& fileName, TWriteFailure* failure) {
  if (options.OutputType != otSingleFile && options.OutputType != otFiles) return false;
  const std::string path = ArticleOutputPath(number, options, fileName);
  std::string_view lineBreak;
  if (options.OutputType == otSingleFile) {
    lineBreak = "\r\n";
    if (number == 1 && !path.empty()) ::unlink(path.c_str());  // each run starts afresh
  } else if (!path.empty()) {
    ::unlink(path.c_str());
  }
  if (text.empty() || path.empty()) return false;

  std::string content(text);
  content += lineBreak;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && WriteAll(fd, content);
  int error = ok ? 0 : errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok && failure) *failure = {path, SystemErrorText(error)};
  return ok;
}

std::string FinishArticle(std::string article, const TCloneOptions& options,
                          const std::vector<std::string>& links, RandomSource& random) {
  if (options.HasOutputOption(ooHtmlEncode)) article = HtmlEncodeArticle(article);
  PlaceLinks(article, options, links, random);
  if (options.HasOutputOption(ooHttpEncode)) {
    article = options.HasOutputOption(ooSimpleHttp) ? SimpleHttpEncode(article)
                                                    : HttpEncodeText(article);
  }
  return article;
}

}  // namespace vb
