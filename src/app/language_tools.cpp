/*
 * Connects the project to the spell checker and the thesaurus: it picks the article language's
 * caption, opens a checker (with a user message when none is installed), and runs the spell check
 * or Synonymize on the project's template and synonyms.
 */
#include "app/language_tools.h"

#include "app/app_context.h"
#include "language/language_files.h"
#include "language/thesaurus_search.h"

namespace vb {

std::string ArticleLanguageCaption(const TAppContext& app) {
  // The first checked menu item wins; when none is checked, the caption is empty.
  for (const TLanguageMenuItem& item : app.LanguageItems())
    if (item.Checked) return item.Caption;
  return {};
}

std::unique_ptr<TSpellChecker> SpellCheckerFor(std::string_view language, std::string& missing) {
  // Cleared first, so an earlier message never outlives a found checker; an empty language is
  // named "this language" in the message.
  missing.clear();
  std::unique_ptr<TSpellChecker> checker = OpenSpellChecker(language);
  if (!checker) missing = MissingSpellingText(language.empty() ? "this language" : language);
  return checker;
}

TSpellingReport CheckProjectSpelling(TSpellChecker& checker, const TProject& project,
                                     const TSpellingOptions& options, TProgressSink* progress) {
  return CheckTemplateSpelling(checker, project.ArticleText(), project.Synonyms().Store().Lines(),
                               options, progress);
}

TSynonymizeSummary SynonymizeProjectFromThesaurus(TProject& project,
                                                  const TLanguageWordLists& lists,
                                                  std::string_view language,
                                                  const TDictionarySearchOptions& options,
                                                  TProgressSink* progress) {
  const std::optional<TThesaurusFiles> files = FindThesaurusFiles(language, ThesaurusFolders());
  // Throws before the synonym list is touched.
  if (!files)
    throw EDictionaryError(MissingThesaurusText(language.empty() ? "this language" : language));
  TSynonymizeSummary summary;
  TSynonymList& list = project.Synonyms();
  summary.LinesBefore = list.Store().Count();
  const TDictionarySearchRun run = ReadThesaurus(list, lists, project.ArticleText(), *files,
                                                 options, progress, "Searching synonymies");
  summary.Stats = FinishDictionarySearch(list, run, nullptr);
  summary.LinesAfter = list.Store().Count();
  // Taken from the project's modified flag after the search has finished.
  summary.Changed = project.Modified();
  return summary;
}

}  // namespace vb
