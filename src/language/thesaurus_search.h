// Synonymize from the system thesaurus of the article language: its data
// file is read entry by entry and each entry handed to the dictionary
// search as one dictionary line ("word", a tab, the spinnable synonyms
// joined by "||"), so that the same rules (phrases found in the article or
// near matches, only-new, extending lines) and the same store format apply.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "language/language_files.h"
#include "project/dictionary_search.h"
#include "text/line_reader.h"

namespace vb {

// The thesaurus's entries as dictionary lines, a separator line first.
// Throws EFileReadError (missing or unreadable) or ELanguageDataError
// (damaged, unknown encoding) when made.
std::unique_ptr<TLineSource> OpenThesaurusLines(const TThesaurusFiles& files);

// ReadDictionary over the thesaurus; errors are kept in the result as
// EDictionaryError, like a dictionary file's.
TDictionarySearchRun ReadThesaurus(TSynonymList& list, const TLanguageWordLists& lists,
                                   std::string_view article, const TThesaurusFiles& files,
                                   const TDictionarySearchOptions& options, TProgressSink* progress,
                                   const std::string& status);

}  // namespace vb
