/*
 * Builds the map once, at construction. It first indexes every block of the parse by id number. It
 * then walks the rewritten template text and, recursively, each child block's source in document
 * order, advancing one cursor through the original, so every literal stretch gets its template
 * position as a Segment. Each block's segments then become passages and pieces: fixed text goes
 * into texts_[0], each variant or protected text into its own texts_ entry counted from the
 * block's FirstText, and synonym points and pick list separators become single passages. Any
 * mismatch clears exact_ rather than failing; Walk later turns origin runs into per-stretch
 * passages and positions for PassagesOf and PositionsOf.
 */
#include "insight/template_source_map.h"

#include <algorithm>

namespace vb {
namespace {

// Deeper nesting than this is not traced (the map is then not exact).
constexpr int kMaxDepth = 2000;

bool IsClosingBracket(char c) { return c == ']' || c == '}'; }

// The start of every variant of a spin block inside its source text, found
// by splitting the content the way the parser did and checking that the
// pieces give the block's variants. `separator` gets the separator field's
// start for a pick list.
bool LocateVariants(const TParserSentence& b, std::string_view source, std::vector<size_t>& offsets,
                    size_t& separator) {
  if (source.size() < 2 || (source[0] != '[' && source[0] != '{')) return false;
  // longest counts the '#' and '%' right after the opening bracket; runs are tried from that
  // length down to none, so "[#a|b]" fails as run "#" and then succeeds as plain brackets.
  size_t longest = 0;
  while (1 + longest < source.size() && (source[1 + longest] == '#' || source[1 + longest] == '%'))
    ++longest;
  struct Field {
    size_t start, length;
  };
  std::vector<Field> fields;
  for (size_t run = longest + 1; run-- > 0;) {
    // A run of r characters needs the bracket, the run, the same run before the close and the
    // close itself, hence 2 + 2r.
    if (source.size() < 2 + 2 * run || !IsClosingBracket(source.back())) continue;
    const size_t close = source.size() - 1;
    if (source.compare(close - run, run, source, 1, run) != 0) continue;
    const size_t content = 1 + run;
    const std::string_view body = source.substr(content, close - run - content);
    fields.clear();
    for (size_t from = 0;;) {
      size_t bar = body.find('|', from);
      fields.push_back(
          Field{content + from, (bar == std::string_view::npos ? body.size() : bar) - from});
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    const std::string_view runText = source.substr(1, run);
    size_t first = 0;
    bool trim = false;
    // A "[#...#]" pick list begins with two fields that are not variants; the first is the
    // separator, whose start goes to `separator`.
    if (source[0] == '[' && runText == "#") {
      if (fields.size() < 2) continue;
      first = 2;
      separator = fields[0].start;
    } else if (source[0] == '[' && runText != "%") {
      trim = true;
    }
    // A field count that differs from the variant count means this run length is not the one the
    // parser used.
    if (fields.size() - first != b.Variants.size()) continue;
    offsets.clear();
    bool same = true;
    for (size_t v = 0; v < b.Variants.size() && same; ++v) {
      std::string_view field = source.substr(fields[first + v].start, fields[first + v].length);
      size_t lead = 0;
      if (trim) {
        while (lead < field.size() && (field[lead] == '\r' || field[lead] == '\n')) ++lead;
        size_t end = field.size();
        while (end > lead && (field[end - 1] == '\r' || field[end - 1] == '\n')) --end;
        field = field.substr(lead, end - lead);
      }
      same = field == b.Variants[v].Text;
      offsets.push_back(fields[first + v].start + lead);
    }
    if (same) return true;
  }
  return false;
}

// Where a sentence or a line ends inside a literal stretch: after a line
// feed, and after ".", "!", "?" or ";" with the white space that follows.
size_t NextCut(std::string_view text, size_t from) {
  // "One. Two" from 0 returns 5, giving "One. " and "Two"; punctuation as the last character does
  // not cut.
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') return i + 1;
    if ((c == '.' || c == '!' || c == '?' || c == ';') && i + 1 < text.size() &&
        (text[i + 1] == ' ' || text[i + 1] == '\r' || text[i + 1] == '\n' || text[i + 1] == '\t')) {
      size_t e = i + 1;
      while (e < text.size() && (text[e] == ' ' || text[e] == '\t' || text[e] == '\r')) ++e;
      if (e < text.size() && text[e] == '\n') ++e;
      return e;
    }
  }
  return text.size();
}

}  // namespace

const char* PassageKindName(TPassageKind kind) {
  switch (kind) {
    case TPassageKind::Fixed:
      return "fixed";
    case TPassageKind::Variant:
      return "variant";
    case TPassageKind::Synonym:
      return "synonym";
    case TPassageKind::Protected:
      return "protected";
    case TPassageKind::Separator:
      return "separator";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

TTemplateSourceMap::TTemplateSourceMap(std::string_view original, const TParsedTemplate& parse)
    : original_(original) {
  lineStarts_.push_back(0);
  for (size_t i = 0; i < original.size(); ++i)
    if (original[i] == '\n') lineStarts_.push_back(i + 1);
  // Entry 0 is reserved before any block adds texts, so fixed text always lives at index 0.
  texts_.emplace_back();  // the template text, filled last
  size_t cursor = 0;
  std::vector<Segment> segments;
  // Collects blocks at every depth so Trace can resolve any placeholder; a repeated id keeps its
  // first block, since emplace does not overwrite.
  std::vector<const TSentenceList*> lists = {&parse.Blocks};
  while (!lists.empty()) {
    const TSentenceList* list = lists.back();
    lists.pop_back();
    for (const auto& b : *list) {
      if (!b) continue;
      byNumber_.emplace(b->IdNumber, b.get());
      lists.push_back(&b->Children);
    }
  }
  Trace(parse.TemplateText, nullptr, cursor, segments, 0);
  // Any difference in total length between the traced texts and the original leaves the cursor off
  // the end.
  if (cursor != original.size()) exact_ = false;
  AddText(parse.TemplateText, segments, 0, TPassageKind::Fixed, nullptr, -1);
  uint32_t top = 0;
  for (const auto& [block, info] : blocks_) top = std::max(top, block->IdNumber);
  // The dense id vector is built only for nearly gap-free ids: with 100 blocks the top id may be
  // at most 464; otherwise Find uses the hash map alone.
  if (top <= 4 * blocks_.size() + 64) {
    byId_.resize(size_t{top} + 1);
    for (const auto& [block, info] : blocks_) byId_[block->IdNumber] = ById{block, &info};
  }
}

const TTemplateSourceMap::BlockInfo* TTemplateSourceMap::Find(const TParserSentence* block) const {
  // The stored block pointer must match, so an id number alone never selects an entry; nullptr
  // means the block was never mapped.
  if (block->IdNumber < byId_.size() && byId_[block->IdNumber].Block == block)
    return byId_[block->IdNumber].Info;
  auto found = blocks_.find(block);
  return found == blocks_.end() ? nullptr : &found->second;
}

bool TTemplateSourceMap::Trace(std::string_view text, const TParserSentence* owner, size_t& cursor,
                               std::vector<Segment>& segments, int depth) {
  // Past kMaxDepth the trace stops, and false propagates up through every caller.
  if (depth > kMaxDepth) {
    exact_ = false;
    return false;
  }
  auto literal = [&](size_t from, size_t to) {
    if (to <= from) return;
    const size_t length = to - from;
    // A mismatching stretch only clears exact_; its segment is still recorded and the cursor still
    // advances.
    if (cursor + length > original_.size() ||
        original_.compare(cursor, length, text.substr(from, length)) != 0)
      exact_ = false;
    segments.push_back(Segment{static_cast<uint32_t>(from), static_cast<uint32_t>(length),
                               static_cast<uint32_t>(cursor)});
    cursor += length;
  };
  size_t pos = 0;
  for (size_t open = text.find("(%PSI"); open != std::string_view::npos;
       open = text.find("(%PSI", open + 1)) {
    uint32_t id = 0;
    if (!ReadPlaceholderAt(text, open, id)) continue;
    auto found = byNumber_.find(id);
    // A "(%PSI" that is not a valid placeholder, or that names a block other than a direct child
    // of owner, stays in the literal text.
    if (found == byNumber_.end() || found->second->Parent != owner) continue;
    const TParserSentence* block = found->second;
    literal(pos, open);
    std::vector<Segment> inner;
    // The child's literals go into their own segment list, but the shared cursor keeps original
    // positions in document order.
    if (!Trace(block->SourceText, block, cursor, inner, depth + 1)) return false;
    MapBlock(*block, inner);
    pos = open + kPlaceholderLength;
    // The loop's next search then starts right after the placeholder.
    open = pos - 1;
  }
  literal(pos, text.size());
  return true;
}

void TTemplateSourceMap::MapBlock(const TParserSentence& b, const std::vector<Segment>& segments) {
  BlockInfo& info = blocks_[&b];
  info.FirstText = texts_.size();
  // The span runs from the block's first literal stretch to the end of its last, brackets
  // included.
  const size_t start = segments.empty() ? 0 : segments.front().Original;
  const size_t end = segments.empty() ? 0 : segments.back().Original + segments.back().Length;
  switch (b.Kind) {
    case TSentenceKind::None:
      return;
    case TSentenceKind::Synonym:
      info.WholeBlock = AddPassage(TPassageKind::Synonym, start, end - start, &b, -1);
      return;
    case TSentenceKind::Unchanged:
      if (b.SourceText.rfind("(((", 0) != 0 || b.Variants.empty()) {
        exact_ = false;
        return;
      }
      AddText(b.Variants[0].Text, segments, 3, TPassageKind::Protected, &b, 0);
      return;
    default:
      break;
  }
  std::vector<size_t> offsets;
  size_t separator = 0;
  if (!LocateVariants(b, b.SourceText, offsets, separator)) {
    exact_ = false;
    // Empty texts keep FirstText + variant on this block's own slots, so lookups find no pieces
    // instead of another block's.
    for (size_t v = 0; v < b.Variants.size(); ++v) texts_.emplace_back();
    return;
  }
  for (size_t v = 0; v < b.Variants.size(); ++v)
    AddText(b.Variants[v].Text, segments, offsets[v], TPassageKind::Variant, &b,
            static_cast<int32_t>(v));
  if (b.Kind == TSentenceKind::PickList) {
    for (const Segment& s : segments) {
      if (separator < s.SourceStart || separator >= s.SourceStart + s.Length) continue;
      info.Separator = AddPassage(TPassageKind::Separator, s.Original + (separator - s.SourceStart),
                                  b.Separator.size(), &b, -1);
      break;
    }
  }
}

void TTemplateSourceMap::AddText(std::string_view text, const std::vector<Segment>& segments,
                                 size_t sourceOffset, TPassageKind kind,
                                 const TParserSentence* block, int32_t variant) {
  // Each call other than for fixed text opens a new texts_ entry, in the order MapBlock counts
  // from FirstText.
  std::vector<Piece>& pieces = kind == TPassageKind::Fixed ? texts_[0] : texts_.emplace_back();
  auto literal = [&](size_t from, size_t to) {
    if (to <= from) return;
    const size_t at = sourceOffset + from;
    // `at` is a position in the block's SourceText; the stretch must lie inside the one segment
    // holding it, or it is dropped and exact_ is cleared.
    auto it = std::upper_bound(segments.begin(), segments.end(), at,
                               [](size_t v, const Segment& s) { return v < s.SourceStart; });
    if (it == segments.begin() ||
        at + (to - from) > std::prev(it)->SourceStart + std::prev(it)->Length) {
      exact_ = false;
      return;
    }
    const size_t original = std::prev(it)->Original + (at - std::prev(it)->SourceStart);
    const std::string_view stretch = text.substr(from, to - from);
    // Each sentence or line becomes its own passage and piece: "One. Two" at original 40 gives
    // passages at 40 (length 5) and 45 (length 3).
    for (size_t b = 0; b < stretch.size();) {
      const size_t e = NextCut(stretch, b);
      const int32_t id = AddPassage(kind, original + b, e - b, block, variant);
      pieces.push_back(Piece{static_cast<uint32_t>(from + b), static_cast<uint32_t>(e - b), id,
                             static_cast<uint32_t>(original + b)});
      b = e;
    }
  };
  // Placeholders are cut out the way the assembly reads them.
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find("(%PSI", pos);
    if (open == std::string_view::npos) break;
    uint32_t id = 0;
    size_t close;
    // A valid placeholder is skipped whole; another "(%PSI" is skipped through its "%)", and if
    // there is no "%)", the rest stays literal.
    if (ReadPlaceholderAt(text, open, id)) {
      close = open + kPlaceholderLength - 2;
    } else {
      close = text.find("%)", open + 5);
      if (close == std::string_view::npos) break;
    }
    literal(pos, open);
    pos = close + 2;
  }
  literal(pos, text.size());
}

int32_t TTemplateSourceMap::AddPassage(TPassageKind kind, size_t start, size_t length,
                                       const TParserSentence* block, int32_t variant) {
  TPassage p;
  p.Kind = kind;
  p.Start = static_cast<uint32_t>(start);
  p.Length = static_cast<uint32_t>(length);
  auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), start);
  p.Line = static_cast<int32_t>(line - lineStarts_.begin());
  p.Column = static_cast<int32_t>(start - *std::prev(line)) + 1;
  p.Block = block;
  p.Variant = variant;
  passages_.push_back(p);
  return static_cast<int32_t>(passages_.size() - 1);
}

