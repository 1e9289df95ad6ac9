/*
 * Finds the words of a template or a store line that should be spell-checked, and checks them. A
 * per-byte skip mask first marks markup spans other than Unchanged ones, HTML tags and web
 * addresses. CollectWords then takes runs of letters, keeping inner apostrophes and dropping any
 * run that holds a digit or underscore. CheckTemplateSpelling checks the template and then each
 * store line, and reports unknown words with line and column. It caches suggestions per word,
 * reports progress and stops when the sink is cancelled.
 */
#include "language/template_spelling.h"

#include <unordered_map>

#include "engine/markup_spans.h"
#include "text/cp1251.h"
#include "threads/progress.h"

namespace vb {

namespace {

// Progress is sent at most once per 65536 bytes of input.
constexpr size_t kProgressBytes = 1 << 16;
constexpr const char* kStatus = "Checking spelling";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsApostrophe(char c) { return c == '\'' || c == '\x92'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Marks HTML tags ("<b>", "</a>", "<a href=...>") and web addresses.
void MarkTagsAndAddresses(std::string_view text, std::vector<char>& skip) {
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    if (skip[i]) continue;
    const char c = text[i];
    if (c == '<' && i + 1 < size &&
        (IsAnsiLetter(text[i + 1]) || text[i + 1] == '/' || text[i + 1] == '!')) {
      size_t end = i + 1;
      while (end < size && text[end] != '>' && text[end] != '<' && end - i < 4096) ++end;
      if (end < size && text[end] == '>') {
        for (size_t k = i; k <= end; ++k) skip[k] = 1;
        i = end;
      }
      continue;
    }
    // A run of non-blanks holding "://", "@" or starting "www.".
    if (i > 0 && !IsSpace(text[i - 1])) continue;
    if (IsSpace(c)) continue;
    size_t end = i;
    bool address = text.substr(i, 4) == "www." || text.substr(i, 4) == "WWW.";
    while (end < size && !IsSpace(text[end]) && text[end] != '|' && text[end] != '{' &&
           text[end] != '}' && text[end] != '[' && text[end] != ']' && text[end] != '"') {
      if (text[end] == '@' || text.substr(end, 3) == "://") address = true;
      ++end;
    }
    if (address)
      for (size_t k = i; k < end; ++k) skip[k] = 1;
    // Skips past the whole run, address or not, so its later characters are not taken as run
    // starts.
    if (end > i) i = end - 1;
  }
}

void CollectWords(std::string_view text, const std::vector<char>* skip,
                  std::vector<TTextWord>& words) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const char c = text[i];
    // Words begin at a letter, digit or underscore outside the mask.
    if ((skip && (*skip)[i]) || !(IsAnsiLetter(c) || IsDigit(c) || c == '_')) {
      ++i;
      continue;
    }
    const size_t start = i;
    bool plain = true;
    while (i < size && !(skip && (*skip)[i])) {
      const char d = text[i];
      if (IsAnsiLetter(d)) {
        ++i;
      } else if (IsDigit(d) || d == '_') {
        plain = false;
        ++i;
      } else if (IsApostrophe(d) && i > start && IsAnsiLetter(text[i - 1]) && i + 1 < size &&
                 IsAnsiLetter(text[i + 1]) && !(skip && (*skip)[i + 1])) {
        ++i;
      } else {
        break;
      }
    }
    // Runs holding a digit or underscore, such as "mp3" or "var_name", are skipped entirely.
    if (plain) words.push_back({start, i - start});
  }
}

