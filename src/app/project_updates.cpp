/*
 * Changes a loaded project from another source: a dictionary search that fills its synonyms, or a
 * merge of synonyms or links from another project file. SynonymizeProject counts the synonym
 * store's lines before and after the search and takes Changed from the project's modified flag.
 * Both imports build a TProjectImport over the context's form, messages and dialogs, and reduce
 * its result to a summary.
 */
#include "app/project_updates.h"

#include <memory>

#include "app/app_context.h"

namespace vb {

TSynonymizeSummary SynonymizeProject(TProject& project, const TLanguageWordLists& lists,
                                     const std::string& dictionary,
                                     const TDictionarySearchOptions& options,
                                     TProgressSink* progress) {
  TSynonymizeSummary summary;
  summary.LinesBefore = project.Synonyms().Store().Count();
  summary.Stats = SearchDictionary(project.Synonyms(), lists, project.ArticleText(), dictionary,
                                   options, progress, nullptr);
  summary.LinesAfter = project.Synonyms().Store().Count();
  // Changed is the project's own modified flag, not a comparison of the two line counts.
  summary.Changed = project.Modified();
  return summary;
}

namespace {

TImportSummary Summarize(const TImportResult& result) {
  // Changed when anything was added or extended; for example Added 0 and Extended 2 gives true.
  return {result, result.Added > 0 || result.Extended > 0};
}

}  // namespace

TImportSummary ImportSynonymsFromProject(TAppContext& app, TSynonymImport kind) {
  const std::shared_ptr<const TLanguageWordLists> lists = app.WordLists();
  // The empty lists stand in when no language is loaded; `none` is declared before `import`, so it
  // outlives every use `import` makes of it.
  const TLanguageWordLists none;
  TProjectImport import(app.Form(), app.Messages(), app.Dialogs(), lists ? *lists : none);
  return Summarize(import.ImportSynonyms(kind));
}

TImportSummary ImportLinksFromProject(TAppContext& app) {
  // Links need no word lists, so an empty set is passed.
  TProjectImport import(app.Form(), app.Messages(), app.Dialogs(), TLanguageWordLists());
  return Summarize(import.ImportLinks());
}

}  // namespace vb
