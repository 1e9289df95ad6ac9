#include "app/project_updates.h"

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
  summary.Changed = project.Modified();
  return summary;
}

}  // namespace vb
