#include "engine/assembly.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "text/cp1251.h"

namespace vb {
namespace {

// Finds blocks by id number in the lists of one expansion. Short lists are
// walked; a long one (the top level, a block with many children) gets a
// table on first use: indexed directly by id when its ids lie close together
// (a parse numbers its blocks 1, 2, 3, ...), otherwise a sorted copy of the
// ids searched by halves.
class BlockFinder {
 public:
  void Reset() { used_ = 0; }

  const TParserSentence* Find(const TSentenceList& list, uint32_t id) {
    if (list.size() <= kShortList) {
      for (const auto& b : list)
        if (b && b->IdNumber == id) return b.get();
      return nullptr;
    }
    const Table& t = TableOf(list);
    if (t.dense) {
      uint32_t offset = id - t.min_id;  // wraps for ids below the range
      if (offset >= t.slots.size() || t.slots[offset] < 0) return nullptr;
      return list[static_cast<size_t>(t.slots[offset])].get();
    }
    auto it = std::lower_bound(t.sorted.begin(), t.sorted.end(), std::make_pair(id, int32_t{-1}));
    if (it == t.sorted.end() || it->first != id) return nullptr;
    return list[static_cast<size_t>(it->second)].get();
  }

 private:
  static constexpr size_t kShortList = 8;
  struct Table {
    const TSentenceList* list = nullptr;
    bool dense = false;
    uint32_t min_id = 0;
    std::vector<int32_t> slots;                        // dense: id - min_id -> list index
    std::vector<std::pair<uint32_t, int32_t>> sorted;  // otherwise: (id, list index)
  };

  const Table& TableOf(const TSentenceList& list) {
    for (size_t i = 0; i < used_; ++i)
      if (tables_[i].list == &list) return tables_[i];
    if (used_ == tables_.size()) tables_.emplace_back();
    Table& t = tables_[used_++];
    t.list = &list;
    t.sorted.clear();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]) t.sorted.emplace_back(list[i]->IdNumber, static_cast<int32_t>(i));
    auto by_id = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(t.sorted.begin(), t.sorted.end(), by_id)) {
      // The first block of equal ids wins, as a walk of the list would find it.
      std::stable_sort(t.sorted.begin(), t.sorted.end(), by_id);
      t.sorted.erase(std::unique(t.sorted.begin(), t.sorted.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     t.sorted.end());
    }
    t.dense = false;
    if (!t.sorted.empty()) {
      uint64_t range = uint64_t{t.sorted.back().first} - t.sorted.front().first + 1;
      if (range <= 4 * uint64_t{t.sorted.size()} + 64) {
        t.dense = true;
        t.min_id = t.sorted.front().first;
        t.slots.assign(static_cast<size_t>(range), -1);
        for (const auto& [id, index] : t.sorted)
          if (t.slots[id - t.min_id] < 0) t.slots[id - t.min_id] = index;
      }
    }
    return t;
  }

  std::vector<Table> tables_;  // the first used_ belong to the current expansion
  size_t used_ = 0;
};

bool IsValidCurrent(const TParserSentence& b) {
  return b.Current >= 0 && b.Current < b.VariantCount();
}

// A piece of a composed shuffle or pick-list text: which variant (or the
// separator) it was copied from. Kept only while origins are recorded.
struct ComposedPiece {
  size_t start;  // in the composed text
  size_t length;
  int32_t variant;
  size_t offset;  // in the variant or separator
};
using ComposedPieces = std::vector<ComposedPiece>;

struct ExpandFrame {
  const TParserSentence* block;  // null for the text given to ExpandText
  const TSentenceList* scope;    // where this text's placeholders are resolved
  std::string_view text;
  size_t pos;
  size_t out_start;
};

// Working storage of the expander, kept per thread so that an article is
// assembled without allocating anything but its own text.
struct ExpandScratch {
  std::vector<ExpandFrame> frames;
  BlockFinder finder;
  std::deque<std::string> composed;   // per depth; a deque keeps the strings in place
  std::deque<ComposedPieces> pieces;  // per depth, alongside `composed`
  std::vector<const TVariantItem*> work;
};

// Expands placeholders into one output string. Nested blocks are handled
// with an explicit stack of frames instead of recursion.
class Expander {
 public:
  Expander(TRandomSource& random, std::string& out, TArticleOrigins* origins = nullptr)
      : random_(random),
        out_(out),
        origins_(origins),
        frames_(Scratch().frames),
        composed_(Scratch().composed),
        pieces_(Scratch().pieces),
        work_(Scratch().work),
        finder_(Scratch().finder) {
    frames_.clear();
    finder_.Reset();
  }