// Turns byte offsets into 1-based lines and columns, walking forwards.
class TLineCounter {
 public:
  explicit TLineCounter(std::string_view text) : text_(text) {}
  // The counter only moves forwards, so offsets must come in non-decreasing order; words arrive in
  // text order, which keeps this.
  void At(size_t offset, int64_t& line, int64_t& column) {
    for (; at_ < offset; ++at_) {
      const char c = text_[at_];
      // A lone '\r' and a '\r\n' each end one line; in "\r\n" only the '\n' counts.
      if (c == '\n' || (c == '\r' && (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n'))) {
        ++line_;
        lineStart_ = at_ + 1;
      }
    }
    line = line_;
    column = static_cast<int64_t>(offset - lineStart_) + 1;
  }

 private:
  std::string_view text_;
  size_t at_ = 0, lineStart_ = 0;
  int64_t line_ = 1;
};

}  // namespace

std::vector<TTextWord> TemplateWords(std::string_view text) {
  std::vector<char> skip(text.size(), 0);
  for (const TMarkupSpan& span : MarkupSpans(text)) {
    // Unchanged spans are still checked; every other markup span is excluded.
    if (span.Kind == TMarkupKind::Unchanged) continue;  // article text, output as written
    for (size_t k = span.Start; k < span.End() && k < skip.size(); ++k) skip[k] = 1;
  }
  MarkTagsAndAddresses(text, skip);
  std::vector<TTextWord> words;
  CollectWords(text, &skip, words);
  return words;
}

std::vector<TTextWord> StoreLineWords(std::string_view line) {
  std::vector<char> skip(line.size(), 0);
  MarkTagsAndAddresses(line, skip);
  std::vector<TTextWord> words;
  CollectWords(line, &skip, words);
  return words;
}

TSpellingReport CheckTemplateSpelling(TSpellChecker& checker, std::string_view text,
                                      const std::vector<std::string>& storeLines,
                                      const TSpellingOptions& options, TProgressSink* progress) {
  TSpellingReport report;
  int64_t total = static_cast<int64_t>(text.size());
  // Each store line counts as its length plus 2, the same step the loop below adds to done.
  for (const std::string& line : storeLines) total += static_cast<int64_t>(line.size()) + 2;
  int64_t done = 0, reported = 0;
  std::unordered_map<std::string, std::vector<std::string>> suggested;

  // False when the user asked to stop.
  auto tick = [&](int64_t at) {
    // Nothing is sent without a sink or before 65536 bytes have passed since the last report.
    // Cancellation is only noticed when a report is sent.
    if (!progress || at - reported < static_cast<int64_t>(kProgressBytes)) return true;
    reported = at;
    progress->Progress(at, total, kStatus);
    return !progress->Cancelled();
  };
  auto check = [&](std::string_view source, const std::vector<TTextWord>& words, int64_t storeLine,
                   int64_t base) {
    TLineCounter lines(source);
    for (const TTextWord& w : words) {
      if (!tick(base + static_cast<int64_t>(w.Start))) return false;
      ++report.WordsChecked;
      const std::string_view word = source.substr(w.Start, w.Length);
      const TWordCheck result = checker.Check(word);
      if (result == TWordCheck::Known) continue;
      TSpellingIssue issue;
      // StoreLine 0 means the template; store lines are numbered from 1.
      issue.StoreLine = storeLine;
      lines.At(w.Start, issue.Line, issue.Column);
      issue.Word = std::string(word);
      issue.TooLong = result == TWordCheck::TooLong;
      // Suggestions are cached per word, so a repeated misspelling asks the library once. After
      // MaxSuggestedWords distinct words, each new word gets an empty cached list and is counted
      // once in WithoutSuggestions.
      if (!issue.TooLong && options.Suggestions > 0) {
        auto found = suggested.find(issue.Word);
        if (found != suggested.end()) {
          issue.Suggestions = found->second;
        } else if (suggested.size() < options.MaxSuggestedWords) {
          issue.Suggestions = checker.Suggest(word, options.Suggestions);
          suggested.emplace(issue.Word, issue.Suggestions);
        } else {
          suggested.emplace(issue.Word, std::vector<std::string>());
          ++report.WithoutSuggestions;
        }
      }
      report.Issues.push_back(std::move(issue));
    }
    return true;
  };

  // On cancel, the report keeps the issues found so far.
  if (!check(text, TemplateWords(text), 0, 0)) {
    report.Cancelled = true;
    return report;
  }
  done = static_cast<int64_t>(text.size());
  for (size_t n = 0; n < storeLines.size(); ++n) {
    if (!check(storeLines[n], StoreLineWords(storeLines[n]), static_cast<int64_t>(n) + 1, done)) {
      report.Cancelled = true;
      return report;
    }
    done += static_cast<int64_t>(storeLines[n].size()) + 2;
  }
  // A final report at total brings progress to its end even when fewer than 65536 bytes passed
  // since the last one.
  if (progress) progress->Progress(total, total, kStatus);
  return report;
}

}  // namespace vb
