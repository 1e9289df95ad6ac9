/*
 * Finds and replaces in a single-byte text. Both public functions drive ForEachMatch, which walks
 * the matches inside [from, to) left to right without overlap, either by regex or by plain search
 * over lowercased copies, and filters them by the whole-word rule. FindText keeps the first or
 * last hit; ReplaceAllText splices replacements into a copy and expands group references only in
 * regex mode.
 */
#include "engine/text_search.h"

#include <algorithm>
#include <cctype>

#include "text/cp1251.h"
#include "text/regex.h"

namespace vb {

namespace {

// Letters (Latin and Cyrillic of Windows-1251), digits and the underscore.
bool IsWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u == '_' || u >= 0xC0 || u == 0xA8 || u == 0xB8;
}

// A match is refused only when it cuts into a word. That happens when the character before it and
// its first character are both word characters, or when its last character and the one after it
// are. For "cat" in "concat" at 3, 'n' and 'c' both count, so the match is refused.
bool WholeWordAt(std::string_view text, size_t start, size_t length) {
  if (start > 0 && IsWordChar(text[start - 1]) && IsWordChar(text[start])) return false;
  const size_t end = start + length;
  if (length > 0 && end < text.size() && IsWordChar(text[end]) && IsWordChar(text[end - 1]))
    return false;
  return true;
}

// Calls f(start, length, match-or-null) for every acceptable match in
// [from, to), in text order, until f returns false.
template <class F>
void ForEachMatch(std::string_view text, std::string_view what, const TTextSearchOptions& o,
                  size_t from, size_t to, F&& f) {
  to = std::min(to, text.size());
  if (what.empty() || from >= to) return;
  if (o.regex) {
    const TRegex re(what, kRegexDotAll | kRegexMultiline | (o.matchCase ? 0u : kRegexCaseless));
    // The regex sees the text only up to `to`, so no match runs past it, while the text before
    // `from` stays part of the subject.
    const std::string_view scope = text.substr(0, to);
    TRegexMatch m;
    size_t at = from;
    while (at <= scope.size() && re.Search(scope, at, m, true)) {
      if (!o.wholeWords || WholeWordAt(text, m.Start(), m.Length()))
        if (!f(m.Start(), m.Length(), &m)) return;
      // An empty match would be found again at the same place, so stepping one byte on keeps the
      // loop moving.
      at = m.End() > at ? m.End() : at + 1;
    }
    return;
  }
  // Positions found in this lowered copy are used directly as positions in `text`.
  const std::string hay =
      o.matchCase ? std::string(text.substr(0, to)) : AnsiLowerCase(text.substr(0, to));
  const std::string needle = o.matchCase ? std::string(what) : AnsiLowerCase(what);
  size_t at = from;
  while ((at = hay.find(needle, at)) != std::string::npos) {
    if (!o.wholeWords || WholeWordAt(text, at, needle.size())) {
      if (!f(at, needle.size(), static_cast<TRegexMatch*>(nullptr))) return;
      // A kept match moves the search past it, so matches never overlap. A refused one moves it a
      // single byte, so a later overlapping candidate is still tried.
      at += needle.size();
    } else {
      ++at;
    }
  }
}

// "$n" takes one digit and "${nn}" any count of digits; a group number beyond the match's groups
// expands to nothing. Other forms such as a trailing "$", "${}" or "${1a}" are copied literally,
// character by character.
std::string Expand(std::string_view with, const TRegexMatch& m) {
  std::string out;
  for (size_t i = 0; i < with.size(); ++i) {
    if (with[i] == '$' && i + 1 < with.size()) {
      size_t n = std::string_view::npos, next = i;
      if (std::isdigit(static_cast<unsigned char>(with[i + 1]))) {
        n = static_cast<size_t>(with[i + 1] - '0');
        next = i + 1;
      } else if (with[i + 1] == '{') {
        const size_t close = with.find('}', i + 2);
        if (close != std::string_view::npos && close > i + 2) {
          n = 0;
          for (size_t k = i + 2; k < close && n != std::string_view::npos; ++k)
            n = std::isdigit(static_cast<unsigned char>(with[k]))
                    ? n * 10 + static_cast<size_t>(with[k] - '0')
                    : std::string_view::npos;
          next = close;
        }
      }
      if (n != std::string_view::npos) {
        if (n < m.groups.size()) out += m.Group(n);
        i = next;
        continue;
      }
    }
    out += with[i];
  }
  return out;
}

}  // namespace

TTextHit FindText(std::string_view text, std::string_view what, const TTextSearchOptions& options,
                  size_t from, size_t to) {
  TTextHit hit;
  ForEachMatch(text, what, options, from, to, [&](size_t start, size_t length, const TRegexMatch*) {
    hit.start = start;
    hit.length = length;
    // Backward mode yields the last of the non-overlapping matches found left to right, so "aa" in
    // "aaa" gives 0 in either mode.
    return options.backward;  // backward: keep going to the last one
  });
  return hit;
}

std::string ReplaceAllText(std::string_view text, std::string_view what, std::string_view with,
                           const TTextSearchOptions& options, size_t from, size_t to,
                           size_t& count) {
  count = 0;
  // `copied` marks how much of `text` is already emitted. Each match appends the gap before it,
  // then its replacement; plain mode inserts `with` as written.
  std::string out(text.substr(0, std::min(from, text.size())));
  size_t copied = out.size();
  ForEachMatch(text, what, options, from, to,
               [&](size_t start, size_t length, const TRegexMatch* m) {
                 out.append(text.substr(copied, start - copied));
                 out += m ? Expand(with, *m) : std::string(with);
                 copied = start + length;
                 ++count;
                 return true;
               });
  // Everything after the last match is kept, including the text past `to`.
  out.append(text.substr(std::min(copied, text.size())));
  return out;
}

}  // namespace vb
