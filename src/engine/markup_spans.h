// Where a template's markup stands, as opposed to its words: no-change
// passages "(((...)))", the separator and count of a pick list
// ("[#, |2|" of "[#, |2|a|b#]"), forum tags ("[b]", "[/b]", "[url=...]")
// and the no-links fences "<<<" and ">>>". Commands that look for the
// article's words (the dictionary search, the marking commands) skip these
// spans; the check names synonym words the parser would take out of them.
// Pure functions, any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synonym_source.h"

namespace vb {

enum class TMarkupKind {
  Unchanged,     // "(((" ... ")))", or an unclosed "(((" to the end
  PickListHead,  // "[#", the separator, "|", the count, "|"
  ForumTag,      // a square-bracket tag the parser leaves as written
  LinkFence,     // "<<<" or ">>>"
};

struct TMarkupSpan {
  size_t Start = 0;   // 0-based byte offset
  size_t Length = 0;  // bytes
  TMarkupKind Kind = TMarkupKind::Unchanged;
  size_t End() const { return Start + Length; }
};

// The no-change passages alone, in text order: each "(((" paired with the
// first ")))" after it (fences included), as the parser pairs them.
std::vector<TMarkupSpan> UnchangedSpans(std::string_view text);

// Every markup span, in text order, none overlapping.
std::vector<TMarkupSpan> MarkupSpans(std::string_view text);

// The text with every markup span made spaces (same length).
std::string BlankMarkup(std::string_view text);

// A word of the synonym store that the parser would take as a synonym point
// out of markup, so that the pick list or tag no longer works.
struct TMarkupHit {
  std::string Word;  // as the word list holds it (lower case)
  int32_t StoreIndex = 0;
  TMarkupKind Kind = TMarkupKind::PickListHead;
  std::string Markup;        // the markup it hits, as written
  std::string Text() const;  // e.g. store line 3 "2" hits the count of the pick list "[#, |2|"
};

// Each store word hitting markup once, in the order of the text.
std::vector<TMarkupHit> FindSynonymsInMarkup(std::string_view text, const TSynonymSource& synonyms);

}  // namespace vb
