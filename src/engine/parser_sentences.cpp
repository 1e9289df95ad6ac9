/*
 * Formats and reads the fifteen-byte placeholders, "(%PSI" plus eight hex digits plus "%)", that
 * stand for parsed blocks. It also implements the block type: its id text, its variant list and
 * its destruction without recursion. Ids come either from a process-wide atomic counter or from
 * the caller.
 */
#include "engine/parser_sentences.h"

#include <atomic>

#include "text/strings.h"

namespace vb {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

uint32_t NextProcessId() {
  static std::atomic<uint32_t> counter{0};
  // The atomic increment gives concurrent constructions distinct numbers until the counter wraps.
  uint32_t id = ++counter;
  while (id == 0) id = ++counter;  // 0 is what an unreadable placeholder reads as
  return id;
}

}  // namespace

std::string FormatSentenceId(uint32_t id_number) {
  std::string id = "PSI00000000";
  // Writes the low nibble first, from index 10 back to 3, so 0xA3F210 gives "PSI00A3F210".
  for (int i = 10; i >= 3; --i) {
    id[static_cast<size_t>(i)] = kHexDigits[id_number & 0xFu];
    id_number >>= 4;
  }
  return id;
}

std::string FormatPlaceholder(uint32_t id_number) {
  return "(%" + FormatSentenceId(id_number) + "%)";
}

bool ReadPlaceholderAt(std::string_view text, size_t pos, uint32_t& id_number) {
  // The length check comes first so that reading p[14] stays inside the text; the digits are bytes
  // 5 to 12.
  if (pos + kPlaceholderLength > text.size()) return false;
  const char* p = text.data() + pos;
  if (p[0] != '(' || p[1] != '%' || p[2] != 'P' || p[3] != 'S' || p[4] != 'I' || p[13] != '%' ||
      p[14] != ')')
    return false;
  uint32_t value = 0;
  for (int i = 5; i < 13; ++i) {
    int d = HexDigitValue(p[i], true);
    if (d < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  id_number = value;
  return true;
}

uint32_t ReadPlaceholderNumber(std::string_view digits) {
  if (digits.empty()) return 0;
  uint64_t value = 0;
  for (char c : digits) {
    int d = HexDigitValue(c, true);
    // Lower-case digits are accepted too, so "ff" and "FF" both give 255.
    if (d < 0 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return 0;
    value = (value << 4) | static_cast<uint64_t>(d);
    // More than eight significant digits give 0, as do an empty text and a non-hex one; 0 thus
    // means no number, and it is never handed out as an id.
    if (value > 0xFFFFFFFFull) return 0;
  }
  return static_cast<uint32_t>(value);
}

TParserSentence::TParserSentence(TSentenceKind kind) : TParserSentence(kind, NextProcessId()) {}

TParserSentence::TParserSentence(TSentenceKind kind, uint32_t id_number)
    : Kind(kind),
      IdNumber(id_number),
      Id(FormatSentenceId(id_number)),
      Placeholder("(%" + Id + "%)") {}

TParserSentence::~TParserSentence() {
  // Tear the subtree down from a work list so that a deeply nested template
  // cannot exhaust the stack: every block is destroyed with no children left.
  if (Children.empty()) return;
  TSentenceList pending = std::move(Children);
  while (!pending.empty()) {
    std::unique_ptr<TParserSentence> block = std::move(pending.back());
    pending.pop_back();
    if (!block) continue;
    // A popped block's children move to the work list before the block is destroyed, so its own
    // destructor finds no children and returns at once.
    for (auto& child : block->Children)
      if (child) pending.push_back(std::move(child));
    block->Children.clear();
  }
}

TVariantItem& TParserSentence::AddVariant(std::string text, int32_t index) {
  // With -1 the new variant's index equals its position, e.g. 2 after two variants.
  if (index == -1) index = VariantCount();
  Variants.push_back(TVariantItem{std::move(text), index});
  return Variants.back();
}

int32_t TParserSentence::SplitVariants(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> pieces = SplitByString(text, delimiter);
  int32_t number = 0;
  for (auto& piece : pieces) AddVariant(std::move(piece), number++);
  return number;
}

int32_t TParserSentence::AddVariants(const std::vector<std::string>& lines) {
  int32_t number = 0;
  for (const auto& line : lines) AddVariant(line, number++);
  return number;
}

const std::string& TParserSentence::VariantText(int32_t index) const {
  static const std::string kEmpty;
  // A shared static empty string keeps the returned reference valid for any index.
  if (index < 0 || index >= VariantCount()) return kEmpty;
  return Variants[static_cast<size_t>(index)].Text;
}

void TParserSentence::SetSourceText(std::string text) {
  SourceText = std::move(text);
  // SourceLength follows SourceText's size in bytes.
  SourceLength = static_cast<int32_t>(SourceText.size());
}

std::string TrimLineBreaks(std::string_view text) {
  auto is_break = [](char c) { return c == '\r' || c == '\n'; };
  // Example: "\r\n a \n" gives " a ".
  size_t b = 0, e = text.size();
  while (b < e && is_break(text[b])) ++b;
  while (e > b && is_break(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

}  // namespace vb
