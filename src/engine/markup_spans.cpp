/*
 * Finds markup spans in a template by one left-to-right scan. At each byte, the first rule that
 * applies decides the span: no-change passage, link fence, pick-list head, then forum tag; a byte
 * where none applies is skipped. A forum tag counts only if a closing tag for its name stands at
 * or after it. TClosingTags answers that from a lower-cased copy of the text, with one cached
 * reverse search per tag name. FindSynonymsInMarkup runs the parser's first two stages on a copy
 * and reports the synonym points that overlap a pick-list head or a forum tag.
 */
#include "engine/markup_spans.h"

#include <map>

#include "engine/parser_stages.h"
#include "engine/template_parser.h"
#include "text/cp1251.h"

namespace vb {
namespace {

bool At(std::string_view text, size_t i, std::string_view token) {
  return text.substr(i, token.size()) == token;
}

// Only A-Z are lowered and other bytes pass unchanged, so tag names and the closing-tag search
// ignore case for ASCII letters alone.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Forum tags: whether "[/name]" occurs at or after a place, by the last
// place it occurs (looked up once per name).
class TClosingTags {
 public:
  explicit TClosingTags(std::string_view text) : text_(text) {}
  bool ClosedAfter(const std::string& name, size_t from) {
    auto [it, fresh] = last_.try_emplace(name, std::string_view::npos);
    // The first question about a name builds the lower-cased copy if none exists yet; that copy
    // serves all names. It then stores the last offset of "[/name]", or npos when there is none,
    // and later calls reuse that offset.
    if (fresh) {
      if (lower_.empty()) {
        lower_.assign(text_);
        for (char& c : lower_) c = Lower(c);
      }
      it->second = lower_.rfind("[/" + name + "]");
    }
    // True when that last closing tag starts at or after `from`: for "[b]x[/b]" with from 0 the
    // closing tag stands at 4, so the opening tag counts as closed.
    return it->second != std::string_view::npos && it->second >= from;
  }

 private:
  std::string_view text_;
  std::string lower_;
  std::map<std::string, size_t> last_;
};

// The length of a forum tag at `i` (a "["), or 0.
size_t ForumTagAt(std::string_view text, size_t i, TClosingTags& closing) {
  size_t close = i + 1;
  while (close < text.size() && text[close] != ']') {
    const char c = text[close];
    // A bracket, brace, bar or line break before the "]" means there is no tag here.
    if (c == '[' || c == '{' || c == '}' || c == '|' || c == '\r' || c == '\n') return 0;
    ++close;
  }
  if (close >= text.size()) return 0;
  const std::string_view content = text.substr(i + 1, close - i - 1);
  // A closing tag "[/...]" is accepted without any check of its name.
  if (!content.empty() && content[0] == '/') return close - i + 1;
  std::string name;
  for (char c : content) {
    // The name is the lower-cased content up to the first space or "=", so "[URL=x]" gives "url".
    if (c == ' ' || c == '=') break;
    name += Lower(c);
  }
  if (name.empty() || !IsBbcodeTagName(name) || !closing.ClosedAfter(name, i)) return 0;
  return close - i + 1;
}

// The length of a pick list's head at `i` (a "[#"): the separator and the
// count fields with the bars after them, or 0.
size_t PickListHeadAt(std::string_view text, size_t i) {
  int bars = 0;
  size_t at = i + 2;
  // Stops one past the second bar; a bracket or brace before that rejects the head. For "[#,
  // |2|a|b#]" the bars stand at 4 and 6, so `at` ends at 7 and the span is "[#, |2|".
  for (; at < text.size() && bars < 2; ++at) {
    const char c = text[at];
    if (c == '|') {
      ++bars;
    } else if (c == '[' || c == '{' || c == ']' || c == '}') {
      return 0;
    }
  }
  return bars == 2 ? at - i : 0;
}

size_t UnchangedLength(std::string_view text, size_t i) {
  // The first ")))" starting three bytes on or later pairs with it, so "(((a)))" at 0 gives 7;
  // with none, the passage runs to the end of the text.
  const size_t close = text.find(")))", i + 3);
  return close == std::string_view::npos ? text.size() - i : close + 3 - i;
}

}  // namespace

std::vector<TMarkupSpan> UnchangedSpans(std::string_view text) {
  std::vector<TMarkupSpan> spans;
  // Each search resumes after the previous passage, so a "(((" inside a passage starts no new one.
  for (size_t i = text.find("((("); i != std::string_view::npos; i = text.find("(((", i)) {
    const size_t length = UnchangedLength(text, i);
    spans.push_back({i, length, TMarkupKind::Unchanged});
    i += length;
  }
  return spans;
}

std::vector<TMarkupSpan> MarkupSpans(std::string_view text) {
  std::vector<TMarkupSpan> spans;
  TClosingTags closing(text);
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    size_t length = 0;
    TMarkupKind kind = TMarkupKind::Unchanged;
    // The tests run in this order, and a "[#" whose head fails is skipped as a single byte rather
    // than tried as a forum tag.
    if (c == '(' && At(text, i, "(((")) {
      length = UnchangedLength(text, i);
    } else if ((c == '<' && At(text, i, "<<<")) || (c == '>' && At(text, i, ">>>"))) {
      length = 3;
      kind = TMarkupKind::LinkFence;
    } else if (c == '[' && At(text, i, "[#")) {
      length = PickListHeadAt(text, i);
      kind = TMarkupKind::PickListHead;
    } else if (c == '[') {
      length = ForumTagAt(text, i, closing);
      kind = TMarkupKind::ForumTag;
    }
    if (length == 0) {
      ++i;
      continue;
    }
    spans.push_back({i, length, kind});
    i += length;
  }
  return spans;
}

