// The spell check of a template: the words of every variant of every block
// (the template is read as written, so each alternative is seen once), of
// no-change and no-link passages, and of the synonym store's lines. Markup
// is never a word: brackets, bars, pick-list separators and counts, forum
// tags, link fences, HTML tags and web addresses are passed over, and so
// are words with digits in them. Pure functions over a checker; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/spell_checker.h"

namespace vb {

class TProgressSink;

// A word of a text: 0-based byte offset and length (Windows-1251, so one
// byte is one character).
struct TTextWord {
  size_t Start = 0;
  size_t Length = 0;
};

// The words to check in `text`, in text order. Letters (Latin and
// Cyrillic) make words; an apostrophe between two letters stays inside.
std::vector<TTextWord> TemplateWords(std::string_view text);
// The same for one synonym store line: its fields, "||" not a word.
std::vector<TTextWord> StoreLineWords(std::string_view line);

struct TSpellingIssue {
  // 0 for the template; n > 0 for the store line n (1-based).
  int64_t StoreLine = 0;
  int64_t Line = 1, Column = 1;  // 1-based, in the template or the store line
  std::string Word;
  std::vector<std::string> Suggestions;
  bool TooLong = false;  // not checked: longer than the dictionary allows
};

struct TSpellingReport {
  std::vector<TSpellingIssue> Issues;
  int64_t WordsChecked = 0;
  // Distinct unknown words beyond those given suggestions (suggestions
  // are slow; a huge template gets them for the first words only).
  int64_t WithoutSuggestions = 0;
  bool Cancelled = false;
};

struct TSpellingOptions {
  size_t Suggestions = 3;          // per unknown word
  size_t MaxSuggestedWords = 500;  // distinct words given suggestions
};

// Checks the template and then the store lines. Progress runs over the
// bytes of both; Cancelled stops it with what was found so far.
TSpellingReport CheckTemplateSpelling(TSpellChecker& checker, std::string_view text,
                                      const std::vector<std::string>& storeLines,
                                      const TSpellingOptions& options = {},
                                      TProgressSink* progress = nullptr);

}  // namespace vb