template <class Fill>
void TTemplateSourceMap::Walk(const TArticleOrigins& origins, size_t articleLength,
                              Fill&& fill) const {
  for (const TOriginRun& run : origins) {
    if (run.Start >= articleLength) continue;
    const size_t end = std::min<size_t>(articleLength, size_t{run.Start} + run.Length);
    const std::vector<Piece>* pieces = &texts_[0];
    if (run.Block) {
      const BlockInfo* found = Find(run.Block);
      if (!found) continue;
      const BlockInfo& info = *found;
      // Comma runs and separators get the separator passage (-1 if none); template positions come
      // only from a real separator whose range fits its passage.
      if (run.Variant == TOriginRun::kSeparator || run.Variant == TOriginRun::kListComma) {
        int64_t original = -1;
        // The ", " of a "*" separator is not in the template.
        if (info.Separator >= 0 && run.Variant == TOriginRun::kSeparator) {
          const TPassage& p = passages_[static_cast<size_t>(info.Separator)];
          if (run.Offset + (end - run.Start) <= p.Length) original = p.Start + run.Offset;
        }
        fill(size_t{run.Start}, end, info.Separator, original);
        continue;
      }
      if (info.WholeBlock >= 0) {
        fill(size_t{run.Start}, end, info.WholeBlock, int64_t{-1});
        continue;
      }
      const size_t text = info.FirstText + static_cast<size_t>(run.Variant);
      if (run.Variant < 0 || text >= texts_.size()) continue;
      pieces = &texts_[text];
    }
    // Stepping back one from the first piece after run.Offset includes the piece containing it.
    auto it = std::upper_bound(pieces->begin(), pieces->end(), run.Offset,
                               [](uint32_t v, const Piece& p) { return v < p.TextStart; });
    if (it != pieces->begin()) --it;
    for (; it != pieces->end(); ++it) {
      const size_t pieceStart = it->TextStart, pieceEnd = pieceStart + it->Length;
      if (pieceEnd <= run.Offset) continue;
      if (pieceStart >= run.Offset + (end - run.Start)) break;
      const size_t from = std::max<size_t>(pieceStart, run.Offset);
      // For run Start 100 and Offset 5, a piece 0..8 at original 40 gives article 100..103 from
      // original 45.
      const size_t b = run.Start + (from - run.Offset);
      const size_t e = std::min(end, run.Start + (pieceEnd - run.Offset));
      fill(b, e, it->Passage, static_cast<int64_t>(it->Original + (from - pieceStart)));
    }
  }
}

void TTemplateSourceMap::PassagesOf(const TArticleOrigins& origins, size_t articleLength,
                                    std::vector<int32_t>& out) const {
  // Uncovered characters keep -1; where runs overlap, the later one wins.
  out.assign(articleLength, -1);
  Walk(origins, articleLength, [&](size_t b, size_t e, int32_t passage, int64_t) {
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(b),
              out.begin() + static_cast<std::ptrdiff_t>(e), passage);
  });
}

void TTemplateSourceMap::PositionsOf(const TArticleOrigins& origins, size_t articleLength,
                                     std::vector<int64_t>& out) const {
  out.assign(articleLength, -1);
  Walk(origins, articleLength, [&](size_t b, size_t e, int32_t, int64_t original) {
    if (original < 0) return;
    for (size_t i = b; i < e; ++i) out[i] = original + static_cast<int64_t>(i - b);
  });
}

}  // namespace vb
