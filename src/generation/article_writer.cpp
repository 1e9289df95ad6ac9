#include "generation/article_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config/atomic_file.h"
#include "config/file_kind.h"
#include "config/simple_http.h"
#include "finishing/link_placement.h"
#include "text/cp1251.h"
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
    case '"':
      out += "&quot;";
      break;
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += c;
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
  if (!OptionChecked(outputOptions, TOutputOption::AddCounter)) return std::string(prefix);
  int64_t n = OptionChecked(outputOptions, TOutputOption::ZeroBased) ? int64_t{number} - 1
                                                                     : int64_t{number};
  if (prefix.find('%') == std::string_view::npos) return std::string(prefix) + std::to_string(n);
  // A template without directives ("Save 50%", "100%%") leaves the counter out.
  if (ValidateFormat(prefix, {})) return FormatText(prefix, {});
  return FormatText(prefix, {n});
}

std::string ArticleOutputPath(int32_t number, const TCloneOptions& options,
                              const std::optional<std::string>& fileName) {
  switch (ToOutputType(options.OutputType).value_or(TOutputType::ProgramWindow)) {
    case TOutputType::SingleFile:
      return fileName ? *fileName : options.TargetFile;
    case TOutputType::Files: {
      // No folder means no file, never the root of the file system.
      if (options.TargetDir.empty()) return {};
      std::string path = options.TargetDir;
      if (path.back() != '/') path += '/';
      if (fileName)
        path += *fileName;
      else
        path += "article" + std::to_string(number) + "." + options.FileExtension;
      return path;
    }
    default:
      return {};
  }
}

namespace {

// The single file at the start of a run: opened without waiting (a FIFO
// nobody reads is refused, not waited on), then emptied only when it is a
// regular file its user may write. Never removed, so a symbolic link, a
// device or a file in a folder the user may not change stays what it is.
int OpenSingleFile(const std::string& path, bool first, std::string& reason) {
  if (auto refusal = WriteTargetRefusal(path, first)) {
    reason = *refusal;
    return -1;
  }
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (first ? 0 : O_APPEND);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    reason = SystemErrorText(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = "it is " + FileKindName(st.st_mode) + ", not a regular file";
    return -1;
  }
  // Back to blocking writes, which a regular file always takes whole.
  const int status = ::fcntl(fd, F_GETFL);
  if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  if (first && ::ftruncate(fd, 0) != 0) {
    reason = SystemErrorText(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

// Appends one article to the single file; a write that fails part way cuts
// the file back to where the article began.
bool AppendArticle(const std::string& path, std::string_view content, bool first,
                   std::string& reason) {
  int fd = OpenSingleFile(path, first, reason);
  if (fd < 0) return false;
  struct stat st {};
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  bool ok = WriteAll(fd, content);
  int error = errno;
  bool cutBack = false;
  if (!ok && before >= 0) {
    struct stat after {};
    if (::fstat(fd, &after) == 0 && after.st_size > before && ::ftruncate(fd, before) == 0)
      cutBack = true;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    reason = SystemErrorText(error);
    if (cutBack) reason += "; the file was cut back to the end of the last complete article";
  }
  return ok;
}

}  // namespace

bool WriteArticle(std::string_view text, int32_t number, const TCloneOptions& options,
                  const std::optional<std::string>& fileName, TWriteFailure* failure) {
  const std::optional<TOutputType> output = ToOutputType(options.OutputType);
  if (output != TOutputType::SingleFile && output != TOutputType::Files) return false;
  const std::string path = ArticleOutputPath(number, options, fileName);
  if (path.empty()) return false;
  std::string converted;
  if (options.Utf8Files || options.LfLineEnds) {
    converted = options.LfLineEnds ? ReplaceAllExact(text, "\r\n", "\n") : std::string(text);
    if (options.Utf8Files) converted = Cp1251ToUtf8(converted);
    text = converted;
  }
  std::string reason;
  bool ok = false;
  if (output == TOutputType::SingleFile) {
    // Each run starts the file afresh; an empty first article still empties it.
    if (text.empty()) {
      if (number == 1) {
        int fd = OpenSingleFile(path, true, reason);
        if (fd >= 0) ::close(fd);
        if (fd < 0 && failure) *failure = {path, reason};
      }
      return false;
    }
    std::string content(text);
    content += options.LfLineEnds ? "\n" : "\r\n";
    ok = AppendArticle(path, content, number == 1, reason);
  } else {
    if (text.empty()) return false;
    // The article's file is replaced whole once its new content is complete;
    // a failed write leaves the old file as it was.
    TReplaceOptions replace;
    replace.Sync = false;
    replace.RemoveLeftovers = false;
    ok = ReplaceFileContents(path, text, replace, &reason);
  }
  if (!ok && failure) *failure = {path, reason};
  return ok;
}

std::string FinishArticle(std::string article, const TCloneOptions& options,
                          const std::vector<std::string>& links, TRandomSource& random,
                          TSkippedAnchorSink* skipped) {
  if (options.HasOutputOption(TOutputOption::HtmlEncode)) article = HtmlEncodeArticle(article);
  PlaceLinks(article, options, links, random, skipped);
  if (options.HasOutputOption(TOutputOption::HttpEncode)) {
    article = options.HasOutputOption(TOutputOption::SimpleHttp) ? SimpleHttpEncode(article)
                                                                 : HttpEncodeText(article);
  }
  return article;
}

}  // namespace vb