  // Appends `text` with the placeholders of `scope` expanded; returns the
  // number of placeholders found at this level.
  int32_t ExpandText(const TSentenceList& scope, std::string_view text) {
    frames_.push_back(Frame{nullptr, &scope, text, 0, out_.size()});
    return Run();
  }

  // Appends the text of one block.
  void ExpandBlock(const TParserSentence& block) {
    if (Begin(block)) Run();
  }

 private:
  using Frame = ExpandFrame;
  static ExpandScratch& Scratch() {
    thread_local ExpandScratch scratch;
    return scratch;
  }

  // Starts a block's text: appends it at once when nothing in it needs
  // expanding, otherwise pushes a frame for it. False when no frame was pushed.
  bool Begin(const TParserSentence& b) {
    if (b.Kind == TSentenceKind::None || !IsValidCurrent(b)) return false;
    std::string_view text;
    if (b.Kind == TSentenceKind::Shuffle || b.Kind == TSentenceKind::PickList) {
      size_t depth = frames_.size();
      while (composed_.size() <= depth) composed_.emplace_back();
      while (pieces_.size() <= depth) pieces_.emplace_back();
      std::string& s = composed_[depth];
      s.clear();
      ComposedPieces* p = origins_ ? &pieces_[depth] : nullptr;
      if (p) p->clear();
      if (b.Kind == TSentenceKind::Shuffle)
        ComposeShuffle(b, s, p);
      else
        ComposePickList(b, s, p);
      text = s;
    } else {
      text = b.Variants[static_cast<size_t>(b.Current)].Text;
    }
    const size_t out_start = out_.size();
    if (text.find("(%PSI") == std::string_view::npos) {
      if (origins_) [[unlikely]]
        Record(Frame{&b, &b.Children, text, 0, out_start}, frames_.size(), 0, text.size());
      out_.append(text);
      Finish(&b, out_start);
      return false;
    }
    frames_.push_back(Frame{&b, &b.Children, text, 0, out_start});
    return true;
  }

  // Notes where the `length` characters of the frame's text from `pos` that
  // are about to be appended came from; `depth` is the frame's place on the
  // stack, where a composed text keeps its pieces. Kept out of line: a run
  // that does not record pays only the test of origins_.
  [[gnu::noinline]] void Record(const Frame& f, size_t depth, size_t pos, size_t length) {
    if (length == 0) return;
    const size_t base = out_.size();
    const bool composed = f.block && (f.block->Kind == TSentenceKind::Shuffle ||
                                      f.block->Kind == TSentenceKind::PickList);
    if (!composed) {
      origins_->push_back(TOriginRun{static_cast<uint32_t>(base), static_cast<uint32_t>(length),
                                     f.block, f.block ? f.block->Current : 0,
                                     static_cast<uint32_t>(pos)});
      return;
    }
    const size_t end = pos + length;
    for (const ComposedPiece& piece : pieces_[depth]) {
      const size_t b = std::max(pos, piece.start);
      const size_t e = std::min(end, piece.start + piece.length);
      if (b >= e) continue;
      origins_->push_back(TOriginRun{static_cast<uint32_t>(base + (b - pos)),
                                     static_cast<uint32_t>(e - b), f.block, piece.variant,
                                     static_cast<uint32_t>(piece.offset + (b - piece.start))});
    }
  }

  void Draw(const TParserSentence& b) {
    work_.clear();
    for (const auto& v : b.Variants) work_.push_back(&v);
  }
  const TVariantItem* Pick() {
    size_t at = 0;
    if (work_.size() > 1) at = random_.Draw(static_cast<uint32_t>(work_.size()));
    const TVariantItem* item = work_[at];
    work_.erase(work_.begin() + static_cast<long>(at));
    return item;
  }

  // Appends one variant (or, with a null item, separator text: `variant`
  // says which, `offset` where it starts) to a composed text.
  static void AddPiece(const TParserSentence& b, const TVariantItem* item, std::string_view text,
                       int32_t variant, size_t offset, std::string& s, ComposedPieces* pieces) {
    if (pieces && !text.empty()) {
      if (item) variant = static_cast<int32_t>(item - b.Variants.data());
      pieces->push_back(ComposedPiece{s.size(), text.size(), variant, offset});
    }
    s += text;
  }

  void ComposeShuffle(const TParserSentence& b, std::string& s, ComposedPieces* pieces) {
    Draw(b);
    while (!work_.empty()) {
      const TVariantItem* item = Pick();
      AddPiece(b, item, item->Text, 0, 0, s, pieces);
    }
  }

