#include "generation/clone_thread.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "finishing/link_placement.h"
#include "finishing/text_cleanup.h"
#include "generation/article_writer.h"
#include "text/format.h"

namespace vb {
namespace {

int32_t Length(size_t size) { return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)); }

// The copy that sizes are measured on when CR and LF do not count: no line
// breaks and no no-link fences.
std::string SizeCopy(const std::string& article) {
  std::string copy;
  copy.reserve(article.size());
  for (char c : article)
    if (c != '\r' && c != '\n') copy += c;
  RemoveNoLinkMarks(copy);
  return copy;
}

}  // namespace

TCloneThread::TCloneThread(TGeneratedArticles& generatedArticles,
                           TAcceptedShingles& acceptedShingles, TCloneThreadShareData& shareData,
                           const TLanguageWordLists& languages, TParsedTemplate parse,
                           TGenerationMode mode, std::vector<std::string> links,
                           TCloneOptions options, uint32_t seed)
    : generatedArticles_(generatedArticles),
      acceptedShingles_(acceptedShingles),
      blocks_(std::move(parse.Blocks)),
      shareData_(shareData),
      mode_(mode),
      templateText_(std::move(parse.TemplateText)),
      languages_(languages),
      links_(std::move(links)),
      options_(std::move(options)),
      random_(seed) {
  SetPriority(TThreadPriority::Lower);
}

TCloneThread::~TCloneThread() {
  // The body works on this object's members: end it before they go.
  if (!Suspended() && !Finished()) StopAndWait();
}

void TCloneThread::Execute() {
  shareData_.WorkerStarted();
  TWorkerEnd reason = TWorkerEnd::Error;
  try {
    reason = RunIterations();
  } catch (const std::exception& e) {
    shareData_.ReportError(e.what());
  } catch (...) {
    shareData_.ReportError("unknown error in a clone worker");
  }
  shareData_.WorkerEnded(reason);
}

bool TCloneThread::CountReached() {
  TGeneratedArticles::TReadAccess list(generatedArticles_);
  return list->Count() >= static_cast<size_t>(std::max(options_.ArticleCount, 0));
}

TWorkerEnd TCloneThread::RunIterations() {
  std::string article;
  TShingleList shingles;
  for (;;) {
    // All workers together perform at most MaxIterations iterations.
    if (shareData_.NextIteration() > options_.MaxIterations) return TWorkerEnd::IterationLimit;
    if (StopRequested()) return TWorkerEnd::Stopped;
    if (!AdvanceTemplate(blocks_, mode_, random_)) return TWorkerEnd::Exhausted;
    AssembleArticle(blocks_, templateText_, article, random_);
    if (StopRequested()) return TWorkerEnd::Stopped;

    TSimilarityVerdict verdict;
    shingles.clear();
    if (options_.Compare) {
      shingles = BuildShingles(languages_, article, options_.ShingleLength, options_.PseudoLemma);
      verdict = acceptedShingles_.Test(shingles, options_.MaxMatch, scratch_);
    }
    if (StopRequested()) return TWorkerEnd::Stopped;
    if (!verdict.Rejected) {
      if (auto end = Finish(article, shingles, verdict)) return *end;
    }
    if (CountReached()) return TWorkerEnd::CountReached;
  }
}

std::optional<TWorkerEnd> TCloneThread::Finish(std::string& article, TShingleList& shingles,
                                               TSimilarityVerdict verdict) {
  const TCleanupFlags& cleanup = options_.Cleanup;
  CleanUpArticle(article, options_.OnePerRow, cleanup.DeleteSpaces, cleanup.InsertSpaces,
                 cleanup.DeleteExtraSpaces, cleanup.CapitalizeSentences);
  const std::string sizeCopy = SizeCopy(article);
  if (options_.CheckSize) {
    // The full length still counts any no-link fences; the copy does not.
    const size_t size = options_.IncludeCrLf ? article.size() : sizeCopy.size();
    if (size < static_cast<size_t>(std::max(options_.MinSize, 0)) ||
        size > static_cast<size_t>(std::max(options_.MaxSize, 0)))
      return std::nullopt;
  }
  if (options_.Compare) {
    // Another worker may have accepted a close article since our test.
    verdict =
        acceptedShingles_.AddIfDistinct(std::move(shingles), options_.MaxMatch, verdict, scratch_);
    if (verdict.Rejected) return std::nullopt;
  }

  TArticleMeasures measures;
  measures.Match = verdict.Match;
  if (options_.Compare) measures.Accepted = static_cast<int64_t>(verdict.Tested);
  measures.FullSize = Length(article.size());
  measures.NoSpaceSize =
      Length(article.size() - static_cast<size_t>(std::count(article.begin(), article.end(), ' ')));
  measures.NoCrLfSize = Length(sizeCopy.size());

  // HTML encoding, links (never HTML-escaped), then URL encoding.
  article = FinishArticle(std::move(article), options_, links_, random_, &shareData_);
  std::optional<TWorkerEnd> end = Keep(article, measures);
  if (!end && options_.Compare) acceptedShingles_.NoteKept(verdict.Tested, scratch_);
  return end;
}

std::optional<TWorkerEnd> TCloneThread::Keep(const std::string& article,
                                             const TArticleMeasures& measures) {
  // Under the list's lock: numbers are consecutive across workers, writes
  // never overlap, and the list never grows beyond the article count.
  TGeneratedArticles::TWriteAccess list(generatedArticles_);
  if (list->Count() >= static_cast<size_t>(std::max(options_.ArticleCount, 0)))
    return TWorkerEnd::CountReached;  // the article is dropped
  const auto number = static_cast<int32_t>(list->Count() + 1);
  std::string prefix;
  try {
    prefix = FormatArticlePrefix(options_.ArticlePrefix, options_.OutputOptions, number);
  } catch (const EFormatError& e) {
    throw std::runtime_error(std::string("Article prefix: ") + e.what());
  }
  // The record keeps exactly the bytes of the article: the list may hold
  // tens of thousands of them.
  std::string text;
  text.reserve(prefix.size() + article.size() + options_.ArticleSuffix.size());
  text += prefix;
  text += article;
  text += options_.ArticleSuffix;
  // A file output that writes nothing is a failure, also when no target is set.
  TWriteFailure failure;
  const std::optional<TOutputType> output = ToOutputType(options_.OutputType);
  const bool toFile = output == TOutputType::SingleFile || output == TOutputType::Files;
  if (!WriteArticle(text, number, options_, std::nullopt, &failure) && toFile && !text.empty()) {
    if (failure.Path.empty() && failure.Reason.empty())
      failure.Reason =
          output == TOutputType::Files ? "no target folder is set" : "no target file is set";
    shareData_.ReportWriteFailure(failure);
  }
  list->Add(std::make_unique<TVariantItem>(TVariantItem{std::move(text), number}));
  // Only kept articles enter the statistics.
  shareData_.ArticleKept(measures, number);
  return std::nullopt;
}

}  // namespace vb
