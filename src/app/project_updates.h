// Changing a loaded project from another file, the same for every front end:
// filling its synonyms from a dictionary, and taking synonyms or links over
// from another project, with the counts a front end reports. Saving is left
// to the caller (only when Changed). User-interface thread; the dictionary
// search blocks it until done or cancelled through `progress`.
#pragma once

#include <cstddef>
#include <string>

#include "project/dictionary_search.h"
#include "project/project.h"
#include "project/project_import.h"
#include "similarity/language_lists.h"
#include "threads/progress.h"

namespace vb {

class TAppContext;

struct TSynonymizeSummary {
  size_t LinesBefore = 0;  // synonym store lines before the search
  size_t LinesAfter = 0;   // and after it
  TDictionarySearchStats Stats;
  bool Changed = false;  // the project is modified and wants saving
};

// Searches `dictionary` for the words and phrases of the project's article
// and adds what it finds to the project's synonyms. EDictionaryError when
// the dictionary cannot be read.
TSynonymizeSummary SynonymizeProject(TProject& project, const TLanguageWordLists& lists,
                                     const std::string& dictionary,
                                     const TDictionarySearchOptions& options,
                                     TProgressSink* progress);

struct TImportSummary {
  TImportResult Result;  // Result.Done false: the question for the file was cancelled
  bool Changed = false;  // something was added or extended: the project wants saving
};

// "Import all synonyms" / "Import synonyms for the article's words": asks the
// application's dialogs for the other project and merges its synonym lines;
// the article's words are found with the language in use (none loaded: no
// words). Throws EProjectFileError when the file cannot be read (nothing
// changes then).
TImportSummary ImportSynonymsFromProject(TAppContext& app, TSynonymImport kind);
// "Import links": the other project's links this one does not have yet.
// Throws like ImportSynonymsFromProject.
TImportSummary ImportLinksFromProject(TAppContext& app);

}  // namespace vb
