// The "Synonymize" menu and the imports of the "Tools" menu: the window
// asks for the file, shows progress and the messages; the dictionary search
// and the imports are the core's, and the views follow the project.
#include <QFileInfo>
#include <QStatusBar>

#include "app/project_updates.h"
#include "project/dictionary_search.h"
#include "project/project_import.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui/platform/background_job.h"
#include "ui/platform/number_text.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

void MainWindow::Synonymize(TDictionarySearchKind kind) {
  if (jobs_->Busy()) return;
  const std::optional<std::string> file = dialogs_.AskArticleFileName();
  if (!file) return;
  TDictionarySearchOptions options;
  options.Kind = kind;
  RunSynonymSearch([file = *file, options](TSynonymList& list, const TLanguageWordLists& lists,
                                           std::string_view article, TProgressSink& sink,
                                           const std::string& status) {
    return ReadDictionary(list, lists, article, file, options, &sink, status);
  });
}

void MainWindow::RunSynonymSearch(SynonymReader read) {
  // The source is read on a worker into the synonym store, which nothing
  // else uses meanwhile (the window is disabled); the list is rebuilt and
  // shown on this thread afterwards.
  std::shared_ptr<const TLanguageWordLists> lists = app_.WordLists();
  if (!lists) lists = std::make_shared<const TLanguageWordLists>();
  auto article = std::make_shared<const std::string>(app_.Project().ArticleText());
  const std::string status = app_.Messages().MsgText("MsgSynSearch");
  JobGuard::Show show;
  show.Status = ToQt(status);
  auto run = std::make_shared<TDictionarySearchRun>();
  TSynonymList& list = app_.Project().Synonyms();
  // The word list paints from the store the worker writes: it stays as it
  // is on screen until the search has ended, however it ends.
  splArt_->setUpdatesEnabled(false);
  const bool started = jobs_->Run(
      *searchJob_, std::move(show),
      [&list, lists, article, status, run, read = std::move(read)](TProgressSink& sink) {
        *run = read(list, *lists, *article, sink, status);
      },
      [this, &list, run](bool) {
        // What was read is kept even when the window is closing; only the
        // near-match message is then left out.
        Guard([&] {
          FinishDictionarySearch(list, *run, jobs_->Stopping() ? nullptr : &app_.Messages());
        });
      });
  if (!started) {
    splArt_->setUpdatesEnabled(true);
    return;
  }
  connect(
      jobs_, &JobGuard::busyChanged, splArt_, [this] { splArt_->setUpdatesEnabled(true); },
      Qt::SingleShotConnection);
}

void MainWindow::ImportSynonyms(TSynonymImport kind) {
  TImportResult result;
  Guard([&] { result = ImportSynonymsFromProject(app_, kind).Result; });
  if (!result.Done) return;
  statusBar()->showMessage(TranslatedText("Synonyms imported: %1 line(s) added, %2 extended")
                               .arg(CountText(static_cast<int64_t>(result.Added)),
                                    CountText(static_cast<int64_t>(result.Extended))),
                           8000);
  if (result.ActivatePage >= 0) pcPages_->setCurrentIndex(result.ActivatePage);
}

void MainWindow::ImportLinks() {
  TImportResult result;
  Guard([&] { result = ImportLinksFromProject(app_).Result; });
  if (!result.Done) return;
  statusBar()->showMessage(
      TranslatedText("Links imported: %1 added").arg(CountText(static_cast<int64_t>(result.Added))),
      8000);
  if (result.ActivatePage >= 0) pcPages_->setCurrentIndex(result.ActivatePage);
}

}  // namespace vb::ui
