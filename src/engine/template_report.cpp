/*
 * Analyses a parse: a pre-order walk marks which blocks move, then a reverse walk tallies kinds
 * and computes each movable block's combinations from its children's counts, in saturating
 * arithmetic capped just above 10^18. Empty pick lists are located by rebuilding each block's
 * length in the original text and shifting placeholder offsets from the outside in. Bracket
 * warnings come from a separate stack scan of the raw text, and lines and columns from one forward
 * pass over sorted offsets.
 */
#include "engine/template_report.h"

#include <algorithm>
#include <unordered_map>

#include "engine/assembly.h"

namespace vb {
namespace {

// Saturating arithmetic: kCap stands for "more than the limit".
constexpr uint64_t kCap = TArticleCount::kLimit + 1;

// If b alone reaches kCap the bound becomes 0 and any a saturates; otherwise the test is a + b >=
// kCap without forming the sum, e.g. a = kCap - 1, b = 1 gives kCap.
uint64_t SatAdd(uint64_t a, uint64_t b) { return a >= kCap - std::min(b, kCap) ? kCap : a + b; }

uint64_t SatMul(uint64_t a, uint64_t b) {
  if (a == 0 || b == 0) return 0;
  // a <= kCap / b guarantees a * b <= kCap, so the multiplication cannot wrap.
  if (a > kCap / b) return kCap;
  return std::min(a * b, kCap);
}

TArticleCount ToCount(uint64_t value) {
  TArticleCount c;
  c.MoreThanLimit = value > TArticleCount::kLimit;
  c.Value = c.MoreThanLimit ? TArticleCount::kLimit : value;
  return c;
}

using ChildIndex = std::unordered_map<uint32_t, const TParserSentence*>;

// Children of a block whose placeholders stand in `text`, in order, each once.
std::vector<const TParserSentence*> ChildrenIn(const ChildIndex& children, std::string_view text) {
  std::vector<const TParserSentence*> found;
  for (size_t p = text.find("(%PSI"); p != std::string_view::npos; p = text.find("(%PSI", p + 1)) {
    uint32_t id = 0;
    // A "(%PSI" that starts no readable placeholder is skipped; the search resumes one byte later.
    if (!ReadPlaceholderAt(text, p, id)) continue;
    auto it = children.find(id);
    // A placeholder appearing twice yields its child once, so its count multiplies in only once.
    if (it != children.end() && std::find(found.begin(), found.end(), it->second) == found.end())
      found.push_back(it->second);
  }
  return found;
}

// Combinations of one movable block, given the counts of its children.
uint64_t CombinationsOf(const TParserSentence& b,
                        const std::unordered_map<const TParserSentence*, uint64_t>& counts) {
  ChildIndex children;
  for (const auto& c : b.Children)
    if (c) children.emplace(c->IdNumber, c.get());
  auto product_in = [&](std::string_view text) {
    uint64_t w = 1;
    for (const TParserSentence* c : ChildrenIn(children, text)) w = SatMul(w, counts.at(c));
    return w;
  };
  const size_t n = b.Variants.size();
  switch (b.Kind) {
    // The n variants come out in any of n! orders, each carrying its children's product; three
    // childless variants give 3! = 6.
    case TSentenceKind::Shuffle: {
      uint64_t total = 1;
      for (size_t i = 2; i <= n; ++i) total = SatMul(total, i);
      for (const auto& v : b.Variants) total = SatMul(total, product_in(v.Text));
      return total;
    }
    case TSentenceKind::PickList: {
      // PickCount is clamped to [0, n]; a negative count picks zero variants and gives 1.
      const size_t k = std::min(static_cast<size_t>(std::max(b.PickCount, 0)), n);
      // Ordered choices of k variants: k! times the elementary symmetric sum.
      std::vector<uint64_t> e(k + 1, 0);
      e[0] = 1;
      for (size_t i = 0; i < n; ++i) {
        uint64_t w = product_in(b.Variants[i].Text);
        // e[j] is the weighted sum over j-subsets of the variants seen so far; j runs downward so
        // each variant joins a subset once. Weights 2 and 3 with k = 2: e[1] = 2, then e[2] = 2 *
        // 3 = 6, and 2! makes 12.
        for (size_t j = std::min(i + 1, k); j >= 1; --j) e[j] = SatAdd(e[j], SatMul(e[j - 1], w));
      }
      uint64_t total = e[k];
      for (size_t i = 2; i <= k; ++i) total = SatMul(total, i);
      if (k >= 2) total = SatMul(total, product_in(b.Separator));
      return total;
    }
    default: {
      // Any other kind picks one variant, so its variants' products add; a block without variants
      // gives 0.
      uint64_t total = 0;
      for (const auto& v : b.Variants) total = SatAdd(total, product_in(v.Text));
      return total;
    }
  }
}

// Line and column of each offset of `text`; the offsets in ascending order.
std::vector<TTextPlace> PlacesOf(std::string_view text, const std::vector<size_t>& offsets) {
  std::vector<TTextPlace> places;
  places.reserve(offsets.size());
  int32_t line = 1;
  size_t line_start = 0, scanned = 0;
  for (size_t offset : offsets) {
    // scanned never moves back, so the offsets must ascend, and the pass is linear in the text.
    for (; scanned < offset; ++scanned) {
      if (text[scanned] == '\n') {
        ++line;
        line_start = scanned + 1;
      }
    }
    // Columns count bytes from the line start: offset 7 after a newline at 4 gives column 3.
    places.push_back(TTextPlace{line, static_cast<int32_t>(offset - line_start + 1)});
  }
  return places;
}

// Calls `visit(child, at)` for each child of `children` whose placeholder
// stands at `at` of `text`, in text order.
template <typename Visit>
void EachPlaceholder(std::string_view text, const ChildIndex& children, Visit&& visit) {
  for (size_t p = text.find("(%PSI"); p != std::string_view::npos; p = text.find("(%PSI", p + 1)) {
    uint32_t id = 0;
    if (!ReadPlaceholderAt(text, p, id)) continue;
    auto it = children.find(id);
    if (it != children.end()) visit(*it->second, p);
  }
}

}  // namespace

std::string TArticleCount::Text() const {
  return MoreThanLimit ? std::string("more than 10^18") : std::to_string(Value);
}

std::string TBracketWarning::Text() const {
  return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": unmatched \"" +
         Bracket + "\"";
}

int64_t TTemplateReport::TotalBlocks() const {
  int64_t total = 0;
  for (int64_t n : BlocksByKind) total += n;
  return total;
}

TTemplateReport AnalyzeBlocks(const TSentenceList& blocks) {
  TTemplateReport report;

  // Every block in pre-order, with whether it moves; walked without recursion.
  struct Entry {
    const TParserSentence* block;
    bool movable;
  };
  std::vector<Entry> order;
  std::vector<Entry> stack;
  // Roots are pushed in reverse so the first block pops first, giving pre-order in list order.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
    if (*it) stack.push_back(Entry{it->get(), !IsFixedKind((*it)->Kind)});
  while (!stack.empty()) {
    Entry e = stack.back();
    stack.pop_back();
    order.push_back(e);
    for (auto it = e.block->Children.rbegin(); it != e.block->Children.rend(); ++it)
      if (*it) stack.push_back(Entry{it->get(), e.movable && !IsFixedKind((*it)->Kind)});
  }

  uint64_t sequential = 0, parallel = 0;
  std::unordered_map<const TParserSentence*, uint64_t> counts;
  // Reverse pre-order visits every child before its parent.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const TParserSentence& b = *it->block;
    // Kinds past index 5 are tallied in the last slot, keeping the index inside the array.
    ++report.BlocksByKind[std::min<size_t>(static_cast<size_t>(b.Kind), 5)];
    if (!it->movable) {
      // A fixed block contributes a factor of 1 to its parent's product.
      counts[&b] = 1;
      continue;
    }
    ++report.MovableBlocks;
    // Blocks with 3 and 5 variants give sequential 2 + 4 = 6 and parallel 4.
    uint64_t steps = b.Variants.empty() ? 0 : b.Variants.size() - 1;
    sequential = SatAdd(sequential, steps);
    parallel = std::max(parallel, steps);
    counts[&b] = CombinationsOf(b, counts);
  }

