// TProject: what the user edits on the main window and what a project file
// holds — the article lines, the five per-project options, the synonym store
// with its word list, the links list and the file version marker — plus the
// project's place in the program: LastProject, the Modified flag, the
// recent-projects list and the scratch list TmpHolder of the imports.
//
// The four clean-up options are held here and nowhere else: the project
// file stores them, the Options menu toggles them, and the multiply command
// copies CleanupFlags() into its generation settings (their Cleanup member)
// when a run starts, so a run never sees a
// later change.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "project/cleanup_flags.h"
#include "project/links_list.h"
#include "project/recent_files.h"
#include "project/synonym_list.h"
#include "text/notifier.h"

namespace vb {

// The five options of a project, with their check items.
enum class TProjectOption {
  WordWrap,             // btnWordWrap, "Word wrap"
  DeleteSpaces,         // mDeleteSpaces, delete spaces before punctuation marks
  DeleteExtraSpaces,    // mDelExtraSpaces, delete superfluous spaces
  CapitalizeSentences,  // mCapSent, each sentence begins with a capital letter
  InsertSpaces,         // mInsSpace, insert a space after punctuation marks
};

// What changed in a project, as its listeners hear it.
enum class TProjectChange {
  Article,      // the article lines (an edit or a load)
  Options,      // a check state of the five options
  Synonyms,     // a synonym command changed the store
  Links,        // a link command changed the list
  Modified,     // the Modified flag changed
  LastProject,  // LastProject was set
  Content,      // everything was cleared for a new project
};

class TProject {
 public:
  TProject();
  ~TProject();
  TProject(const TProject&) = delete;
  TProject& operator=(const TProject&) = delete;

  // --- Article -----------------------------------------------------------
  // Every read of the article goes through ArticleLines (or ArticleText):
  // text a view has lent and edited since is taken in first.
  const std::vector<std::string>& ArticleLines() const;
  // The lines joined by CR LF, without a break after the last.
  std::string ArticleText() const;
  // Replaces the lines as a load does (Modified untouched).
  void SetArticleLines(std::vector<std::string> lines);
  // A change the user made in the editor: sets Modified.
  void EditArticle(std::vector<std::string> lines);
  void EditArticleText(std::string_view text);
  // A view that edits the article in place (the window's editor) lends it:
  // after ArticleEdited the next read takes the lines from the source, so
  // no reader sees stale text and a keystroke costs no copy. Setting,
  // editing or clearing the lines here drops the pending edit; an empty
  // source ends the loan. User-interface thread only.
  void LendArticle(std::function<std::vector<std::string>()> source);
  // The lent text changed: sets Modified.
  void ArticleEdited();

  // --- Options -----------------------------------------------------------
  bool Option(TProjectOption option) const;
  // Sets a check state as a load does (Modified untouched).
  void SetOption(TProjectOption option, bool checked);
  // The user clicks the item: it toggles and Modified is set.
  void ToggleOption(TProjectOption option);
  bool WordWrap() const { return wordWrap_; }
  const TCleanupFlags& CleanupFlags() const { return cleanup_; }

  // --- Synonyms and links ------------------------------------------------
  TSynonymList& Synonyms() { return synonyms_; }
  const TSynonymList& Synonyms() const { return synonyms_; }
  TLinksList& Links() { return links_; }
  const TLinksList& Links() const { return links_; }

  // --- File version marker (mPrjVer.Caption) -----------------------------
  // Never set by the program itself; only a loaded file that carries the
  // key changes it. While it is empty, commas in the store are separators.
  const std::string& VersionMarker() const { return versionMarker_; }
  void SetVersionMarker(std::string marker);

  // --- LastProject, caption ----------------------------------------------
  const std::string& LastProject() const { return lastProject_; }
  // SetLastProject: the path also becomes the project file in use, which no
  // other writer may replace. It stores the path and runs the handler, through which a
  // window sets its caption and status panel 3.
  void SetLastProject(std::string path);
  void SetLastProjectHandler(std::function<void(const std::string&)> handler) {
    onLastProject_ = std::move(handler);
  }
  // The window caption: the versioned caption, " [", LastProject, "]". The
  // path is inserted as it is, never read as a format.
  std::string WindowCaption(std::string_view versionedCaption) const;

  // --- Modified ----------------------------------------------------------
  bool Modified() const { return modified_; }
  // Listeners hear Modified when the flag changes.
  void SetModified(bool modified);

  // --- Listeners ---------------------------------------------------------
  // Any number of views may watch the project; each listener is told what
  // changed, after the change. The handler of LastProject and the lists'
  // own handlers stay as they are. User-interface thread only.
  TListenerToken AddListener(std::function<void(TProjectChange)> listener) {
    return listeners_.AddListener(std::move(listener));
  }
  bool RemoveListener(TListenerToken token) { return listeners_.RemoveListener(token); }

  // --- Recent projects and the scratch list ------------------------------
  TRecentFiles& RecentProjects() { return recent_; }
  const TRecentFiles& RecentProjects() const { return recent_; }
  std::vector<std::string>& TmpHolder() { return tmpHolder_; }

  // The content of "New project": no article, no synonyms, no links, every
  // option checked. The version marker stays.
  void ClearContent();

 private:
  // Filled in from the lent source on the first read after an edit.
  mutable std::vector<std::string> articleLines_;
  mutable bool articleLent_ = false;
  std::function<std::vector<std::string>()> articleSource_;
  bool wordWrap_ = true;
  TCleanupFlags cleanup_;
  TSynonymList synonyms_;
  TLinksList links_;
  std::string versionMarker_;
  std::string lastProject_;
  std::function<void(const std::string&)> onLastProject_;
  bool modified_ = false;
  TRecentFiles recent_;
  std::vector<std::string> tmpHolder_;
  TNotifier<TProjectChange> listeners_;
};

}  // namespace vb
