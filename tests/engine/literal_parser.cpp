/*
 * Runs the reference parse in three steps that share one text, one result list and one id
 * allocator. Stage 1 turns each "(((...)))" span into an Unchanged block, then synonym points are
 * extracted. Stage 4 repeatedly takes a bracket or brace block with no opening inside it, replaces
 * the span with the block's placeholder, and searches again from the start. Forum tags found in
 * stage 4 get marker bytes in place of their brackets, so later searches pass over them. At the
 * end the markers are turned back into brackets in the text and in every block.
 */
#include "literal_parser.h"

#include "engine/parser_stages.h"
#include "engine/template_parser.h"
#include "text/cp1251.h"
#include "text/regex.h"
#include "text/strings.h"

namespace vb::test {
namespace {

// Bytes above 32 (so that trimming keeps them) that are no letters.
constexpr char kOpenMarker = '\x7F';
constexpr char kCloseMarker = '\x98';

// Maps the two marker bytes back to '[' and ']' and leaves every other byte as it is.
std::string Restore(std::string s) {
  for (char& c : s) {
    if (c == kOpenMarker)
      c = '[';
    else if (c == kCloseMarker)
      c = ']';
  }
  return s;
}

void RestoreBlocks(TSentenceList& list) {
  for (auto& b : list) {
    for (auto& v : b->Variants) v.Text = Restore(v.Text);
    // Beyond the literal stage 5: the fast parser never has markers in the
    // source text or the separator, so the reference shows them restored too.
    b->SetSourceText(Restore(b->SourceText));
    b->Separator = Restore(b->Separator);
    RestoreBlocks(b->Children);
  }
}

// The non-greedy match pairs each "(((" with the first ")))" after it. Position is the 1-based
// offset of the span in the text as it stands at that moment, before the span shrinks to a
// placeholder.
void LiteralStage1(std::string& t, TSentenceList& r, parser_stages::TIdAllocator& ids) {
  TRegex re("\\(\\(\\((.*?)\\)\\)\\)");
  TRegexMatch m;
  while (re.Search(t, 0, m)) {
    auto block = std::make_unique<TParserSentence>(TSentenceKind::Unchanged, ids.Next());
    block->SetSourceText(std::string(m.Group(0)));
    block->AddVariant(std::string(m.Group(1)), 0);
    block->Position = static_cast<int32_t>(m.Start() + 1);
    t.replace(m.Start(), m.Length(), block->Placeholder);
    r.push_back(std::move(block));
  }
}

void LiteralStage4(std::string& t, TSentenceList& r, parser_stages::TIdAllocator& ids) {
  // The closing side must repeat the same run of '#' or '%' as the opening side, and the body
  // holds no '[' or '{', so only blocks with nothing unresolved inside them match. For "[%a%]"
  // this gives g1 "[", g2 "%" and g3 "a". A brace may close with ']' and a bracket with '}'.
  TRegex re("([\\[{])([#%]*)([^\\[\\{]*?)\\2[\\]}]");
  TRegexMatch m;
  while (re.Search(t, 0, m)) {
    const std::string g1(m.Group(1)), g2(m.Group(2)), g3(m.Group(3)), whole(m.Group(0));
    const size_t start = m.Start(), end = m.End();
    if (g1 == "[") {
      // A body starting with '/' always counts as a tag. Any other body counts only when
      // IsBbcodeTagName accepts its first word and a matching "[/word]" appears, by upper case,
      // from this block's start onward.
      std::string word = AnsiLowerCase(Trim(std::string_view(g3).substr(0, g3.find(' '))));
      bool tag = !word.empty() && word[0] == '/';
      if (!tag && IsBbcodeTagName(word))
        tag = AnsiUpperCase(t).find(AnsiUpperCase("[/" + word + "]"), start) != std::string::npos;
      // Once its brackets become markers the tag no longer fits the pattern, so the next search
      // moves past it instead of finding it again.
      if (tag) {
        t[end - 1] = kCloseMarker;
        t[start] = kOpenMarker;
        continue;
      }
    }
    auto block = std::make_unique<TParserSentence>(TSentenceKind::None, ids.Next());
    block->SplitVariants(g3, "|");
    block->SetSourceText(whole);
    parser_stages::SetSpinKind(*block, g1[0], g2);
    t.replace(start, end - start, block->Placeholder);
    block->Position = static_cast<int32_t>(start + 1);
    TParserSentence* made = block.get();
    r.push_back(std::move(block));
    // Earlier blocks whose placeholders occur in the new block's source text move under it as
    // children. Walking from the end and inserting at the front keeps them in their list order.
    for (size_t i = r.size(); i-- > 0;) {
      if (r[i].get() == made) continue;
      if (made->SourceText.find(r[i]->Placeholder) != std::string::npos) {
        r[i]->Parent = made;
        made->Children.insert(made->Children.begin(), std::move(r[i]));
        r.erase(r.begin() + static_cast<long>(i));
      }
    }
  }
  for (char& c : t) {
    if (c == kOpenMarker) c = '[';
  }
  for (char& c : t) {
    if (c == kCloseMarker) c = ']';
  }
  // Variants, source texts and separators can hold markers from tags inside them, so these are
  // restored as well.
  RestoreBlocks(r);
}

}  // namespace

TSentenceList LiteralParseTemplate(std::string& text, const TSynonymSource& synonyms) {
  TSentenceList r;
  parser_stages::TIdAllocator ids(text);
  LiteralStage1(text, r, ids);
  parser_stages::ExtractSynonymPoints(text, r, ids, synonyms);
  LiteralStage4(text, r, ids);
  return r;
}

}  // namespace vb::test