  uint64_t random = 0;
  // With no movable block the random count stays 0 rather than the empty product 1.
  if (report.MovableBlocks > 0) {
    random = 1;
    for (const auto& b : blocks)
      if (b) random = SatMul(random, counts[b.get()]);
  }
  report.SequentialArticles = ToCount(sequential);
  report.ParallelArticles = ToCount(parallel);
  report.RandomArticles = ToCount(random);
  return report;
}

TTemplateReport AnalyzeTemplate(std::string_view text, const TSynonymSource& synonyms) {
  TParsedTemplate parsed = ParseTemplateCopy(text, synonyms);
  TTemplateReport report = AnalyzeBlocks(parsed.Blocks);
  report.Warnings = FindUnmatchedBrackets(text);
  // The position search runs only when some block of kind None was counted, the kind it reports.
  if (report.BlocksByKind[static_cast<size_t>(TSentenceKind::None)] > 0)
    report.EmptyPickLists = FindEmptyPickLists(text, parsed);
  report.MarkupHits = FindSynonymsInMarkup(text, synonyms);
  return report;
}

std::vector<TTextPlace> FindEmptyPickLists(std::string_view text, const TParsedTemplate& parsed) {
  // Every block replaced exactly its source text, placeholders of its
  // children included, so a block's length in `text` is that of its source
  // with each child placeholder widened to the child's own length.
  std::vector<const TParserSentence*> order;  // pre-order
  std::vector<const TParserSentence*> stack;
  ChildIndex top;
  for (const auto& b : parsed.Blocks)
    if (b) {
      stack.push_back(b.get());
      top.emplace(b->IdNumber, b.get());
    }
  while (!stack.empty()) {
    const TParserSentence* b = stack.back();
    stack.pop_back();
    order.push_back(b);
    for (const auto& c : b->Children)
      if (c) stack.push_back(c.get());
  }
  std::unordered_map<const TParserSentence*, ChildIndex> children;
  std::unordered_map<const TParserSentence*, size_t> length;
  // Reverse pre-order gives each child's length before its parent needs it.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const TParserSentence& b = **it;
    ChildIndex& own = children[&b];
    for (const auto& c : b.Children)
      if (c) own.emplace(c->IdNumber, c.get());
    // A 20-byte source holding one placeholder of a child 30 bytes long in text gives 20 -
    // kPlaceholderLength + 30.
    size_t n = b.SourceText.size();
    EachPlaceholder(b.SourceText, own, [&](const TParserSentence& c, size_t) {
      n = n - kPlaceholderLength + length.at(&c);
    });
    length[&b] = n;
  }

  // Offsets from the outside in: a child starts where its placeholder
  // stands, shifted by the widening of the placeholders before it.
  std::vector<size_t> offsets;
  struct Scope {
    std::string_view text;
    const ChildIndex* children;
    size_t start;
  };
  std::vector<Scope> scopes{Scope{parsed.TemplateText, &top, 0}};
  while (!scopes.empty()) {
    const Scope scope = scopes.back();
    scopes.pop_back();
    size_t shift = 0;
    EachPlaceholder(scope.text, *scope.children, [&](const TParserSentence& c, size_t at) {
      // The child's offset in text: the scope's start, plus the placeholder's offset in the
      // scope's text, plus the widening of earlier placeholders in this scope.
      const size_t start = scope.start + at + shift;
      if (c.Kind == TSentenceKind::None) offsets.push_back(start);
      // Scopes pop in stack order, not text order, hence the sort afterwards.
      if (!c.Children.empty()) scopes.push_back(Scope{c.SourceText, &children.at(&c), start});
      shift += length.at(&c) - kPlaceholderLength;
    });
  }
  std::sort(offsets.begin(), offsets.end());
  // A lost track would point past the text: such a place is left out.
  while (!offsets.empty() && offsets.back() >= text.size()) offsets.pop_back();
  return PlacesOf(text, offsets);
}

