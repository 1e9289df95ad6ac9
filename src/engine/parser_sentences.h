// The template model: one block of a parsed template (`TParserSentence`) with
// its variants and nested blocks. A block owns its variants and its children;
// destroying a block destroys its whole subtree, however deep, without
// recursion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/stored_enum.h"

namespace vb {

enum class TSentenceKind : uint8_t {
  None = 0,       // a "[#...#]" block without a positive count or without items
  Unchanged = 1,  // a "(((...)))" passage
  Synonym = 2,    // a word or phrase of the synonym word list
  Choice = 3,     // "{a|b}" and "[a|b]"
  PickList = 4,   // "[#sep|N|a|b#]"
  Shuffle = 5,    // "[%a|b%]"
};

struct TVariantItem {
  std::string Text;
  // Position in the list when the variant was added, from 0; not renumbered
  // when earlier variants are removed.
  int32_t Index = 0;
};

class TParserSentence;
// An owning list of blocks: the parser's top-level result, or a block's children.
using TSentenceList = std::vector<std::unique_ptr<TParserSentence>>;

// "PSI" + 8 upper-case hexadecimal digits, and "(%" + that + "%)".
std::string FormatSentenceId(uint32_t id_number);
std::string FormatPlaceholder(uint32_t id_number);
inline constexpr size_t kPlaceholderLength = 15;

// Reads the id number of an exact placeholder "(%PSIxxxxxxxx%)" (upper-case
// hex) standing at `pos` of `text`; false when there is none there.
bool ReadPlaceholderAt(std::string_view text, size_t pos, uint32_t& id_number);

// The number a "(%PSI" ... "%)" text names: the text between the two read as
// hexadecimal, 0 when it is not a valid hexadecimal number.
uint32_t ReadPlaceholderNumber(std::string_view digits);

class TParserSentence {
 public:
  // The id number must differ from that of every other block of one parse;
  // the first form takes the next number of a process-wide counter.
  explicit TParserSentence(TSentenceKind kind);
  TParserSentence(TSentenceKind kind, uint32_t id_number);
  ~TParserSentence();
  TParserSentence(const TParserSentence&) = delete;
  TParserSentence& operator=(const TParserSentence&) = delete;

  TSentenceKind Kind;
  const uint32_t IdNumber;
  const std::string Id;           // "PSI00A3F210"
  const std::string Placeholder;  // "(%PSI00A3F210%)"
  std::string SourceText;         // the template text the block replaced
  int32_t Position = 0;           // 1-based position of SourceText when the block was made
  int32_t SourceLength = 0;
  int32_t PickCount = 0;
  std::string Separator;
  std::vector<TVariantItem> Variants;
  TSentenceList Children;             // blocks whose placeholders stand in the variants
  TParserSentence* Parent = nullptr;  // not owned
  int32_t Current = 0;                // index of the variant in use

  int32_t VariantCount() const { return static_cast<int32_t>(Variants.size()); }

  // Appends a variant; an index of -1 stands for the number of variants
  // before the call. The reference is valid until the list changes.
  TVariantItem& AddVariant(std::string text, int32_t index = -1);
  // Cuts `text` at every `delimiter` and appends the pieces numbered 0, 1, ...;
  // returns the number of pieces (at least one).
  int32_t SplitVariants(std::string_view text, std::string_view delimiter);
  // Appends every line as a variant numbered by line; returns the line count.
  int32_t AddVariants(const std::vector<std::string>& lines);
  // The variant's text, or an empty text when `index` is out of range.
  const std::string& VariantText(int32_t index) const;
  void SetSourceText(std::string text);
};

// Removes the CR and LF characters at both ends; other white space stays.
std::string TrimLineBreaks(std::string_view text);

}  // namespace vb
