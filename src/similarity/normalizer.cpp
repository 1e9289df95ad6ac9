#include "similarity/normalizer.h"

namespace vb {
namespace {

// Lower case, no-change blocks "(((...)))" removed (shortest body of at least
// one character), stop symbols to spaces; optionally framed by two spaces.
void MapText(const TLanguageWordLists::Lookup& p, std::string_view text, bool framed,
             std::string& out) {
  out.clear();
  out.reserve(text.size() + 2);
  if (framed) out += ' ';
  auto appendMapped = [&](std::string_view part) {
    const size_t base = out.size();
    out.resize(base + part.size());
    char* dst = out.data() + base;
    for (size_t i = 0; i < part.size(); ++i)
      dst[i] = static_cast<char>(p.mapped[static_cast<unsigned char>(part[i])]);
  };
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find("(((", pos);
    // The body needs at least one character, so the closing search starts
    // one past the opening marker. With no close here, none follows later.
    const size_t close = open == std::string_view::npos ? open : text.find(")))", open + 4);
    if (close == std::string_view::npos) break;
    appendMapped(text.substr(pos, open - pos));
    pos = close + 3;
  }
  appendMapped(text.substr(pos));
  if (framed) out += ' ';
}

// The first stop word in list order that matches at `at` and is followed by a
// separator; its length goes to `length`.
bool StopWordAt(const TLanguageWordLists& lists, std::string_view u, size_t at, size_t& length) {
  const auto& p = lists.Prepared();
  auto separator = [&p](char c) { return p.separator[static_cast<unsigned char>(c)]; };
  const size_t n = u.size();
  int64_t best = -1;
  if (at < n && !separator(u[at])) {
    size_t end = at;
    while (end < n && !separator(u[end])) ++end;
    if (end < n) {
      best = lists.FindPlainStopWord(u.substr(at, end - at));
      if (best >= 0) length = end - at;
    }
  }
  for (uint32_t index : p.separatorWords) {
    if (best >= 0 && index >= best) break;
    const std::string& w = lists.StopWords()[index];
    if (at + w.size() >= n) continue;
    if (!separator(u[at + w.size()])) continue;
    bool equal = true;
    for (size_t i = 0; i < w.size() && equal; ++i)
      equal =
          p.fold[static_cast<unsigned char>(u[at + i])] == p.fold[static_cast<unsigned char>(w[i])];
    if (equal) {
      best = index;
      length = w.size();
    }
  }
  return best >= 0;
}

// The replace-all of "(sep+)(stop words)(sep+)" by "$1$3" on `u`, done by
// hand with the same leftmost, longest-run-first choices as the pattern.
// `keep(from, length)` is called for every stretch of `u` that stays, in order.
template <class Keep>
void RemoveStopWordsBy(const TLanguageWordLists& lists, std::string_view u, Keep&& keep) {
  const auto& p = lists.Prepared();
  auto separator = [&p](char c) { return p.separator[static_cast<unsigned char>(c)]; };
  const bool leadingSeparatorWords = p.separatorLeadingWord;
  const size_t n = u.size();
  size_t copied = 0;
  size_t i = 0;
  while (i < n) {
    if (!separator(u[i])) {
      ++i;
      continue;
    }
    // A run of separators [i, runEnd). The first group takes as much of it as
    // it can and gives back one character at a time; a later start inside the
    // run can only end the group at the same places, so it cannot do better.
    size_t runEnd = i;
    while (runEnd < n && separator(u[runEnd])) ++runEnd;
    size_t wordAt = runEnd, length = 0;
    bool found = false;
    for (; wordAt > i; --wordAt) {
      if (StopWordAt(lists, u, wordAt, length)) {
        found = true;
        break;
      }
      if (!leadingSeparatorWords) break;  // only a word after the run can match
    }
    if (!found) {
      i = runEnd;
      continue;
    }
    keep(copied, wordAt - copied);
    copied = wordAt + length;
    // The third group takes the whole run after the word; the search goes on
    // behind it.
    i = copied;
    while (i < n && separator(u[i])) ++i;
  }
  keep(copied, n - copied);
}

void RemoveStopWords(const TLanguageWordLists& lists, std::string_view u, std::string& out) {
  out.clear();
  out.reserve(u.size());
  RemoveStopWordsBy(lists, u,
                    [&](size_t from, size_t length) { out.append(u.substr(from, length)); });
}

// Every run of white space becomes one space.
void CollapseSpaces(const TLanguageWordLists::Lookup& p, std::string_view text, std::string& out) {
  out.resize(text.size());
  char* dst = out.data();
  bool inSpace = false;
  for (char c : text) {
    // Branch-free: every byte is written, and the write position only moves
    // on when the byte is kept.
    const bool space = p.space[static_cast<unsigned char>(c)];
    *dst = space ? ' ' : c;
    dst += !(space && inSpace);
    inSpace = space;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
}

std::string_view TrimControls(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

}  // namespace

std::string EscapeForPattern(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 4);
  for (char c : text) {
    if (c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += c;
    } else {
      auto b = static_cast<unsigned char>(c);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

void NormalizeTextInto(const TLanguageWordLists& lists, std::string_view text, bool removeStopWords,
                       std::string& out, std::string& scratch) {
  const bool stopWords = removeStopWords && !lists.StopWords().empty();
  MapText(lists.Prepared(), text, stopWords, scratch);
  if (!stopWords) {
    CollapseSpaces(lists.Prepared(), scratch, out);
    return;
  }
  RemoveStopWords(lists, scratch, out);
  scratch.swap(out);
  CollapseSpaces(lists.Prepared(), TrimControls(scratch), out);
}

void NormalizeTextTracked(const TLanguageWordLists& lists, std::string_view text,
                          bool removeStopWords, std::string& out, std::vector<size_t>& origin) {
  const bool stopWords = removeStopWords && !lists.StopWords().empty();
  const auto& p = lists.Prepared();
  // The steps of NormalizeTextInto, each carrying the text position of every
  // character along (npos for the framing spaces). Buffers are kept per
  // thread: texts can be large and this runs once per article.
  thread_local std::string framed, kept;
  thread_local std::vector<size_t> at, keptAt;
  MapText(p, text, stopWords, framed);
  at.clear();
  at.reserve(framed.size());
  if (stopWords) at.push_back(std::string_view::npos);
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find("(((", pos);
    const size_t close = open == std::string_view::npos ? open : text.find(")))", open + 4);
    if (close == std::string_view::npos) break;
    for (size_t i = pos; i < open; ++i) at.push_back(i);
    pos = close + 3;
  }
  for (size_t i = pos; i < text.size(); ++i) at.push_back(i);
  if (stopWords) at.push_back(std::string_view::npos);

  std::string_view mapped = framed;
  const size_t* mappedAt = at.data();
  if (stopWords) {
    kept.clear();
    keptAt.clear();
    RemoveStopWordsBy(lists, framed, [&](size_t from, size_t length) {
      kept.append(std::string_view(framed).substr(from, length));
      keptAt.insert(keptAt.end(), at.begin() + static_cast<std::ptrdiff_t>(from),
                    at.begin() + static_cast<std::ptrdiff_t>(from + length));
    });
    size_t b = 0, e = kept.size();
    while (b < e && static_cast<unsigned char>(kept[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(kept[e - 1]) <= 0x20) --e;
    mapped = std::string_view(kept).substr(b, e - b);
    mappedAt = keptAt.data() + b;
  }
  out.clear();
  origin.clear();
  out.reserve(mapped.size());
  origin.reserve(mapped.size());
  bool inSpace = false;
  for (size_t i = 0; i < mapped.size(); ++i) {
    const bool space = p.space[static_cast<unsigned char>(mapped[i])];
    if (!(space && inSpace)) {
      out += space ? ' ' : mapped[i];
      origin.push_back(mappedAt[i]);
    }
    inSpace = space;
  }
}

std::string NormalizeText(const TLanguageWordLists& lists, std::string_view text,
                          bool removeStopWords) {
  std::string out, scratch;
  NormalizeTextInto(lists, text, removeStopWords, out, scratch);
  return out;
}

}  // namespace vb