  void ComposePickList(const TParserSentence& b, std::string& s, ComposedPieces* pieces) {
    Draw(b);
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max(b.PickCount, 0)), work_.size());
    std::string_view normal = b.Separator, last = b.Separator;
    int32_t normal_origin = TOriginRun::kSeparator;
    size_t last_offset = 0;
    if (!b.Separator.empty() && b.Separator[0] == '*') {
      normal = ", ";
      normal_origin = TOriginRun::kListComma;
      last = std::string_view(b.Separator).substr(1);
      last_offset = 1;
    }
    for (size_t i = 0; i < n; ++i) {
      const TVariantItem* item = Pick();
      if (!s.empty()) {
        if (i == n - 1)
          AddPiece(b, nullptr, last, TOriginRun::kSeparator, last_offset, s, pieces);
        else
          AddPiece(b, nullptr, normal, normal_origin, 0, s, pieces);
      }
      AddPiece(b, item, item->Text, 0, 0, s, pieces);
    }
  }

  // Shuffle results are trimmed; synonyms take the letter case of the word
  // as written.
  void Finish(const TParserSentence* block, size_t out_start) {
    if (!block) return;
    if (block->Kind == TSentenceKind::Shuffle) {
      size_t e = out_.size();
      while (e > out_start && static_cast<unsigned char>(out_[e - 1]) <= 32) --e;
      out_.resize(e);
      size_t b = out_start;
      while (b < e && static_cast<unsigned char>(out_[b]) <= 32) ++b;
      out_.erase(out_start, b - out_start);
      if (origins_) TrimOrigins(out_start, b - out_start, e);
    } else if (block->Kind == TSentenceKind::Synonym) {
      const std::string& source = block->SourceText;
      const std::array<unsigned char, 256>& upper_table = AnsiUpperTable();
      auto Upper = [&upper_table](char c) {
        return static_cast<char>(upper_table[static_cast<unsigned char>(c)]);
      };
      bool all_upper =
          std::all_of(source.begin(), source.end(), [&Upper](char c) { return Upper(c) == c; });
      if (all_upper) {
        for (size_t i = out_start; i < out_.size(); ++i) out_[i] = Upper(out_[i]);
      } else if (Upper(source[0]) == source[0] && out_start < out_.size()) {
        out_[out_start] = Upper(out_[out_start]);
      }
    }
  }

  // The runs of a shuffle's text [start, ...) after its end was cut at
  // `end` and `head` characters were removed at its start.
  void TrimOrigins(size_t start, size_t head, size_t end) {
    size_t first = origins_->size();
    while (first > 0 && (*origins_)[first - 1].Start >= start) --first;
    size_t kept = first;
    for (size_t i = first; i < origins_->size(); ++i) {
      TOriginRun r = (*origins_)[i];
      size_t b = std::max<size_t>(r.Start, start + head);
      size_t e = std::min<size_t>(r.Start + r.Length, end);
      if (b >= e) continue;
      r.Offset += static_cast<uint32_t>(b - r.Start);
      r.Start = static_cast<uint32_t>(b - head);
      r.Length = static_cast<uint32_t>(e - b);
      (*origins_)[kept++] = r;
    }
    origins_->resize(kept);
  }

  int32_t Run() {
    const size_t base = frames_.size();  // the frame whose placeholders are counted
    int32_t count = 0;
    while (frames_.size() >= base) {
      Frame& f = frames_.back();
      size_t open = f.text.find("(%PSI", f.pos);
      uint32_t id = 0;
      size_t close;
      if (open == std::string_view::npos) {
        close = open;
      } else if (ReadPlaceholderAt(f.text, open, id)) {
        close = open + kPlaceholderLength - 2;  // eight hex digits hold no "%)"
      } else {
        close = f.text.find("%)", open + 5);
        if (close != std::string_view::npos)
          id = ReadPlaceholderNumber(f.text.substr(open + 5, close - open - 5));
      }
      if (close == std::string_view::npos) {
        if (origins_) [[unlikely]]
          Record(f, frames_.size() - 1, f.pos, f.text.size() - f.pos);
        out_.append(f.text.substr(f.pos));
        const TParserSentence* block = f.block;
        const size_t out_start = f.out_start;
        frames_.pop_back();
        Finish(block, out_start);
        if (frames_.size() < base) break;
        continue;
      }
      if (origins_) [[unlikely]]
        Record(f, frames_.size() - 1, f.pos, open - f.pos);
      out_.append(f.text.substr(f.pos, open - f.pos));
      f.pos = close + 2;
      if (frames_.size() == base) ++count;
      const TParserSentence* b = finder_.Find(*f.scope, id);
      if (b) Begin(*b);  // may grow frames_: `f` is not used after this
    }
    return count;
  }

  TRandomSource& random_;
  std::string& out_;
  TArticleOrigins* origins_;  // null: not recorded
  std::vector<Frame>& frames_;
  std::deque<std::string>& composed_;
  std::deque<ComposedPieces>& pieces_;
  std::vector<const TVariantItem*>& work_;
  BlockFinder& finder_;
};

}  // namespace