std::string BlankMarkup(std::string_view text) {
  std::string out(text);
  // Every span lies inside the text, so the copy keeps its length and offsets.
  for (const TMarkupSpan& span : MarkupSpans(text))
    for (size_t i = span.Start; i < span.End(); ++i) out[i] = ' ';
  return out;
}

std::string TMarkupHit::Text() const {
  const char* what = Kind == TMarkupKind::PickListHead ? "the separator or count of the pick list"
                     : Kind == TMarkupKind::ForumTag   ? "the forum tag"
                                                       : "the markup";
  // StoreIndex is 0-based; the message counts store lines from 1.
  return "store line " + std::to_string(StoreIndex + 1) + " \"" + Word + "\" hits " + what + " \"" +
         Markup + "\"";
}

std::vector<TMarkupHit> FindSynonymsInMarkup(std::string_view text,
                                             const TSynonymSource& synonyms) {
  // The parser's own first stages: synonym points are found in the text
  // left once the no-change passages stand as placeholders.
  std::string work(text);
  // Ids are reserved against the original text. Stage 1 then leaves placeholders in `work`, so the
  // span offsets below refer to that text.
  parser_stages::TIdAllocator ids(work);
  TSentenceList unchanged, points;
  parser_stages::ExtractUnchangedBlocks(work, unchanged, ids);
  std::vector<TMarkupSpan> spans;
  for (const TMarkupSpan& span : MarkupSpans(work))
    if (span.Kind == TMarkupKind::PickListHead || span.Kind == TMarkupKind::ForumTag)
      spans.push_back(span);
  // Only pick-list heads and forum tags are checked; with none, nothing can be hit and the synonym
  // stage does not run.
  if (spans.empty()) return {};
  // Point positions are 1-based offsets into the text as it stood before stage 2, so the quoted
  // markup is taken from this copy.
  const std::string before = work;
  parser_stages::ExtractSynonymPoints(work, points, ids, synonyms);

  std::vector<TMarkupHit> hits;
  std::map<std::string, bool> named;
  for (const auto& point : points) {
    if (point->Kind != TSentenceKind::Synonym || point->Position < 1) continue;
    const size_t from = static_cast<size_t>(point->Position - 1);
    const size_t to = from + static_cast<size_t>(point->SourceLength);
    for (const TMarkupSpan& span : spans) {
      // Spans are in text order, so the first span starting at or after the point's end ends the
      // search, and a span ending at or before its start is passed over; any other span overlaps
      // [from, to).
      if (span.Start >= to) break;
      if (span.End() <= from) continue;
      const std::string word = AnsiLowerCase(point->SourceText);
      // Each word is reported only once, for its first overlapping point.
      if (named[word]) break;
      named[word] = true;
      TMarkupHit hit;
      hit.Word = word;
      hit.Kind = span.Kind;
      hit.Markup = before.substr(span.Start, span.Length);
      // The last word entry with this text sets StoreIndex; with no such entry it stays 0.
      for (const TSynonymWord& w : synonyms.Words)
        if (w.Text == word) hit.StoreIndex = w.StoreIndex;
      hits.push_back(std::move(hit));
      break;
    }
  }
  return hits;
}

}  // namespace vb
