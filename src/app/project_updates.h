// Changing a loaded project from another file without the window: filling
// its synonyms from a dictionary, with the counts a front end reports.
// Saving is left to the caller (only when Changed). User-interface thread;
// the search blocks it until done or cancelled through `progress`.
#pragma once

#include <cstddef>
#include <string>

#include "project/dictionary_search.h"
#include "project/project.h"
#include "similarity/language_lists.h"
#include "threads/progress.h"

namespace vb {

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

}  // namespace vb
