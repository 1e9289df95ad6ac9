// The "Synonymize" menu and the imports of the "Tools" menu: the window
// asks for the file, shows progress and the messages; the dictionary search
// and the imports are the core's, and the views follow the project.
#include <QFileInfo>
#include <QStatusBar>

#include "app/project_updates.h"
#include "project/dictionary_search.h"
#include "project/project_import.h"
#include "ui/dialogs/progress_window.h"
#include "ui/main_window.h"
#include "ui/platform/number_text.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

void MainWindow::mSearchSynClick(TDictionarySearchKind kind) {
  const std::optional<std::string> file = dialogs_.AskArticleFileName();
  if (!file) return;
  std::shared_ptr<const TLanguageWordLists> lists = app_.WordLists();
  const TLanguageWordLists none;
  const auto bytes = static_cast<int64_t>(QFileInfo(PathToQt(*file)).size());
  {
    ProgressWindowSink progress(this, ToQt(app_.Messages().MsgText("MsgSynSearch")),
                                std::max<int64_t>(bytes, 1));
    Guard([&] {
      TDictionarySearchOptions options;
      options.Kind = kind;
      SearchDictionary(app_.Project().Synonyms(), lists ? *lists : none,
                       app_.Project().ArticleText(), *file, options, &progress, &app_.Messages());
    });
  }
}

void MainWindow::mImportSynAllClick(TSynonymImport kind) {
  TImportResult result;
  Guard([&] { result = ImportSynonymsFromProject(app_, kind).Result; });
  if (!result.Done) return;
  statusBar()->showMessage(TranslatedText("Synonyms imported: %1 line(s) added, %2 extended")
                               .arg(CountText(static_cast<int64_t>(result.Added)),
                                    CountText(static_cast<int64_t>(result.Extended))),
                           8000);
  if (result.ActivatePage >= 0) pcPages_->setCurrentIndex(result.ActivatePage);
}

void MainWindow::mImportLinksClick() {
  TImportResult result;
  Guard([&] { result = ImportLinksFromProject(app_).Result; });
  if (!result.Done) return;
  statusBar()->showMessage(
      TranslatedText("Links imported: %1 added").arg(CountText(static_cast<int64_t>(result.Added))),
      8000);
  if (result.ActivatePage >= 0) pcPages_->setCurrentIndex(result.ActivatePage);
}

}  // namespace vb::ui
