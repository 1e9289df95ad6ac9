// Import from another project: all synonyms, synonyms for words the article
// already has, or links, read from another project file into the scratch
// list TmpHolder through WregPrj (with a one-line binding list that is put
// back afterwards on every way out) and merged into the current project.
// Nothing else of the other project is touched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/project_dialogs.h"
#include "project/project_form.h"

namespace vb {

class TMsgArray;
class TLanguageWordLists;

// The two synonym imports.
enum class TSynonymImport {
  AllSynonyms,    // "Import all synonyms from another project"
  ExistingWords,  // "Import synonyms for existing words from another project"
};

struct TImportResult {
  bool Done = false;      // false: the dialog was cancelled
  size_t Added = 0;       // store lines or link entries appended
  size_t Extended = 0;    // existing store lines that received synonyms
  int ActivatePage = -1;  // the page to make active: 0 "Article", 1 "Links"
};

// The words FindPhrase looks in for TSynonymImport::ExistingWords: the
// article normalised without removing stop words, split at every space
// (punctuation that is no stop symbol stays part of its word).
std::vector<std::string> ImportArticleWords(const TLanguageWordLists& lists,
                                            std::string_view articleText);

// Merges store lines of another project into the list; with `articleWords`
// only lines whose phrase occurs there. A phrase that has no item yet (the
// items as they stood before the merge) is appended as read; one that has
// gets the synonyms it lacks, in lower case, and its line is rewritten as
// the phrase, "||" and every synonym trimmed, empty ones left out. Neither
// Modified is set nor the word list rebuilt: the caller does both once.
TImportResult MergeSynonymLines(TSynonymList& synonyms, const std::vector<std::string>& lines,
                                const std::vector<std::string>* articleWords);

// Appends every entry the links list does not hold yet (whole text, without
// regard to case). Modified is not set.
size_t MergeLinkEntries(TLinksList& links, const std::vector<std::string>& entries);

class TProjectImport {
 public:
  // All must outlive the object; `lists` are the article language's word
  // lists (used by TSynonymImport::ExistingWords).
  TProjectImport(TProjectForm& form, TMsgArray& messages, TProjectDialogs& dialogs,
                 const TLanguageWordLists& lists);

  // "Import all synonyms" / "Import synonyms for the article's words". Throws EProjectFileError
  // when the chosen file cannot be read (nothing changes then).
  TImportResult ImportSynonyms(TSynonymImport kind);
  // "Import links". Throws like ImportSynonyms.
  TImportResult ImportLinks();

 private:
  // Asks for a file and reads its key into TmpHolder; false when cancelled.
  bool ReadOtherProject(const char* binding);

  TProjectForm& form_;
  TMsgArray& messages_;
  TProjectDialogs& dialogs_;
  const TLanguageWordLists& lists_;
};

}  // namespace vb
