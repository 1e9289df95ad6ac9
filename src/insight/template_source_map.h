// TTemplateSourceMap: ties a parse of a template back to the template as the
// writer typed it. It cuts the template into passages — runs of fixed text,
// the text of each variant of a block (both cut further at sentence ends and
// line breaks), each synonym point and each pick list's separator — and tells,
// for any character an assembled article copied from the parse (see
// TArticleOrigins), which passage it belongs to. Immutable after
// construction; any thread may read it while the parse it was made from lives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/article_origins.h"
#include "engine/template_parser.h"

namespace vb {

enum class TPassageKind : uint8_t {
  Fixed,      // text outside every block
  Variant,    // text of one variant of a choice, shuffle or pick list
  Synonym,    // a synonym point (its output is one of its synonyms)
  Protected,  // the text of a "(((...)))" passage
  Separator,  // the separator of a pick list
};
// "fixed", "variant", "synonym", "protected", "separator".
const char* PassageKindName(TPassageKind kind);

struct TPassage {
  TPassageKind Kind = TPassageKind::Fixed;
  uint32_t Start = 0;                      // 0-based position in the template text
  uint32_t Length = 0;                     // characters of the template text
  int32_t Line = 1;                        // of Start, 1-based; a line ends at LF
  int32_t Column = 1;                      // of Start, 1-based, in characters
  const TParserSentence* Block = nullptr;  // none for fixed text
  int32_t Variant = -1;                    // the variant, for Variant and Protected
};

class TTemplateSourceMap {
 public:
  // `original` is the text the parse was made from (the parse's own text is
  // rewritten). Both must outlive the map.
  TTemplateSourceMap(std::string_view original, const TParsedTemplate& parse);

  // True when the parse was traced back to every character of the template;
  // false means some passages could not be placed (they get none).
  bool Exact() const { return exact_; }
  std::string_view Original() const { return original_; }
  const std::vector<TPassage>& Passages() const { return passages_; }
  std::string_view PassageText(const TPassage& p) const {
    return original_.substr(p.Start, p.Length);
  }

  // The passage of every character of an assembled article, from its
  // origins: out[i] is a passage index, or -1 when the character has none.
  void PassagesOf(const TArticleOrigins& origins, size_t articleLength,
                  std::vector<int32_t>& out) const;
  // The template position every article character was copied from, or -1
  // (a synonym, the built-in separator of a pick list, or untraced text).
  void PositionsOf(const TArticleOrigins& origins, size_t articleLength,
                   std::vector<int64_t>& out) const;

 private:
  // A stretch of literal text in one text of the parse, inside one passage.
  struct Piece {
    uint32_t TextStart;  // in that text
    uint32_t Length;
    int32_t Passage;
    uint32_t Original;  // template position of TextStart
  };
  // Calls fill(begin, end, passage, original) for every stretch of the
  // article inside one passage; original is the template position of
  // `begin`, or -1 when the characters were not copied from the template.
  template <class Fill>
  void Walk(const TArticleOrigins& origins, size_t articleLength, Fill&& fill) const;
  struct BlockInfo {
    size_t FirstText = 0;     // texts_ index of variant 0 (Variant and Protected)
    int32_t WholeBlock = -1;  // synonym point: its passage
    int32_t Separator = -1;   // pick list: its separator's passage
  };
  // Where a block's source stands: the literal stretches of its source text.
  struct Segment {
    uint32_t SourceStart;  // in the block's SourceText (or the template text)
    uint32_t Length;
    uint32_t Original;  // in the original
  };

  // `owner` is the block whose text this is (null for the template text);
  // its placeholders name its children.
  bool Trace(std::string_view text, const TParserSentence* owner, size_t& cursor,
             std::vector<Segment>& segments, int depth);
  void MapBlock(const TParserSentence& b, const std::vector<Segment>& segments);
  // Cuts the literal stretches of `text` (one text of the parse) into pieces
  // and passages of `kind`.
  void AddText(std::string_view text, const std::vector<Segment>& segments, size_t sourceOffset,
               TPassageKind kind, const TParserSentence* block, int32_t variant);
  int32_t AddPassage(TPassageKind kind, size_t start, size_t length, const TParserSentence* block,
                     int32_t variant);

  std::string_view original_;
  bool exact_ = true;
  std::vector<size_t> lineStarts_;
  std::vector<TPassage> passages_;
  std::vector<std::vector<Piece>> texts_;  // [0]: the rewritten template text
  std::unordered_map<const TParserSentence*, BlockInfo> blocks_;
  std::unordered_map<uint32_t, const TParserSentence*> byNumber_;  // every block of the parse
  // Blocks by id number (a parse numbers them from 1, nearly without gaps):
  // the block and its entry of blocks_, for the look-ups of every article.
  struct ById {
    const TParserSentence* Block = nullptr;
    const BlockInfo* Info = nullptr;
  };
  std::vector<ById> byId_;
  const BlockInfo* Find(const TParserSentence* block) const;
};

}  // namespace vb
