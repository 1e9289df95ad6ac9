// Stages 4 and 5 of the parser: spin blocks and square-bracket tags.
//
// The rule: again and again take the leftmost innermost block — an opening
// "[" or "{", a run of "#"/"%", content without "[" or "{", the same run and a
// closing "]" or "}" — make it a block (or protect it as a tag) and replace it
// by its placeholder. Done literally, every step searches the text from its
// start. Here one left-to-right pass keeps the openings still unresolved on a
// stack. An opening's candidates lie between it and the next opening, and the
// longest run is tried first, so the top of the stack is decided as soon as a
// closing carries its whole run (a plain "{" or "[" by its first closing), and
// otherwise when the next opening (or the end) is reached. After it is
// resolved the opening below it sees its stretch grow, and only the new part
// needs searching. The blocks, their order and the text come out as from the
// literal rule.
//
// Tags: the literal rule hides a tag's brackets behind marker strings and puts
// the brackets back at the end, which also rewrites any user text that happens
// to look like a marker. Here a tag's brackets stay in the text as they are and
// are simply no longer brackets: its opening leaves the stack and its closing
// is flagged so that it closes nothing.
#include <algorithm>
#include <array>

#include "engine/parser_stages.h"
#include "engine/template_parser.h"
#include "text/cp1251.h"

namespace vb::parser_stages {
namespace {

bool IsClosing(char c) { return c == ']' || c == '}'; }
bool IsRunChar(char c) { return c == '#' || c == '%'; }

struct Opening {
  size_t pos;           // position of the bracket in the output
  size_t checked_full;  // closings before this have been ruled out for the whole run
  size_t checked_part;  // ... and for every shorter part of it
  int run = -1;         // length of the "#"/"%" run after the bracket, once known
};

struct SpinMatch {
  size_t run;      // length of the run taken (group 2)
  size_t closing;  // position of the closing bracket
};

// Finds, in the stretch [o.pos, end) of `out`, the block that starts at the
// opening: the longest run first, and for it the first closing. With
// `final_only` only the whole run is tried, since the stretch may still grow
// and a shorter run is settled only when it cannot. `guard` marks closings of
// protected tags.
bool FindBlock(const std::string& out, const std::string& guard, Opening& o, size_t end,
               bool final_only, SpinMatch& match) {
  if (o.run < 0) {
    size_t r = 0;
    while (o.pos + 1 + r < end && IsRunChar(out[o.pos + 1 + r])) ++r;
    o.run = static_cast<int>(r);
  }
  const size_t run_start = o.pos + 1;
  // A closing at c with the run's first k characters right before it, and
  // the content (from run_start + k) not overlapping them.
  auto find_closing = [&](size_t k, size_t from) {
    for (size_t c = std::max(run_start + 2 * k, from); c < end; ++c) {
      if (!IsClosing(out[c]) || guard[c] != 0) continue;
      if (k == 0 || out.compare(c - k, k, out, run_start, k) == 0) {
        match = SpinMatch{k, c};
        return true;
      }
    }
    return false;
  };
  const size_t run = static_cast<size_t>(o.run);
  if (find_closing(run, o.checked_full)) return true;
  o.checked_full = end;
  if (final_only) return false;
  for (size_t k = run; k-- > 0;)
    if (find_closing(k, o.checked_part)) return true;
  o.checked_part = end;
  return false;
}

// Where the next "[/" + word + "]" stands in the unprocessed input, searched
// case-insensitively; remembered per tag name, since the input never changes.
class ClosingTagFinder {
 public:
  explicit ClosingTagFinder(std::string_view input) : input_(input) { cache_.fill({}); }

  bool Follows(size_t tag, std::string_view word, size_t from) {
    Cached& c = cache_[tag];
    if (!c.valid || c.from > from || (c.found != std::string_view::npos && c.found < from)) {
      c = Cached{true, from, Search(word, from)};
    }
    return c.found != std::string_view::npos;
  }

