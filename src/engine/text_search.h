// Find and replace over a Windows-1251 text for the article editor: plain or
// regular-expression search (the program's PCRE2 wrapper), case and
// whole-word options, forward or backward inside a range, and replace-all in
// one pass. Pure functions; safe from any thread. A bad pattern throws
// ERegexError.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vb {

struct TTextSearchOptions {
  bool matchCase = false;
  bool wholeWords = false;
  bool regex = false;
  bool backward = false;
};

struct TTextHit {
  size_t start = std::string_view::npos;
  size_t length = 0;
  bool Found() const { return start != std::string_view::npos; }
};

// The first match inside [from, to) (the last one when backward).
TTextHit FindText(std::string_view text, std::string_view what, const TTextSearchOptions& options,
                  size_t from, size_t to);

// Replaces every match inside [from, to); `count` receives the number of
// replacements. In regex mode "$n" and "${nn}" in `with` stand for groups.
std::string ReplaceAllText(std::string_view text, std::string_view what, std::string_view with,
                           const TTextSearchOptions& options, size_t from, size_t to,
                           size_t& count);

}  // namespace vb
