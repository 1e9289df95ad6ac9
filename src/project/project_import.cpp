/*
 * Imports synonyms or links from another project file into the current one. ReadOtherProject asks
 * for a file, checks that it can be read, and empties TmpHolder. It then loads the one key named
 * by the binding into TmpHolder. ImportSynonyms merges those lines with MergeSynonymLines,
 * optionally filtered by the article's words. ImportLinks merges with MergeLinkEntries. Each
 * refreshes its list and marks it modified once, only when something changed.
 */
#include "project/project_import.h"

#include <optional>
#include <unordered_set>

#include "project/dictionary_search.h"
#include "project/project_file.h"
#include "similarity/language_lists.h"
#include "similarity/normalizer.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

// Both bindings target TmpHolder.Strings and differ only in the key, so either the Synonymies or
// the Links key of the other file lands in the scratch list.
constexpr const char* kSynonymsBinding = "TmpHolder.Strings,Synonymies";
constexpr const char* kLinksBinding = "TmpHolder.Strings,Links";

}  // namespace

std::vector<std::string> ImportArticleWords(const TLanguageWordLists& lists,
                                            std::string_view articleText) {
  return SplitByString(NormalizeText(lists, articleText, false), " ");
}

TImportResult MergeSynonymLines(TSynonymList& synonyms, const std::vector<std::string>& lines,
                                const std::vector<std::string>* articleWords) {
  TImportResult result;
  result.Done = true;
  std::optional<TPhraseIndex> index;
  // The phrase index is built once, and only when filtering; a line whose phrase words are not
  // found in it is skipped.
  if (articleWords) index.emplace(*articleWords);
  TSynonymStore& store = synonyms.Store();
  std::vector<std::string_view> phraseWords;

  for (const std::string& line : lines) {
    // The whole line is lowered before the split, so the phrase and the new synonyms are lower
    // case. A line without the separator gives one field and is skipped.
    const std::vector<std::string> fields = SplitByString(AnsiLowerCase(line), kSynonymSeparator);
    if (fields.size() < 2) continue;
    const std::string& phrase = fields[0];
    if (index) {
      SplitPhraseWords(phrase, phraseWords);
      if (index->Find(phraseWords) < 0) continue;
    }

    // The items are those of before the import: two new lines with the same
    // phrase both become store lines.
    const int position = synonyms.IndexOfText(phrase);
    if (position < 0) {
      store.Append(line);
      ++result.Added;
      continue;
    }
    const int32_t storeIndex = synonyms.Item(static_cast<size_t>(position)).StoreIndex;
    if (storeIndex < 0 || static_cast<size_t>(storeIndex) >= store.Count()) continue;
    const auto at = static_cast<size_t>(storeIndex);

    // Every field of the stored line, the phrase included, goes into known in upper case. For
    // example, stored "car||auto" and read "car||Auto||vehicle" give known {CAR, AUTO}. "auto" is
    // skipped, "vehicle" is added, and the line becomes "car||auto||vehicle" with Extended 1.
    std::vector<std::string> kept = SplitByString(store.Line(at), kSynonymSeparator);
    std::unordered_set<std::string> known;
    for (const std::string& field : kept) known.insert(AnsiUpperCase(field));
    kept.erase(kept.begin());  // the phrase; its synonyms remain
    bool added = false;
    for (size_t i = 1; i < fields.size(); ++i) {
      // Inserting each new synonym also drops repeats within the read line itself.
      if (!known.insert(AnsiUpperCase(fields[i])).second) continue;
      kept.push_back(fields[i]);
      added = true;
    }
    if (!added) continue;
    store.SetLine(
        at, phrase + std::string(kSynonymSeparator) + JoinTrimmedLines(kept, kSynonymSeparator));
    ++result.Extended;
  }
  return result;
}

// New entries join known as they are appended, so an entry repeated in `entries` is added only
// once.
size_t MergeLinkEntries(TLinksList& links, const std::vector<std::string>& entries) {
  std::unordered_set<std::string> known;
  for (const std::string& entry : links.Entries()) known.insert(AnsiUpperCase(entry));
  size_t added = 0;
  for (const std::string& entry : entries) {
    if (!known.insert(AnsiUpperCase(entry)).second) continue;
    links.Append(entry);
    ++added;
  }
  return added;
}

TProjectImport::TProjectImport(TProjectForm& form, TMsgArray& messages, TProjectDialogs& dialogs,
                               const TLanguageWordLists& lists)
    : form_(form), messages_(messages), dialogs_(dialogs), lists_(lists) {}

bool TProjectImport::ReadOtherProject(const char* binding) {
  const std::optional<std::string> fileName = dialogs_.AskOpenFileName();
  if (!fileName || fileName->empty()) return false;
  // A missing file would make the binder read the registry instead.
  RequireReadableFile(messages_, *fileName);
  // Emptied first, so that a file without the key imports nothing rather
  // than what an earlier import left behind.
  form_.Project().TmpHolder().clear();
  LoadWithBindings(form_, *fileName, {binding});
  return true;
}

TImportResult TProjectImport::ImportSynonyms(TSynonymImport kind) {
  // On a cancelled dialog, the default result has Done false and nothing is touched.
  if (!ReadOtherProject(kSynonymsBinding)) return {};
  TProject& project = form_.Project();
  std::optional<std::vector<std::string>> articleWords;
  if (kind == TSynonymImport::ExistingWords)
    articleWords = ImportArticleWords(lists_, project.ArticleText());

  TSynonymList& synonyms = project.Synonyms();
  TImportResult result =
      MergeSynonymLines(synonyms, project.TmpHolder(), articleWords ? &*articleWords : nullptr);
  synonyms.Rebuild();
  // An existing selection is kept; the first item is chosen only when none is selected.
  if (!synonyms.Empty() && synonyms.Selected() < 0) synonyms.Select(0);
  synonyms.Show();
  // Told once, with the list whole again.
  if (result.Added + result.Extended > 0) synonyms.MarkModified();
  result.ActivatePage = 0;
  return result;
}

TImportResult TProjectImport::ImportLinks() {
  if (!ReadOtherProject(kLinksBinding)) return {};
  TProject& project = form_.Project();
  TLinksList& links = project.Links();
  TImportResult result;
  result.Done = true;
  result.Added = MergeLinkEntries(links, project.TmpHolder());
  if (!links.Empty() && links.Selected() < 0) links.Select(0);
  links.Show();
  if (result.Added > 0) links.MarkModified();
  result.ActivatePage = 1;
  return result;
}

}  // namespace vb
