// The writer's language tools as every front end uses them: which language
// the spell check and the thesaurus serve (the article language unless one
// is named), the template's spell check, and Synonymize from the system
// thesaurus with the counts a front end reports. User-interface thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/project_updates.h"
#include "language/spell_checker.h"
#include "language/template_spelling.h"

namespace vb {

class TAppContext;

// The caption of the article language in use ("English"), or empty.
std::string ArticleLanguageCaption(const TAppContext& app);

// The checker for `language` (an article language's caption or a
// dictionary code). Nothing, with `missing` set to what to tell the user,
// when no dictionary is installed; ELanguageDataError when one is but
// cannot be used.
std::unique_ptr<TSpellChecker> SpellCheckerFor(std::string_view language, std::string& missing);

// The project's template and synonym store lines, checked.
TSpellingReport CheckProjectSpelling(TSpellChecker& checker, const TProject& project,
                                     const TSpellingOptions& options, TProgressSink* progress);

// Synonymize from the thesaurus of `language`. EDictionaryError when no
// thesaurus is installed for it, or it cannot be read.
TSynonymizeSummary SynonymizeProjectFromThesaurus(TProject& project,
                                                  const TLanguageWordLists& lists,
                                                  std::string_view language,
                                                  const TDictionarySearchOptions& options,
                                                  TProgressSink* progress);

}  // namespace vb
