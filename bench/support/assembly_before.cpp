// The article assembly as it stood before it could record where each run of
// an article came from, kept for the benchmark that shows the recording costs
// nothing while it is off: its expansion of placeholders only.
#include "support/assembly_before.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "text/cp1251.h"

namespace vb::bench::before {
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

// ANSI upper case of every byte, looked up without a call per character.
const std::array<char, 256>& UpperTable() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = AnsiUpperChar(static_cast<char>(c));
    return t;
  }();
  return table;
}

inline char Upper(char c) { return UpperTable()[static_cast<unsigned char>(c)]; }

bool IsValidCurrent(const TParserSentence& b) {
  return b.Current >= 0 && b.Current < b.VariantCount();
}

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
  std::deque<std::string> composed;  // per depth; a deque keeps the strings in place
  std::vector<const TVariantItem*> work;
};

// Expands placeholders into one output string. Nested blocks are handled
// with an explicit stack of frames instead of recursion.
class Expander {
 public:
  Expander(TRandomSource& random, std::string& out)
      : random_(random),
        out_(out),
        frames_(Scratch().frames),
        composed_(Scratch().composed),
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
      std::string& s = composed_[depth];
      s.clear();
      if (b.Kind == TSentenceKind::Shuffle)
        ComposeShuffle(b, s);
      else
        ComposePickList(b, s);
      text = s;
    } else {
      text = b.Variants[static_cast<size_t>(b.Current)].Text;
    }
    const size_t out_start = out_.size();
    if (text.find("(%PSI") == std::string_view::npos) {
      out_.append(text);
      Finish(&b, out_start);
      return false;
    }
    frames_.push_back(Frame{&b, &b.Children, text, 0, out_start});
    return true;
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

  void ComposeShuffle(const TParserSentence& b, std::string& s) {
    Draw(b);
    while (!work_.empty()) s += Pick()->Text;
  }

  void ComposePickList(const TParserSentence& b, std::string& s) {
    Draw(b);
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max(b.PickCount, 0)), work_.size());
    std::string_view normal = b.Separator, last = b.Separator;
    if (!b.Separator.empty() && b.Separator[0] == '*') {
      normal = ", ";
      last = std::string_view(b.Separator).substr(1);
    }
    for (size_t i = 0; i < n; ++i) {
      const TVariantItem* item = Pick();
      if (!s.empty()) s += i == n - 1 ? last : normal;
      s += item->Text;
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
    } else if (block->Kind == TSentenceKind::Synonym) {
      const std::string& source = block->SourceText;
      bool all_upper =
          std::all_of(source.begin(), source.end(), [](char c) { return Upper(c) == c; });
      if (all_upper) {
        for (size_t i = out_start; i < out_.size(); ++i) out_[i] = Upper(out_[i]);
      } else if (Upper(source[0]) == source[0] && out_start < out_.size()) {
        out_[out_start] = Upper(out_[out_start]);
      }
    }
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
        out_.append(f.text.substr(f.pos));
        const TParserSentence* block = f.block;
        const size_t out_start = f.out_start;
        frames_.pop_back();
        Finish(block, out_start);
        if (frames_.size() < base) break;
        continue;
      }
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
  std::vector<Frame>& frames_;
  std::deque<std::string>& composed_;
  std::vector<const TVariantItem*>& work_;
  BlockFinder& finder_;
};

}  // namespace

void AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                     std::string& article, TRandomSource& random) {
  article.clear();
  Expander(random, article).ExpandText(blocks, template_text);
}

}  // namespace vb::bench::before