bool IsFixedKind(TSentenceKind kind) {
  return kind == TSentenceKind::None || kind == TSentenceKind::Unchanged;
}

namespace {

struct AdvanceFrame {
  TParserSentence* block;
  size_t next_child;
  bool any_changed;
};

// Moves one block that has no children, or is the last of its frame.
bool MoveBlock(TParserSentence& b, TGenerationMode mode, bool any_child_changed,
               TRandomSource& random) {
  if (mode == TGenerationMode::Random) {
    b.Current = static_cast<int32_t>(random.Draw(static_cast<uint32_t>(b.Variants.size())));
    // The assembly that follows reads this variant: fetch it now, while the
    // other blocks are drawn, rather than wait for it there.
    __builtin_prefetch(b.Variants.data() + b.Current);
    return true;
  }
  if (b.Current >= b.VariantCount() - 1) return any_child_changed;
  ++b.Current;
  return true;
}

bool Advance(TParserSentence& block, TGenerationMode mode, TRandomSource& random) {
  if (IsFixedKind(block.Kind)) return false;
  if (block.Children.empty()) return MoveBlock(block, mode, false, random);

  // Post-order walk with an explicit stack, kept per thread.
  thread_local std::vector<AdvanceFrame> stack;
  stack.clear();
  stack.push_back(AdvanceFrame{&block, 0, false});
  bool returned = false;  // result of the frame just finished
  bool has_returned = false;
  for (;;) {
    AdvanceFrame& f = stack.back();
    if (has_returned) {
      has_returned = false;
      if (returned) {
        if (mode == TGenerationMode::Sequential) {
          // The first child that moved ends the step for every enclosing block.
          stack.pop_back();
          if (stack.empty()) return true;
          has_returned = true;
          continue;
        }
        f.any_changed = true;
      }
    }
    if (f.next_child < f.block->Children.size()) {
      TParserSentence* child = f.block->Children[f.next_child++].get();
      if (!child || IsFixedKind(child->Kind)) continue;
      if (child->Children.empty()) {
        returned = MoveBlock(*child, mode, false, random);
        has_returned = true;
      } else {
        stack.push_back(AdvanceFrame{child, 0, false});
      }
      continue;
    }
    bool changed = MoveBlock(*f.block, mode, f.any_changed, random);
    stack.pop_back();
    if (stack.empty()) return changed;
    returned = changed;
    has_returned = true;
  }
}

}  // namespace

bool AdvanceSentence(TParserSentence& block, TGenerationMode mode, TRandomSource& random) {
  return Advance(block, mode, random);
}

bool AdvanceTemplate(const TSentenceList& blocks, TGenerationMode mode, TRandomSource& random) {
  bool any = false;
  for (const auto& b : blocks) {
    if (!b) continue;
    if (AdvanceSentence(*b, mode, random)) {
      any = true;
      if (mode == TGenerationMode::Sequential) break;
    }
  }
  return any;
}

std::string SentenceText(const TParserSentence& block, TRandomSource& random) {
  std::string out;
  Expander(random, out).ExpandBlock(block);
  return out;
}

int32_t ExpandPlaceholders(const TSentenceList& blocks, std::string& text, TRandomSource& random) {
  if (text.find("(%PSI") == std::string::npos) return 0;
  std::string out;
  out.reserve(text.size() * 2);
  int32_t count = Expander(random, out).ExpandText(blocks, text);
  text = std::move(out);
  return count;
}

void AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                     std::string& article, TRandomSource& random) {
  article.clear();
  Expander(random, article).ExpandText(blocks, template_text);
}

void AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                     std::string& article, TArticleOrigins& origins, TRandomSource& random) {
  article.clear();
  origins.clear();
  Expander(random, article, &origins).ExpandText(blocks, template_text);
}

std::string AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                            TRandomSource& random) {
  std::string article;
  article.reserve(template_text.size() * 2);
  AssembleArticle(blocks, template_text, article, random);
  return article;
}

}  // namespace vb