 private:
  struct Cached {
    bool valid = false;
    size_t from = 0;
    size_t found = std::string_view::npos;
  };
  size_t Search(std::string_view word, size_t from) const {
    for (size_t p = input_.find("[/", from); p != std::string_view::npos;
         p = input_.find("[/", p + 1)) {
      if (p + 2 + word.size() >= input_.size()) return std::string_view::npos;
      bool same = true;
      for (size_t i = 0; i < word.size() && same; ++i)
        same = AnsiLowerChar(input_[p + 2 + i]) == word[i];
      if (same && input_[p + 2 + word.size()] == ']') return p;
    }
    return std::string_view::npos;
  }
  std::string_view input_;
  std::array<Cached, 29> cache_;
};

// The tag test's word: the content up to its first space, trimmed. Its lower
// case is compared with the tag names; returns the name's index, or the table
// size when it is none of them.
size_t TagIndex(std::string_view word) {
  for (size_t i = 0; i < BbcodeTagNames.size(); ++i) {
    std::string_view name = BbcodeTagNames[i];
    if (name.size() != word.size()) continue;
    size_t k = 0;
    while (k < name.size() && AnsiLowerChar(word[k]) == name[k]) ++k;
    if (k == name.size()) return i;
  }
  return BbcodeTagNames.size();
}

std::string_view TagWord(std::string_view content) {
  std::string_view word = content.substr(0, content.find(' '));
  size_t b = 0, e = word.size();
  while (b < e && static_cast<unsigned char>(word[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(word[e - 1]) <= 32) --e;
  return word.substr(b, e - b);
}

// One run of the extraction: the text as rewritten so far, the openings
// still unresolved, and the blocks made.
class TSpinExtraction {
 public:
  TSpinExtraction(std::string input, TSentenceList& result, TIdAllocator& ids)
      : input_(std::move(input)), result_(result), ids_(ids), closingTags_(input_) {
    out_.reserve(input_.size());
    guard_.reserve(input_.size());
    for (const auto& b : result_) topIds_.push_back(b ? b->IdNumber : 0);
  }

  // Reads the input once, left to right; returns the rewritten text.
  std::string Run() {
    size_t i = 0;
    for (;;) {
      size_t next = input_.find_first_of(stack_.empty() ? "[{" : "[{]}", i);
      if (next != std::string::npos && IsClosing(input_[next])) {
        // A closing may settle the top at once; the text after it then never
        // has to move when the block is replaced.
        Append(i, next + 1);
        i = next + 1;
        Resolve(i, true);
        continue;
      }
      size_t stop = next == std::string::npos ? input_.size() : next;
      Append(i, stop);
      Resolve(stop, false);
      if (next == std::string::npos) break;
      stack_.push_back(Opening{out_.size(), out_.size() + 1, out_.size() + 1});
      Append(next, next + 1);
      i = next + 1;
    }
    DropAdoptedBlocks();
    return std::move(out_);
  }

 private:
  void Append(size_t from, size_t to) {
    out_.append(input_, from, to - from);
    guard_.append(to - from, '\0');
  }

  // Resolves the openings on top of the stack whose stretch now holds a
  // block or a tag; `cursor` is where the unprocessed input starts.
  void Resolve(size_t cursor, bool final_only) {
    while (!stack_.empty()) {
      SpinMatch m;
      if (!FindBlock(out_, guard_, stack_.back(), out_.size(), final_only, m)) return;
      const size_t start = stack_.back().pos;
      stack_.pop_back();
      const size_t content_start = start + 1 + m.run;
      const std::string_view content(out_.data() + content_start,
                                     m.closing - m.run - content_start);
      if (out_[start] == '[' && IsTag(content, cursor)) {
        // Its closing becomes a plain "]" that closes nothing.
        out_[m.closing] = ']';
        guard_[m.closing] = 1;
        continue;
      }
      MakeBlock(start, m, content);
    }
  }

  // "[/...]", or "[name ...]" of a known tag whose "[/name]" follows in the
  // unprocessed input.
  bool IsTag(std::string_view content, size_t cursor) {
    std::string_view word = TagWord(content);
    if (!word.empty() && word[0] == '/') return true;
    const size_t index = TagIndex(word);
    return index < BbcodeTagNames.size() &&
           closingTags_.Follows(index, BbcodeTagNames[index], cursor);
  }

  // Makes the block from `start` to the match's closing, with a variant for
  // each "|"-separated part of its content, and puts its placeholder in its
  // place.
  void MakeBlock(size_t start, const SpinMatch& m, std::string_view content) {
    const size_t end = m.closing + 1;
    auto block = std::make_unique<TParserSentence>(TSentenceKind::None, ids_.Next());
    for (size_t from = 0;;) {
      size_t bar = content.find('|', from);
      block->AddVariant(std::string(content.substr(from, bar - from)));
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    block->SetSourceText(out_.substr(start, end - start));
    block->Position = static_cast<int32_t>(start + 1);
    SetSpinKind(*block, out_[start], std::string_view(out_).substr(start + 1, m.run));
    AdoptChildren(*block);
    out_.replace(start, end - start, block->Placeholder);
    guard_.replace(start, end - start, kPlaceholderLength, '\0');
    topIds_.push_back(block->IdNumber);
    result_.push_back(std::move(block));
  }

  // Top-level blocks whose placeholders the block's text holds become its
  // children, in the order they were made.
  void AdoptChildren(TParserSentence& block) {
    slots_.clear();
    const std::string& source = block.SourceText;
    for (size_t p = source.find("(%PSI"); p != std::string::npos; p = source.find("(%PSI", p + 1)) {
      uint32_t id = 0;
      if (!ReadPlaceholderAt(source, p, id)) continue;
      auto it = std::lower_bound(topIds_.begin(), topIds_.end(), id);
      if (it == topIds_.end() || *it != id) continue;
      size_t slot = static_cast<size_t>(it - topIds_.begin());
      if (result_[slot]) slots_.push_back(slot);
    }
    std::sort(slots_.begin(), slots_.end());
    slots_.erase(std::unique(slots_.begin(), slots_.end()), slots_.end());
    for (size_t slot : slots_) {
      result_[slot]->Parent = &block;
      block.Children.push_back(std::move(result_[slot]));
    }
  }

  // Blocks that became children leave the top-level list.
  void DropAdoptedBlocks() {
    size_t kept = 0;
    for (auto& b : result_)
      if (b) result_[kept++] = std::move(b);
    result_.resize(kept);
  }

  const std::string input_;
  TSentenceList& result_;
  TIdAllocator& ids_;
  ClosingTagFinder closingTags_;
  std::string out_;    // the text as rewritten so far
  std::string guard_;  // 1 at the closing bracket of a protected tag
  std::vector<Opening> stack_;
  // Blocks still at the top level, by id (ids grow with creation, so the
  // list stays sorted); a slot is emptied when its block becomes a child.
  std::vector<uint32_t> topIds_;
  std::vector<size_t> slots_;
};

}  // namespace

void ExtractSpinBlocks(std::string& text, TSentenceList& result, TIdAllocator& ids) {
  TSpinExtraction extraction(std::move(text), result, ids);
  text = extraction.Run();
}

}  // namespace vb::parser_stages
