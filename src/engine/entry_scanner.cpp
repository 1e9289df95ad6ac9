#include "engine/entry_scanner.h"

#include "text/cp1251.h"

namespace vb {
namespace {

constexpr std::array<bool, 256> MakeDelimiterTable() {
  std::array<bool, 256> t{};
  t[0] = t[9] = t[10] = t[13] = t[32] = true;
  for (int c = 33; c <= 126; ++c) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    t[static_cast<size_t>(c)] = !alnum && c != '_';
  }
  return t;
}
constexpr std::array<bool, 256> kDelimiters = MakeDelimiterTable();

inline bool IsDelimiter(char c) { return kDelimiters[static_cast<unsigned char>(c)]; }

}  // namespace

bool IsTemplateDelimiter(char c) { return IsDelimiter(c); }

const std::array<std::string_view, 12>& TEntryScanner::MarkupEntries() {
  static const std::array<std::string_view, 12> kMarkup = {"[", "]", "[%", "%]",  "[#",  "#]",
                                                           "{", "}", "|",  "<<<", ">>>", "((("};
  return kMarkup;
}

TEntryScanner::TEntryScanner(const std::vector<std::string>& words)
    : TEntryScanner(std::vector<std::string_view>(words.begin(), words.end())) {}

TEntryScanner::TEntryScanner(const std::vector<std::string_view>& words) {
  root_.fill(-1);
  nodes_.emplace_back();  // the root; its children are reached through root_
  const std::array<unsigned char, 256>& upper = AnsiUpperTable();

  // Walks down `entry`, adding the nodes it lacks; every sibling list stays
  // in byte order. Returns the node of the entry's last character.
  auto insert = [&](std::string_view entry) {
    int32_t node = 0;
    for (char ch : entry) {
      const unsigned char b = upper[static_cast<unsigned char>(ch)];
      if (node == 0) {
        if (root_[b] < 0) {
          root_[b] = static_cast<int32_t>(nodes_.size());
          nodes_.emplace_back();
          nodes_.back().byte = b;
        }
        node = root_[b];
        continue;
      }
      int32_t prev = -1;
      int32_t cur = nodes_[static_cast<size_t>(node)].first_child;
      while (cur >= 0 && nodes_[static_cast<size_t>(cur)].byte < b) {
        prev = cur;
        cur = nodes_[static_cast<size_t>(cur)].next_sibling;
      }
      if (cur < 0 || nodes_[static_cast<size_t>(cur)].byte != b) {
        const int32_t fresh = static_cast<int32_t>(nodes_.size());
        nodes_.emplace_back();
        nodes_.back().byte = b;
        nodes_.back().next_sibling = cur;
        if (prev < 0)
          nodes_[static_cast<size_t>(node)].first_child = fresh;
        else
          nodes_[static_cast<size_t>(prev)].next_sibling = fresh;
        cur = fresh;
      }
      node = cur;
    }
    return static_cast<size_t>(node);
  };

  for (std::string_view markup : MarkupEntries()) {
    Node& n = nodes_[insert(markup)];
    n.terminal = true;
    n.opening = n.opening || markup == "(((";
  }
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].empty()) continue;  // an empty entry would match everywhere
    Node& n = nodes_[insert(words[i])];
    n.terminal = true;
    if (n.item < 0) n.item = static_cast<int32_t>(i);  // the first item of equal texts
  }
}

int32_t TEntryScanner::Child(int32_t node, unsigned char byte) const {
  int32_t c = nodes_[static_cast<size_t>(node)].first_child;
  while (c >= 0 && nodes_[static_cast<size_t>(c)].byte < byte)
    c = nodes_[static_cast<size_t>(c)].next_sibling;
  return c >= 0 && nodes_[static_cast<size_t>(c)].byte == byte ? c : -1;
}

std::vector<TEntryMatch> TEntryScanner::Scan(std::string_view text) const {
  std::vector<TEntryMatch> matches;
  const std::array<unsigned char, 256>& upper = AnsiUpperTable();
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // 1. The longest acceptable entry at this token start.
    size_t best_length = 0;
    int32_t best_node = -1;
    int32_t node = root_[upper[static_cast<unsigned char>(text[i])]];
    size_t j = i;
    while (node >= 0) {
      ++j;  // text[j - 1] is consumed
      const Node& here = nodes_[static_cast<size_t>(node)];
      if (here.terminal && (IsDelimiter(text[j - 1]) || j == n || IsDelimiter(text[j]))) {
        best_length = j - i;
        best_node = node;
      }
      if (j == n) break;
      node = Child(node, upper[static_cast<unsigned char>(text[j])]);
    }
    if (best_length > 0) {
      const Node& entry = nodes_[static_cast<size_t>(best_node)];
      if (entry.opening) break;  // an unclosed "(((" protects the rest of the text
      matches.push_back(TEntryMatch{i, best_length, entry.item});
      i += best_length;
      continue;
    }
    // 2. A delimiter that begins no entry is a token of its own.
    if (IsDelimiter(text[i]) && root_[upper[static_cast<unsigned char>(text[i])]] < 0) {
      ++i;
      continue;
    }
    // 3. Otherwise the token runs to the next delimiter after its first character.
    ++i;
    while (i < n && !IsDelimiter(text[i])) ++i;
  }
  return matches;
}

}  // namespace vb
