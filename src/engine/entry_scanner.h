// The word rule of the template: cuts a text into tokens and reports the
// tokens that are entries — the synonym word list's words and phrases, the
// spin markup and the no-change opening — compared by ANSI upper case,
// longest acceptable entry first. Built once per word list (a trie), it scans
// a text in one pass whatever the size of the list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// NUL, tab, LF, CR, space and the printable ASCII characters that are neither
// a letter, a digit nor the underscore. Everything else is a word character.
bool IsTemplateDelimiter(char c);

struct TEntryMatch {
  size_t Start = 0;  // 0-based
  size_t Length = 0;
  int32_t Item = -1;  // first word-list item with this text, -1 for markup only
};

class TEntryScanner {
 public:
  // `words`: the texts of the word-list items, in list order.
  explicit TEntryScanner(const std::vector<std::string>& words);
  explicit TEntryScanner(const std::vector<std::string_view>& words);

  // The recognised entries of `text` in text order. A "(((" token ends the
  // scan: nothing after it is recognised.
  std::vector<TEntryMatch> Scan(std::string_view text) const;

  // The markup entries that are always present.
  static const std::array<std::string_view, 12>& MarkupEntries();

 private:
  // Children of a node form a list in byte order (the root's are in root_).
  struct Node {
    int32_t first_child = -1;
    int32_t next_sibling = -1;
    int32_t item = -1;
    unsigned char byte = 0;
    bool terminal = false;
    bool opening = false;  // the entry "((("
  };
  int32_t Child(int32_t node, unsigned char byte) const;

  std::array<int32_t, 256> root_{};  // first character -> node, -1 when no entry begins with it
  std::vector<Node> nodes_;
};

}  // namespace vb
