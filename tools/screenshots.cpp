// velbrook-screenshots: renders the main window, each page and the dialogs
// built so far into PNG files, for people to look at. Run it under a real X
// server (scripts/screenshots.sh does).
// Usage: velbrook-screenshots OUT_DIR PROJECT.velproj
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include "app/app_context.h"
#include "config/interface_language.h"
#include "config/translation_file.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/compare_results_window.h"
#include "ui/dialogs/preferences_dialog.h"
#include "ui/dialogs/progress_window.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/bracket_worker.h"
#include "ui/editor/spelling_decorator.h"
#include "ui/insight/insight_dock.h"
#include "ui/insight/preview_dock.h"
#include "ui/insight/problems_panel.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui/pages/compare_page.h"
#include "ui/pages/generation_page.h"
#include "ui/pages/results_page.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_translations.h"

namespace {

// Pumps the event loop 20 times with 15 ms sleeps, about 300 ms, so layouts, timers and worker
// results are delivered before a grab.
void Settle() {
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(15);
  }
}

// Lets the window's long job end.
void AwaitJob(vb::ui::MainWindow& window) {
  // Polls the window's job guard until it is idle, then settles once more so the job's results are
  // painted.
  while (window.Jobs().Busy()) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  Settle();
}

}  // namespace

int main(int argc, char** argv) {
  // Both the output folder and the project are required; otherwise the program prints usage and
  // exits with code 2.
  if (argc < 3) {
    std::fprintf(stderr, "usage: velbrook-screenshots OUT_DIR PROJECT.velproj\n");
    return 2;
  }
  QApplication application(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  // Settles, then grabs the widget into OUT_DIR/name.png. On success it prints the path; on
  // failure it reports on stderr, and either way it goes on to the next shot.
  auto save = [&out](QWidget* w, const char* name) {
    Settle();
    const QString file = out + "/" + name + ".png";
    if (!w->grab().save(file))
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
      std::printf("%s\n", qPrintable(file));
  };

  vb::TAppContext app;
  vb::ui::MainWindowOptions options;
  options.Arguments = {argv[2]};
  options.ProgramDir = vb::ui::PathFromQt(QApplication::applicationDirPath());
  vb::ui::MainWindow window(app, options);
  window.resize(980, 640);
  window.show();
  Settle();
  // A synonym selected, so its highlighting shows, and the caret inside a
  // block, so its brackets are marked.
  window.Editor().setCursorPosition(0, 0);
  {
    vb::ui::ArticleEditor& editor = window.Editor();
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    long brace = -1;
    // Scans at most the first 4000 characters for the first '{'. The caret goes two past it,
    // inside the block. If there is no brace, the caret stays at 0.
    for (long pos = 0; pos < length && pos < 4000; ++pos)
      if (editor.SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos) == '{') {
        brace = pos;
        break;
      }
    if (brace >= 0) editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, brace + 2);
    if (window.SynonymWords().model()->rowCount() > 0)
      window.SynonymWords().setCurrentIndex(window.SynonymWords().model()->index(0, 0));
    // Remembers the bracket worker's result count, queues a job and waits up to 100 settles (about
    // 30 s) for the count to change.
    const int before = window.Brackets().Results();
    window.Brackets().QueueJob();
    for (int i = 0; i < 100 && window.Brackets().Results() == before; ++i) Settle();
  }
  save(&window, "main-window");

  // Spelling: a misspelt variant underlined, and the editor's context menu
  // on a word the thesaurus knows, drawn over the window where it opens.
  {
    vb::ui::ArticleEditor& editor = window.Editor();
    // Waits up to 400 settles for the spelling checker to become available before inserting text.
    for (int i = 0; i < 400 && !window.Spelling().Checker(); ++i) Settle();
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    // The misspelt variant is inserted at the start and removed again by the undo below.
    editor.insert("Our {recieve|receive} ");
    const int before = window.Spelling().Results();
    window.Spelling().CheckShown();
    for (int i = 0; i < 200 && window.Spelling().Results() == before; ++i) Settle();
    const QString text = editor.text();
    // Two characters into the first "garden". If the word is missing, indexOf gives -1 and the
    // position becomes 1.
    const long garden = static_cast<long>(text.indexOf("garden") + 2);
    // The menu's anchor is 8 pixels below the y that Scintilla reports for that position.
    const QPoint at(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION,
                                                          0UL, garden)),
                    static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION,
                                                          0UL, garden)) +
                        8);
    QMenu menu(&editor);
    window.FillEditorContextMenu(menu);
    window.FillLanguageContextMenu(menu, at);
    QMenu* synonyms = menu.findChild<QMenu*>("popupSynonyms");
    menu.popup(editor.viewport()->mapToGlobal(at));
    if (synonyms) synonyms->popup(menu.geometry().topRight());
    Settle();
    // Popup menus are separate top-level windows that the window's grab does not include, so each
    // is painted onto the shot at its offset from the window's origin.
    QPixmap shot = window.grab();
    {
      QPainter painter(&shot);
      const QPoint origin = window.mapToGlobal(QPoint(0, 0));
      painter.drawPixmap(menu.geometry().topLeft() - origin, menu.grab());
      if (synonyms && synonyms->isVisible())
        painter.drawPixmap(synonyms->geometry().topLeft() - origin, synonyms->grab());
    }
    const QString file = out + "/spelling.png";
    // This shot is saved directly rather than through save, so a failed write prints nothing.
    if (shot.save(file)) std::printf("%s\n", qPrintable(file));
    if (synonyms) synonyms->hide();
    menu.hide();
    editor.undo();
  }

  // The uniqueness map of the demo template with its dock, then the
  // preview of one article beside it.
  {
    // A change in InsightRuns marks the map as made; the wait is bounded to 2000 settles.
    const int before = window.InsightRuns();
    window.MakeUniquenessMap();
    for (int i = 0; i < 2000 && window.InsightRuns() == before; ++i) Settle();
    window.Editor().setCursorPosition(0, 0);
    save(&window, "uniqueness-map");
    window.MapDock().hide();
    window.Preview().show();
    // Waits for the preview to have made at least one article.
    for (int i = 0; i < 200 && window.Preview().Made() == 0; ++i) Settle();
    save(&window, "preview");
    window.Preview().hide();
    window.ClearMap();
  }

  // The work pages after real runs: a Multiply to the program window and a
  // Compare of rows, whose results window is shown with the condition dialog.
  window.GenPage().SetRunOptions(vb::TMultiplyRunOptions{.WorkerCount = 1, .Seed = 3});
  // With one worker and seed 3, the run asks for 200 articles into the program window with output
  // items 0 and 3 checked. ShowSettings puts these model values into the page's controls before
  // Multiply reads them.
  app.Generation().ArticleCount = 200;
  app.Generation().OutputType = vb::ToStored(vb::TOutputType::ProgramWindow);
  app.Generation().OutputOptions.SetHint("[0][3]");
  vb::LoadCheckedItems(app.Generation().OutputOptions);
  window.GenPage().ShowSettings();
  window.GenPage().Multiply();
  AwaitJob(window);
  // The results page with the kept articles' highest matches under the article.
  window.Pages().setCurrentWidget(&window.ResPage());
  save(&window, "results-histogram");
  window.Pages().setCurrentIndex(0);
  window.ResPage().HtmlHighlighting()->setChecked(true);
  window.CompPage().CompareType()->setCurrentIndex(vb::ToStored(vb::TCompareType::Rows));
  // The Compare page's rows are the first (up to six) articles, each collapsed by simplified onto
  // one line.
  if (auto* rows = window.CompPage().findChild<QPlainTextEdit*>("edtCompArticles")) {
    QStringList lines;
    for (int i = 0; i < 6 && i < window.ResPage().Articles()->count(); ++i) {
      window.ResPage().Articles()->setCurrentIndex(i);
      lines << window.ResPage().Editor()->text().simplified();
    }
    window.ResPage().Articles()->setCurrentIndex(0);
    rows->setPlainText(lines.join("\n"));
  }
  // The window's own handlers for resultsReady are removed, and this handler builds the results
  // window and condition dialog itself so both can be grabbed. Both are destroyed when the lambda
  // returns.
  QObject::disconnect(&window.CompPage(), &vb::ui::ComparePage::resultsReady, &window, nullptr);
  QObject::connect(&window.CompPage(), &vb::ui::ComparePage::resultsReady, [&] {
    vb::ui::CompareResultsWindow::Setup setup;
    setup.MaxMatch = app.Generation().MaxMatch;
    const vb::TCompareOutcome& outcome = window.CompPage().LastOutcome();
    vb::ui::CompareResultsWindow results(outcome.Stats, outcome.Matches, app.Messages(),
                                         window.DialogValues().CompareWindow(), setup, &window);
    results.show();
    save(&results, "compare-results");
    vb::ui::SaveConditionDialog condition(window.DialogValues().SaveCondition(), &results);
    condition.show();
    save(&condition, "save-condition");
  });
  window.CompPage().Compare();
  AwaitJob(window);

  // The names follow the order of the window's pages.
  const char* pages[] = {"page-article", "page-links", "page-generate", "page-results",
                         "page-compare"};
  // Every page at the given size, named with the suffix.
  auto savePages = [&](vb::ui::MainWindow& w, QSize size, const QString& suffix) {
    // Shoots every page at the given size, then restores the first page and the earlier size.
    const QSize before = w.size();
    w.resize(size);
    for (int i = 0; i < w.Pages().count(); ++i) {
      w.Pages().setCurrentIndex(i);
      save(&w, qPrintable(QString(pages[i]) + suffix));
    }
    w.Pages().setCurrentIndex(0);
    w.resize(before);
  };
  for (int i = 0; i < window.Pages().count(); ++i) {
    window.Pages().setCurrentIndex(i);
    save(&window, pages[i]);
  }
  window.Pages().setCurrentIndex(0);
  savePages(window, window.minimumSize(), "-min");
  savePages(window, QSize(1280, 900), "-1280");

  // The Synonyms window docked beside the editor turns its layout.
  window.ArticleDocks().addDockWidget(Qt::LeftDockWidgetArea, &window.SynonymsWindow());
  window.ArticleDocks().resizeDocks({&window.SynonymsWindow()}, {260}, Qt::Horizontal);
  save(&window, "synonyms-docked-left");
  window.ArticleDocks().addDockWidget(Qt::BottomDockWidgetArea, &window.SynonymsWindow());

  // Every page of the preferences dialog.
  {
    vb::ui::PreferencesDialog prefs(window.Preferences(), window.Ask(), &window);
    prefs.show();
    const char* names[] = {"prefs-editor", "prefs-display", "prefs-color-scheme", "prefs-files",
                           "prefs-additional"};
    for (int i = 0; i < prefs.Pages().count(); ++i) {
      prefs.Pages().setCurrentIndex(i);
      save(&prefs, names[i]);
    }
  }

  // The About box, the Article menu and the template check.
  {
    vb::ui::AboutDialog about(&window);
    about.show();
    save(&about, "about");
    window.Pages().setCurrentIndex(0);
    window.CheckTemplate();
    // Waits up to 100 settles for the template check to finish before the shot.
    for (int i = 0; i < 100 && window.Problems().Checks() == 0; ++i) Settle();
    save(&window, "problems");
    window.Problems().hide();
    if (auto* menu = window.findChild<QMenu*>("mArticle")) {
      menu->popup(window.mapToGlobal(QPoint(120, 20)));
      save(menu, "menu-article");
      menu->hide();
    }
  }

  {
    vb::ui::ProgressWindow progress(&window);
    progress.Start("Comparing texts...", 100);
    // The progress window is shown at 40 of 100.
    progress.SetPosition(40, 100);
    save(&progress, "progress");
  }

  // The save question, as the catalogue shows it.
  QTimer::singleShot(300, [&] {
    // The timer is set before ShowMsg opens its modal box. 300 ms later, it grabs whichever modal
    // widget is active and closes it, so that ShowMsg can return.
    if (QWidget* box = QApplication::activeModalWidget()) {
      save(box, "message-save");
      box->close();
    }
  });
  app.Messages().ShowMsg("MsgSave");
  app.Project().SetModified(false);
  window.close();

  // The main window and the preferences in Russian, when the program has
  // a language file with Russian texts.
  const std::string languageFile =
      vb::FindLanguageFile(vb::ui::PathFromQt(QApplication::applicationDirPath() + "/velbrook"));
  // The Russian shots are made only when the language file found beside the program has RU
  // entries.
  if (vb::LanguageFileHasEntriesFor(languageFile, "RU")) {
    // Qt's own buttons in Russian, as the program loads them before its window.
    vb::ui::InstallQtTranslations("RU");
    vb::ResetMsgSystemCaptions();
    // A separate context and window reuse the earlier options, adding the language file and RU.
    vb::TAppContext appRu;
    options.LanguageFile = languageFile;
    options.InterfaceLanguage = "RU";
    vb::ui::MainWindow windowRu(appRu, options);
    windowRu.resize(980, 640);
    windowRu.show();
    save(&windowRu, "main-window-ru");
    // 610 by 435 is shot under the "-ru-default" suffix, alongside the minimum and 1280 sizes.
    savePages(windowRu, QSize(610, 435), "-ru-default");
    savePages(windowRu, windowRu.minimumSize(), "-ru-min");
    savePages(windowRu, QSize(1280, 900), "-ru-1280");
    {
      vb::ui::SaveConditionDialog condition(windowRu.DialogValues().SaveCondition(), &windowRu);
      condition.show();
      save(&condition, "save-condition-ru");
    }
    vb::ui::PreferencesDialog prefs(windowRu.Preferences(), windowRu.Ask(), &windowRu);
    prefs.show();
    save(&prefs, "prefs-editor-ru");
    prefs.hide();
    {
      vb::ui::AboutDialog about(&windowRu);
      about.show();
      save(&about, "about-ru");
    }
    QTimer::singleShot(300, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        save(box, "message-save-ru");
        box->close();
      }
    });
    appRu.Messages().ShowMsg("MsgSave");
    // Qt's translations are switched back to EN before the Russian window closes.
    vb::ui::InstallQtTranslations("EN");
    appRu.Project().SetModified(false);
    windowRu.close();
  }
  // Exits with 0 even when some shots failed; failures appear only on stderr.
  return 0;
}
