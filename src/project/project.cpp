/*
 * Holds the project's state and tells its listeners what changed. The synonym and links lists'
 * modified notifications are passed on as Synonyms or Links and then set Modified. The article may
 * be lent to an editor: an edit only raises a flag, and the next read pulls the lines from the
 * source. SetModified notifies only when the flag really changes, so repeated edits report
 * Modified once.
 */
#include "project/project.h"

#include "config/files_in_use.h"
#include "text/strings.h"

namespace vb {

TProject::TProject() {
  // Listeners hear which list changed before they hear Modified.
  synonyms_.ModifiedListeners().AddListener([this] {
    listeners_.Notify(TProjectChange::Synonyms);
    SetModified(true);
  });
  links_.ModifiedListeners().AddListener([this] {
    listeners_.Notify(TProjectChange::Links);
    SetModified(true);
  });
}

void TProject::SetModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  listeners_.Notify(TProjectChange::Modified);
}

const std::vector<std::string>& TProject::ArticleLines() const {
  // The flag is cleared on the pull, so later reads return the cached lines until the next
  // ArticleEdited.
  if (articleLent_) {
    articleLent_ = false;
    articleLines_ = articleSource_();
  }
  return articleLines_;
}

void TProject::LendArticle(std::function<std::vector<std::string>()> source) {
  // A pending edit from the old source is taken in before the source is replaced, so it is not
  // lost.
  if (articleLent_ && articleSource_) articleLines_ = articleSource_();
  articleLent_ = false;
  articleSource_ = std::move(source);
}

void TProject::ArticleEdited() {
  // Without a source there is nothing to pull later; only Modified is set.
  if (articleSource_) articleLent_ = true;
  SetModified(true);
}

void TProject::SetArticleLines(std::vector<std::string> lines) {
  articleLent_ = false;
  articleLines_ = std::move(lines);
  listeners_.Notify(TProjectChange::Article);
}

std::string TProject::ArticleText() const {
  std::string text = JoinLinesCrLf(ArticleLines());
  // Drops the CR LF after the last line, as the resize assumes the join adds one; {"a","b"}
  // becomes "a\r\nb".
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

void TProject::EditArticle(std::vector<std::string> lines) {
  articleLent_ = false;
  articleLines_ = std::move(lines);
  listeners_.Notify(TProjectChange::Article);
  SetModified(true);
}

void TProject::EditArticleText(std::string_view text) { EditArticle(SplitLines(text)); }

bool TProject::Option(TProjectOption option) const {
  switch (option) {
    case TProjectOption::WordWrap:
      return wordWrap_;
    case TProjectOption::DeleteSpaces:
      return cleanup_.DeleteSpaces;
    case TProjectOption::DeleteExtraSpaces:
      return cleanup_.DeleteExtraSpaces;
    case TProjectOption::CapitalizeSentences:
      return cleanup_.CapitalizeSentences;
    case TProjectOption::InsertSpaces:
      return cleanup_.InsertSpaces;
  }
  // Reached only by a value outside the listed enumerators.
  return false;
}

void TProject::SetOption(TProjectOption option, bool checked) {
  switch (option) {
    case TProjectOption::WordWrap:
      wordWrap_ = checked;
      break;
    case TProjectOption::DeleteSpaces:
      cleanup_.DeleteSpaces = checked;
      break;
    case TProjectOption::DeleteExtraSpaces:
      cleanup_.DeleteExtraSpaces = checked;
      break;
    case TProjectOption::CapitalizeSentences:
      cleanup_.CapitalizeSentences = checked;
      break;
    case TProjectOption::InsertSpaces:
      cleanup_.InsertSpaces = checked;
      break;
  }
  // Options is reported even when the value did not change, and Modified is left alone;
  // ToggleOption sets it.
  listeners_.Notify(TProjectChange::Options);
}

void TProject::ToggleOption(TProjectOption option) {
  SetOption(option, !Option(option));
  SetModified(true);
}

void TProject::SetVersionMarker(std::string marker) {
  versionMarker_ = std::move(marker);
  // An empty marker makes commas separators in the store, and any other marker makes them plain
  // text.
  synonyms_.SetCommasAreSeparators(versionMarker_.empty());
}

// Drops this project's file-in-use registration, so the path is no longer held.
TProject::~TProject() { DropFilesInUse(this); }

void TProject::SetLastProject(std::string path) {
  lastProject_ = std::move(path);
  // Registers the path as this project's file in use before the handler and listeners run.
  SetFilesInUse(this, TFileInUse::Project, {lastProject_});
  if (onLastProject_) onLastProject_(lastProject_);
  listeners_.Notify(TProjectChange::LastProject);
}

std::string TProject::WindowCaption(std::string_view versionedCaption) const {
  std::string caption(versionedCaption);
  caption += " [";
  caption += lastProject_;
  caption += ']';
  return caption;
}

void TProject::ClearContent() {
  articleLent_ = false;
  articleLines_.clear();
  synonyms_.Store().Clear();
  links_.SetEntries({});
  // Word wrap goes back to true and the clean-up flags to TCleanupFlags' defaults. The version
  // marker, LastProject, Modified and the recent list are not touched.
  wordWrap_ = true;
  cleanup_ = TCleanupFlags{};
  listeners_.Notify(TProjectChange::Content);
}

}  // namespace vb
