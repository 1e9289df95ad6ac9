#include "engine/assembly.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "text/cp1251.h"

namespace vb {
namespace {

// The block of `list` with the id number, or null. Lists made by the parser
// are in id order, so a binary search finds a block at once; other lists
// fall back to a plain walk.
const TParserSentence* FindById(const TSentenceList& list, uint32_t id) {
  auto it = std::lower_bound(list.begin(), list.end(), id,
                             [](const std::unique_ptr<TParserSentence>& b, uint32_t value) {
                               return (b ? b->IdNumber : 0u) < value;
                             });
  if (it != list.end() && (*it)->IdNumber == id) return it->get();
  for (const auto& b : list)
    if (b && b->IdNumber == id) return b.get();
  return nullptr;
}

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
  std::deque<std::string> composed;  // per depth; a deque keeps the strings in place
  std::vector<const TVariantItem*> work;
};

// Expands placeholders into one output string. Nested blocks are handled
// with an explicit stack of frames instead of recursion.
class Expander {
 public:
  Expander(RandomSource& random, std::string& out)
      : random_(random), out_(out), frames_(Scratch().frames), composed_(Scratch().composed),
        work_(Scratch().work) {
    frames_.clear();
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

  // Starts a block's text; false when the block yields nothing.
  bool Begin(const TParserSentence& b) {
    if (b.Kind == skNone || !IsValidCurrent(b)) return false;
    std::string_view text;
    if (b.Kind == skShuffle || b.Kind == skPickList) {
      size_t depth = frames_.size();
      while (composed_.size() <= depth) composed_.emplace_back();
      std::string& s = composed_[depth];
      s.clear();
      if (b.Kind == skShuffle) ComposeShuffle(b, s);
      else ComposePickList(b, s);
      text = s;
    } else {
      text = b.Variants[static_cast<size_t>(b.Current)].Text;
    }
    frames_.push_back(Frame{&b, &b.Children, text, 0, out_.size()});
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
  void Finish(const Frame& f) {
    if (!f.block) return;
    if (f.block->Kind == skShuffle) {
      size_t e = out_.size();
      while (e > f.out_start && static_cast<unsigned char>(out_[e - 1]) <= 32) --e;
      out_.resize(e);
      size_t b = f.out_start;
      while (b < e && static_cast<unsigned char>(out_[b]) <= 32) ++b;
      out_.erase(f.out_start, b - f.out_start);
    } else if (f.block->Kind == skSynonym) {
      const std::string& source = f.block->SourceText;
      bool all_upper = std::all_of(source.begin(), source.end(),
                                   [](char c) { return AnsiUpperChar(c) == c; });
      if (all_upper) {
        for (size_t i = f.out_start; i < out_.size(); ++i) out_[i] = AnsiUpperChar(out_[i]);
      } else if (AnsiUpperChar(source[0]) == source[0] && f.out_start < out_.size()) {
        out_[f.out_start] = AnsiUpperChar(out_[f.out_start]);
      }
    }
  }

  int32_t Run() {
    const size_t base = frames_.size();  // the frame whose placeholders are counted
    int32_t count = 0;
    while (frames_.size() >= base) {
      Frame& f = frames_.back();
      size_t open = f.text.find("(%PSI", f.pos);
      size_t close = open == std::string_view::npos ? open : f.text.find("%)", open + 5);
      if (close == std::string_view::npos) {
        out_.append(f.text.substr(f.pos));
        Frame done = f;
        frames_.pop_back();
        Finish(done);
        if (frames_.size() < base) break;
        continue;
      }
      out_.append(f.text.substr(f.pos, open - f.pos));
      uint32_t id = ReadPlaceholderNumber(f.text.substr(open + 5, close - open - 5));
      f.pos = close + 2;
      if (frames_.size() == base) ++count;
      const TParserSentence* b = FindById(*f.scope, id);
      if (b) Begin(*b);  // may grow frames_: `f` is not used after this
    }
    return count;
  }

  RandomSource& random_;
  std::string& out_;
  std::vector<Frame>& frames_;
  std::deque<std::string>& composed_;
  std::vector<const TVariantItem*>& work_;
};

}  // namespace

bool IsFixedKind(TSentenceKind kind) { return kind == skNone || kind == skUnchanged; }

namespace {

struct AdvanceFrame {
  TParserSentence* block;
  size_t next_child;
  bool any_changed;
};

// Moves one block that has no children, or is the last of its frame.
bool MoveBlock(TParserSentence& b, TGenerationMode mode, bool any_child_changed,
               RandomSource& random) {
  if (mode == gmRandom) {
    b.Current = static_cast<int32_t>(random.Draw(static_cast<uint32_t>(b.Variants.size())));
    return true;
  }
  if (b.Current >= b.VariantCount() - 1) return any_child_changed;
  ++b.Current;
  return true;
}

bool Advance(TParserSentence& block, TGenerationMode mode, RandomSource& random) {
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
        if (mode == gmSequential) {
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

bool AdvanceSentence(TParserSentence& block, TGenerationMode mode, RandomSource& random) {
  return Advance(block, mode, random);
}

bool AdvanceTemplate(const TSentenceList& blocks, TGenerationMode mode, RandomSource& random) {
  bool any = false;
  for (const auto& b : blocks) {
    if (!b) continue;
    if (AdvanceSentence(*b, mode, random)) {
      any = true;
      if (mode == gmSequential) break;
    }
  }
  return any;
}

std::string SentenceText(const TParserSentence& block, RandomSource& random) {
  std::string out;
  Expander(random, out).ExpandBlock(block);
  return out;
}

int32_t ExpandPlaceholders(const TSentenceList& blocks, std::string& text, RandomSource& random) {
  if (text.find("(%PSI") == std::string::npos) return 0;
  std::string out;
  out.reserve(text.size() * 2);
  int32_t count = Expander(random, out).ExpandText(blocks, text);
  text = std::move(out);
  return count;
}

void AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                     std::string& article, RandomSource& random) {
  article.clear();
  Expander(random, article).ExpandText(blocks, template_text);
}

std::string AssembleArticle(const TSentenceList& blocks, std::string_view template_text,
                            RandomSource& random) {
  std::string article;
  article.reserve(template_text.size() * 2);
  AssembleArticle(blocks, template_text, article, random);
  return article;
}

}  // namespace vb
