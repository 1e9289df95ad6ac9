// The Article page's docks and the template insight: the uniqueness map
// (the insight run on a worker over a snapshot of the template, painted in
// the editor and listed in its dock) and the live preview of one article.
// The window only starts the work and shows what comes back.
#include <QMenuBar>
#include <QStatusBar>
#include <chrono>
#include <future>
#include <utility>

#include "ui/command_table.h"
#include "ui/insight/problems_panel.h"

#include "app/insight_preparation.h"
#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/scintilla_text.h"
#include "ui/editor/template_lexer.h"
#include "ui/insight/insight_dock.h"
#include "ui/insight/insight_map.h"
#include "ui/insight/preview_dock.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui/platform/background_job.h"
#include "ui/platform/chunked_copy.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

// The docks of the Article page beside the Synonyms window: Problems, the
// uniqueness map and the preview.
void MainWindow::BuildDocks() {
  // The check of the template, listed in a dockable Problems window: a tab
  // beside the Synonyms window, as wide as the editor.
  problems_ = new ProblemsPanel(*edtArticle_, articleDocks_);
  articleDocks_->addDockWidget(Qt::BottomDockWidgetArea, problems_);
  articleDocks_->tabifyDockWidget(tbSyn_, problems_);
  problems_->hide();

  insightMap_ = new InsightMap(*edtArticle_, this);
  insightJob_ = new BackgroundJob(this);
  mapCopy_ = new ChunkedCopy(this);
  auto giveMapText = [this](std::shared_ptr<const std::string> text) {
    if (auto promise = std::exchange(mapText_, nullptr)) promise->set_value(std::move(text));
  };
  connect(mapCopy_, &ChunkedCopy::copied, this, giveMapText);
  connect(mapCopy_, &ChunkedCopy::dropped, this, [giveMapText] { giveMapText(nullptr); });
  connect(edtArticle_, &QsciScintilla::textChanged, mapCopy_, &ChunkedCopy::Abandon);
  insightDock_ = new InsightDock(articleDocks_);
  articleDocks_->addDockWidget(Qt::RightDockWidgetArea, insightDock_);
  insightDock_->hide();

  // The preview of one article, re-made as the writer types.
  previewDock_ = new PreviewDock(
      [this] {
        PreviewDock::Snapshot snapshot;
        // Nothing is read while a long job may be changing it; the preview
        // is made again once the job has ended.
        if (jobs_->Busy()) return snapshot;
        snapshot.Languages = app_.WordLists();
        snapshot.Run = PrepareMultiply(app_.Project(), app_.Generation(), snapshot.Languages.get(),
                                       false, false);
        snapshot.Article = CopySource(*edtArticle_);
        return snapshot;
      },
      articleDocks_);
  articleDocks_->addDockWidget(Qt::RightDockWidgetArea, previewDock_);
  previewDock_->hide();
  connect(&previewDock_->AnotherAction(), &QAction::triggered, this,
          [this] { previewDock_->show(); });
  connect(edtArticle_, &ArticleEditor::textEdited, previewDock_, &PreviewDock::TemplateEdited);
  connect(edtArticle_, &QsciScintilla::textChanged, previewDock_, &PreviewDock::ArticleChanged);
  connect(jobs_, &JobGuard::busyChanged, previewDock_, [this](bool busy) {
    if (!busy) previewDock_->TemplateEdited();
  });

  connect(insightDock_, &InsightDock::passageActivated, insightMap_, &InsightMap::Jump);
  connect(insightDock_, &InsightDock::suggestRequested, this, [this](int index) {
    if (!SuggestVariants(index))
      statusBar()->showMessage(
          TranslatedText("This passage has no plain-text words the thesaurus knows."), 10000);
  });
  connect(insightDock_, &InsightDock::clearRequested, this, &MainWindow::ClearMap);
  connect(insightMap_, &InsightMap::changed, this, [this] {
    insightDock_->ShowEdited(insightMap_->Marks());
    edtArticle_->Lexer().SetUnderMap(insightMap_->PaintedCount() > 0);
  });
}

void MainWindow::MakeUniquenessMap() {
  if (jobs_->Busy()) return;
  // The snapshot: the prepared request owns copies of all it reads but the
  // template, which the worker makes from the editor's text (a big one is
  // neither copied whole nor converted on the window's thread).
  std::shared_ptr<TPreparedInsight> prepared;
  try {
    // The same trial as the command line's (iterations, time, seed,
    // workers), so that both give the same estimate and range for the same
    // settings; it runs in the background and can be cancelled.
    prepared = PrepareInsight(app_.Project(), app_.Generation(), app_.WordLists(), false,
                              TInsightSettings{}, false);
  } catch (const std::exception& e) {
    ShowError(ToQt(e.what()));
    return;
  }
  const int maxMatch = prepared->Insight.MaxMatch;
  auto result = std::make_shared<TInsightResult>();
  auto places = std::make_shared<std::vector<InsightMap::Place>>();
  auto ran = std::make_shared<bool>(false);
  const TMsgArray& messages = app_.Messages();
  auto promise = std::make_shared<std::promise<std::shared_ptr<const std::string>>>();
  std::shared_future<std::shared_ptr<const std::string>> text = promise->get_future().share();

  JobGuard::Show show;
  show.Status = TranslatedText("Making the uniqueness map...");
  const bool started = jobs_->Run(
      *insightJob_, std::move(show),
      [prepared, result, places, ran, text, &messages](TProgressSink& sink) {
        while (text.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
          if (sink.Cancelled()) return;
        if (!text.get()) return;
        SetInsightTemplate(*prepared, JoinLinesCrLf(SplitLines(Utf8ToCp1251(*text.get()))));
        *result = RunInsight(*prepared, messages, &sink);
        *places = PassagePlaces(result->Report, prepared->Insight.TemplateText);
        *ran = true;
      },
      [this, result, places, ran, maxMatch](bool) {
        if (jobs_->Stopping() || !*ran) return;
        insightMap_->Show(*places);
        insightDock_->ShowResult(*result, maxMatch, *places);
        insightDock_->show();
        insightDock_->raise();
        commands_->At("mClearMap").setEnabled(true);
        ++insightRuns_;
      });
  if (!started) return;
  mapText_ = std::move(promise);
  mapCopy_->Start(CopySource(*edtArticle_));
}

void MainWindow::DropProjectViews() {
  problems_->Clear();
  ClearMap();
  previewDock_->ProjectReplaced();
  UpdateStatus();
}

void MainWindow::ClearMap() {
  insightMap_->Clear();
  insightDock_->Clear();
  commands_->At("mClearMap").setEnabled(false);
}

}  // namespace vb::ui
