/*
 * Runs the parser's early stages over a mutable text. Stage 1 turns "(((...)))" passages into
 * Unchanged blocks; then word-list matches become Synonym blocks. Each block is replaced by its
 * placeholder in the text. Both stages draw ids from one TIdAllocator built from the original
 * text, so no block id equals a number the template already writes as a placeholder. SetSpinKind
 * assigns a spin block's kind once its variants are split.
 */
#include "engine/parser_stages.h"

#include <optional>

#include "engine/entry_scanner.h"
#include "text/strings.h"

namespace vb::parser_stages {

TIdAllocator::TIdAllocator(std::string_view original_text) {
  // Every number that a "(%PSI" ... "%)" stretch of the text could be read as.
  size_t p = original_text.find("(%PSI");
  while (p != std::string_view::npos) {
    // With no "%)" after this "(%PSI", none follows any later one either, so the scan stops;
    // overlapping candidates are tried by moving on one byte.
    size_t q = original_text.find("%)", p + 5);
    if (q == std::string_view::npos) break;
    // An unreadable stretch records 0, which Next skips anyway. Example: "(%PSI00000002%)"
    // reserves 2, so Next gives 1, then 3.
    taken_.insert(ReadPlaceholderNumber(original_text.substr(p + 5, q - p - 5)));
    p = original_text.find("(%PSI", p + 1);
  }
}

uint32_t TIdAllocator::Next() {
  while (next_ == 0 || taken_.count(next_) != 0) ++next_;
  return next_++;
}

void ExtractUnchangedBlocks(std::string& text, TSentenceList& result, TIdAllocator& ids) {
  // The first "(((" pairs with the first ")))" after it. Text before a
  // passage never holds another "(((" that a ")))" follows, so the search
  // goes on after each inserted placeholder.
  size_t open = text.find("(((");
  if (open == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (open != std::string::npos) {
    size_t close = text.find(")))", open + 3);
    // An unclosed "(((" ends the stage; it and the rest of the text are copied unchanged.
    if (close == std::string::npos) break;
    out.append(text, pos, open - pos);
    auto block = std::make_unique<TParserSentence>(TSentenceKind::Unchanged, ids.Next());
    block->SetSourceText(text.substr(open, close + 3 - open));
    block->AddVariant(text.substr(open + 3, close - open - 3), 0);
    // Position is 1-based in the new text, where the placeholder stands: "a(((b)))c" gives
    // SourceText "(((b)))", variant "b" and Position 2.
    block->Position = static_cast<int32_t>(out.size() + 1);
    out += block->Placeholder;
    result.push_back(std::move(block));
    pos = close + 3;
    open = text.find("(((", pos);
  }
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

void ExtractSynonymPoints(std::string& text, TSentenceList& result, TIdAllocator& ids,
                          const TSynonymSource& synonyms) {
  if (synonyms.Words.empty()) return;
  std::vector<std::string_view> words;
  words.reserve(synonyms.Words.size());
  for (const auto& w : synonyms.Words) words.push_back(w.Text);
  // Match items index synonyms.Words; for equal texts the first index is reported.
  TEntryScanner scanner(words);

  // The synonyms of each word-list item, split once per item.
  std::vector<std::optional<std::vector<std::string>>> fields_of(synonyms.Words.size());
  auto synonyms_of = [&](int32_t item) -> const std::vector<std::string>& {
    auto& slot = fields_of[static_cast<size_t>(item)];
    if (!slot) {
      slot.emplace();
      int32_t line = synonyms.Words[static_cast<size_t>(item)].StoreIndex;
      if (line >= 0 && static_cast<size_t>(line) < synonyms.StoreLines.size()) {
        // A store line is split at "||", and a line with fewer than two fields gives no synonyms.
        // The first field is dropped, or the first two with NotUseOriginalWord: "w||a||b" gives
        // "a" and "b", or just "b".
        std::vector<std::string> fields =
            SplitByString(synonyms.StoreLines[static_cast<size_t>(line)], "||");
        if (fields.size() >= 2) {
          size_t drop = synonyms.NotUseOriginalWord ? 2 : 1;
          if (fields.size() > drop)
            slot->assign(fields.begin() + static_cast<long>(drop), fields.end());
        }
      }
    }
    return *slot;
  };

  // Stage 2 makes the points in text order; stage 3 replaces them, which a
  // single forward pass does as well as the backward walk.
  std::string out;
  size_t pos = 0;
  bool any = false;
  for (const TEntryMatch& m : scanner.Scan(text)) {
    // Markup matches carry no item, and words whose items have no synonyms stay in the text.
    if (m.Item < 0) continue;
    const std::vector<std::string>& variants = synonyms_of(m.Item);
    if (variants.empty()) continue;
    if (!any) {
      out.reserve(text.size());
      any = true;
    }
    auto block = std::make_unique<TParserSentence>(TSentenceKind::Synonym, ids.Next());
    block->SetSourceText(text.substr(m.Start, m.Length));
    // Offsets refer to the text before this stage, since `text` is only replaced at the end.
    block->Position = static_cast<int32_t>(m.Start + 1);
    block->AddVariants(variants);
    out.append(text, pos, m.Start - pos);
    out += block->Placeholder;
    pos = m.Start + m.Length;
    result.push_back(std::move(block));
  }
  // When nothing was replaced, the text is left as it was.
  if (!any) return;
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

void SetSpinKind(TParserSentence& block, char opening, std::string_view run) {
  // A brace block is always a Choice, and its variants are not trimmed.
  if (opening == '{') {
    block.Kind = TSentenceKind::Choice;
    return;
  }
  if (run == "#") {
    if (block.Variants.size() >= 2) {
      int64_t count = 0;
      // For variants ", ", "2", "a", "b" the separator becomes ", ", the count 2, and "a" and "b"
      // remain; a count that does not parse counts as 0.
      if (!ParseInteger(block.Variants[1].Text, count)) count = 0;
      block.PickCount = static_cast<int32_t>(count);
      block.Separator = block.Variants[0].Text;
      block.Variants.erase(block.Variants.begin(), block.Variants.begin() + 2);
      // Without a positive count or remaining items, or with fewer than two variants, Kind keeps
      // the value it had.
      if (block.PickCount > 0 && !block.Variants.empty()) block.Kind = TSentenceKind::PickList;
    }
    return;
  }
  if (run == "%") {
    block.Kind = TSentenceKind::Shuffle;
    return;
  }
  // Any other square-bracket block is a Choice whose variants lose their leading and trailing line
  // breaks.
  block.Kind = TSentenceKind::Choice;
  for (auto& v : block.Variants) v.Text = TrimLineBreaks(v.Text);
}

}  // namespace vb::parser_stages
