/*
 * Traces where each character of an assembled article came from in the template, and carries that
 * trace through the text's later forms. TraceArticle assembles the parse's current combination and
 * turns its origins into one passage per character. WordPassages moves these onto the normalised
 * words, and PassagesAfterCleanup onto the tidied text. PreviewArticle chains the steps: advance,
 * trace, tidy, realign, then group neighbouring characters of one passage into spans.
 */
#include "insight/article_preview.h"

#include "engine/assembly.h"
#include "finishing/text_cleanup.h"
#include "similarity/normalizer.h"
#include "text/cp1251.h"

namespace vb {
namespace {

// The four characters counted as spacing that clean-up may add or remove when the raw and tidied
// texts are aligned.
bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

}  // namespace

void TraceArticle(const TParsedTemplate& parse, const TTemplateSourceMap& map,
                  TRandomSource& random, TTracedArticle& out) {
  AssembleArticle(parse.Blocks, parse.TemplateText, out.Article, out.Origins, random);
  map.PassagesOf(out.Origins, out.Article.size(), out.CharPassages);
}

void WordPassages(const TLanguageWordLists& lists, const TTracedArticle& article,
                  std::vector<int32_t>& out) {
  // Kept per thread, so callers on different threads never share these buffers and each thread
  // reuses their capacity.
  thread_local std::string normalized;
  thread_local std::vector<size_t> origin;
  NormalizeTextTracked(lists, article.Article, true, normalized, origin);
  out.clear();
  // Words are what lies between single spaces; a leading space makes an
  // empty first word, as the shingles count it.
  int32_t passage = -1;
  bool started = false;
  // Running one past the end pushes the last word; a trailing space therefore gives an empty last
  // word with passage -1.
  for (size_t i = 0; i <= normalized.size(); ++i) {
    if (i == normalized.size() || normalized[i] == ' ') {
      out.push_back(passage);
      passage = -1;
      started = false;
      continue;
    }
    // The first character of a word whose origin falls inside CharPassages sets the passage; a
    // word with no such character stays -1.
    if (!started && origin[i] < article.CharPassages.size()) {
      passage = article.CharPassages[origin[i]];
      started = true;
    }
  }
}

std::vector<int32_t> PassagesAfterCleanup(std::string_view raw,
                                          const std::vector<int32_t>& rawPassages,
                                          std::string_view tidied) {
  // Characters past a mismatch that ends the walk keep -1.
  std::vector<int32_t> out(tidied.size(), -1);
  size_t i = 0;
  for (size_t j = 0; j < tidied.size(); ++j) {
    if (IsBlank(tidied[j])) {
      if (i < raw.size() && IsBlank(raw[i])) out[j] = rawPassages[i++];
      continue;  // otherwise a space the clean-up put in
    }
    while (i < raw.size() && IsBlank(raw[i])) ++i;  // spaces it took out
    // Case is ignored because capitalisation may change letters; any other difference stops the
    // alignment.
    if (i >= raw.size() || AnsiLowerChar(raw[i]) != AnsiLowerChar(tidied[j])) break;
    out[j] = rawPassages[i++];
  }
  return out;
}

TArticlePreview PreviewArticle(TParsedTemplate& parse, const TTemplateSourceMap& map,
                               const TCleanupFlags& cleanup, TRandomSource& random) {
  TTracedArticle traced;
  AdvanceTemplate(parse.Blocks, TGenerationMode::Random, random);
  TraceArticle(parse, map, random, traced);
  TArticlePreview preview;
  preview.Text = traced.Article;
  CleanUpArticle(preview.Text, false, cleanup.DeleteSpaces, cleanup.InsertSpaces,
                 cleanup.DeleteExtraSpaces, cleanup.CapitalizeSentences);
  const std::vector<int32_t> passages =
      PassagesAfterCleanup(traced.Article, traced.CharPassages, preview.Text);
  const auto& all = map.Passages();
  // Example: passages 3,3,-1,5 give spans (start 0, length 2, passage 3), (2, 1, -1) and (3, 1,
  // 5); -1 spans are never Chosen.
  for (size_t j = 0; j < passages.size();) {
    size_t e = j + 1;
    while (e < passages.size() && passages[e] == passages[j]) ++e;
    TPreviewSpan span;
    span.Start = static_cast<uint32_t>(j);
    span.Length = static_cast<uint32_t>(e - j);
    span.Passage = passages[j];
    if (span.Passage >= 0) {
      const TPassageKind kind = all[static_cast<size_t>(span.Passage)].Kind;
      span.Chosen = kind == TPassageKind::Variant || kind == TPassageKind::Synonym ||
                    kind == TPassageKind::Separator;
    }
    preview.Spans.push_back(span);
    j = e;
  }
  return preview;
}

}  // namespace vb
