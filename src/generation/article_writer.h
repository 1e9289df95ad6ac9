// The way out of an accepted article: HTML and URL encodings, the prefix with
// its optional counter, and the write to one file, to one file per article,
// or to nowhere (the program window keeps the articles itself). A write that
// fails says which file and why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/clone_options.h"
#include "text/random.h"

namespace vb {

// Byte by byte: '"' -> "&quot;", '&' -> "&amp;", '<' -> "&lt;", '>' -> "&gt;";
// a zero byte ends the text.
std::string HtmlEncodeText(std::string_view text);

// The text for "HTML encode": escaped as HtmlEncodeText does, then "<br>"
// before every CR LF. The no-link fences "<<<" and ">>>" are left as they are
// (the text around and inside them is escaped), so that link placement, which
// always follows, still keeps their passage free of links and then removes
// them; they never reach the output.
std::string HtmlEncodeArticle(std::string_view text);

// URL form encoding: A-Z, a-z, 0-9 and ! $ ' ( ) * - . _ @ stay, a space
// becomes "+", every other byte "%XX" (upper-case hex); a zero byte ends it.
std::string HttpEncodeText(std::string_view text);

// The prefix written before article `number` (1-based). Without "Add counter
// to prefix" it is the prefix itself. Otherwise the counter n (number - 1
// with "Zero based counter") is appended as digits, or, when the prefix holds
// a "%", the prefix is a format template for n («%.3d. » -> «001. »; «Save
// 50%» -> «Save 50»). Throws EFormatError for a template that one integer
// cannot serve ("%s", two directives).
std::string FormatArticlePrefix(std::string_view prefix, const std::vector<bool>& outputOptions,
                                int32_t number);

// Why an article could not be written.
struct TWriteFailure {
  std::string Path;
  std::string Reason;  // the system's error text
  std::string Describe() const { return Path + ": " + Reason; }
};

// The file that article `number` goes to: the given name or the target file
// ("Single file"); the target folder, "/" when it does not end with one, and
// the given name or "article<number>.<extension>" ("Files"). Empty for the
// program window, an empty target, or an empty folder.
std::string ArticleOutputPath(int32_t number, const TCloneOptions& options,
                              const std::optional<std::string>& fileName = std::nullopt);

// Stores a finished article as `options.OutputType` says and returns true when
// it was written to a file. "Single file": article 1 empties the file (in
// place, never removing it) and each article is appended with CR LF.
// "Files": the article's own file is replaced whole once the new content
// is complete. Only regular files are written: a folder, FIFO, device,
// socket, dangling link or read-only file is refused (false, with the path
// and what it is in `failure`); a symbolic link to a regular file writes
// that file. An empty text or path writes nothing (false, no failure). A
// failed write leaves no half article: the single file is cut back to the
// end of the last complete one (the reason then says so), and an article's
// own file keeps its old content.
bool WriteArticle(std::string_view text, int32_t number, const TCloneOptions& options,
                  const std::optional<std::string>& fileName = std::nullopt,
                  TWriteFailure* failure = nullptr);

// The encodings and links of an accepted, tidied article, in the run's order:
// "HTML encode", link placement (always; it also drops the no-link fences),
// then "HTTP encode" (simple or URL form). Prefix, suffix and the write are
// the caller's. Anchors placement skips go to `skipped` when given.
std::string FinishArticle(std::string article, const TCloneOptions& options,
                          const std::vector<std::string>& links,
                          TRandomSource& random = TGlobalRandom::Instance(),
                          TSkippedAnchorSink* skipped = nullptr);

}  // namespace vb