std::vector<TBracketWarning> FindUnmatchedBrackets(std::string_view text) {
  struct Mark {
    size_t offset;
    std::string bracket;
  };
  std::vector<Mark> unmatched;
  std::vector<size_t> open;  // offsets of "{" and "[" waiting for a closing
  // A passage pairs with the first ")))" after it; the next passage is searched for only past that
  // closing.
  size_t passage_open = text.find("(((");
  size_t passage_close =
      passage_open == std::string_view::npos ? passage_open : text.find(")))", passage_open + 3);
  size_t i = 0;
  while (i < text.size()) {
    if (i == passage_open) {
      if (passage_close == std::string_view::npos) {
        // With no ")))" after this point, no later "(((" can close either, so passage tracking
        // stops.
        unmatched.push_back(Mark{i, "((("});
        passage_open = std::string_view::npos;
        i += 3;
        continue;
      }
      i = passage_close + 3;  // the passage is text
      passage_open = text.find("(((", i);
      passage_close = passage_open == std::string_view::npos ? passage_open
                                                             : text.find(")))", passage_open + 3);
      continue;
    }
    char c = text[i];
    if (c == ')' && text.compare(i, 3, ")))") == 0) {
      unmatched.push_back(Mark{i, ")))"});
      i += 3;
      continue;
    }
    if (c == '{' || c == '[') {
      open.push_back(i);
    } else if (c == '}' || c == ']') {
      // A closing pops the latest opening of either kind, so "{]" counts as a pair.
      if (open.empty())
        unmatched.push_back(Mark{i, std::string(1, c)});
      else
        open.pop_back();
    }
    ++i;
  }
  // Openings left on the stack are unmatched; sorting merges them with the closings for the
  // single-pass place lookup.
  for (size_t offset : open) unmatched.push_back(Mark{offset, std::string(1, text[offset])});
  std::sort(unmatched.begin(), unmatched.end(),
            [](const Mark& a, const Mark& b) { return a.offset < b.offset; });

  std::vector<size_t> offsets;
  offsets.reserve(unmatched.size());
  for (const Mark& m : unmatched) offsets.push_back(m.offset);
  const std::vector<TTextPlace> places = PlacesOf(text, offsets);
  std::vector<TBracketWarning> warnings;
  warnings.reserve(unmatched.size());
  for (size_t k = 0; k < unmatched.size(); ++k)
    warnings.push_back(TBracketWarning{unmatched[k].bracket, places[k].Line, places[k].Column});
  return warnings;
}

}  // namespace vb
