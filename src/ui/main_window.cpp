#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/run_summary.h"
#include "text/cp1251.h"
#include "text/files.h"
#include "text/strings.h"
#include "ui/command_table.h"
#include "ui/dialogs/compare_results_window.h"
#include "ui/dialogs/dialog_settings.h"
#include "ui/dialogs/load_progress.h"
#include "ui/dialogs/preferences_dialog.h"
#include "ui/editor/article_aids.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/bracket_worker.h"
#include "ui/editor/editor_setup.h"
#include "ui/editor/template_lexer.h"
#include "ui/error_report.h"
#include "ui/jobs/job_guard.h"
#include "ui/pages/compare_page.h"
#include "ui/pages/generation_page.h"
#include "ui/pages/links_page.h"
#include "ui/pages/results_page.h"
#include "ui/pages/synonyms_panel.h"
#include "ui/platform/background_job.h"
#include "ui/platform/colors.h"
#include "ui/platform/project_signals.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/shell_open.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"
#include "ui/settings_service.h"
#include "ui/version.h"
#include "ui/widgets/notice_bar.h"
#include "ui/window_layout_settings.h"

namespace vb::ui {
namespace {

// Status panel 3: the project's path, shortened in the middle to fit.
class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  void SetFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    Elide();
  }
  QString FullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Elide();
  }
  QSize minimumSizeHint() const override { return QSize(20, QLabel::minimumSizeHint().height()); }

 private:
  void Elide() {
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, std::max(width() - 4, 0)));
  }
  QString full_;
};

QAction* MakeAction(QObject* owner, const char* name, const QString& caption,
                    const QKeySequence& key = {}) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}

}  // namespace

MainWindow::MainWindow(TAppContext& app, MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      options_(std::move(options)),
      presenter_(this),
      guiPresenter_(*this, &progressHiding_),
      ask_(this),
      dialogs_(ask_, app.WindowSettings().Folders) {
  setObjectName("frmMain");
  setWindowTitle("Velbrook");
  setMinimumSize(600, 435);
  resize(610, 435);
  move(276, 264);
  progressHiding_.SetTarget(options_.Presenter ? options_.Presenter : &presenter_);
  app_.SetPresenter(&guiPresenter_);
  app_.SetDialogs(&dialogs_);
  // Every view connects to the project's signals as it is built.
  projectSignals_ = new ProjectSignals(app_.Project(), this);

  jobs_ = new JobGuard(*this);
  loadJob_ = new BackgroundJob(this);
  searchJob_ = new BackgroundJob(this);
  BuildActions();
  BuildCommands();
  connect(jobs_, &JobGuard::busyChanged, commands_, &CommandTable::SetBusy);
  BuildArticlePage();
  BuildLinksPage();
  BuildWorkPages();
  BuildDocks();
  TakeViewCommands();
  BuildLanguageTools();
  BuildMenus();
  AcceptDroppedFiles();
  BuildStatusBar();
  // Whatever a job's worker throws (a run, the map, the preview) is
  // reported here, and the window goes on.
  for (BackgroundJob* job : findChildren<BackgroundJob*>())
    connect(job, &BackgroundJob::failed, this, &MainWindow::ShowError);
  ReleaseEditorKeys();
  // What a settings binder cannot read or write is told once the reading
  // or writing is over, in one message.
  settings_ = std::make_unique<SettingsService>(
      app_, WindowParts{this, pcPages_, articleDocks_, tbArtButtons_, tbSyn_, splArt_},
      [this](const QString& text) { ShowError(text); });
  StartUp();
}

MainWindow::~MainWindow() {
  if (toolsLoader_.valid()) toolsLoader_.wait();
  // A worker waiting for an answer is let go, and every job has ended
  // before what it may use goes.
  guiPresenter_.Abort();
  for (BackgroundJob* job : findChildren<BackgroundJob*>()) {
    job->Cancel();
    job->Wait();
  }
  brackets_->Stop();
  delete projectSignals_;
  app_.Project().LendArticle({});
  app_.SetPresenter(nullptr);
  app_.SetDialogs(nullptr);
}

// --- Building ----------------------------------------------------------------

void MainWindow::BuildActions() {
  btnWordWrap_ = MakeAction(this, "btnWordWrap", "Word wrap");
  btnWordWrap_->setCheckable(true);
  // The checks and the editor's wrapping follow the project's options.
  connect(btnWordWrap_, &QAction::triggered, this,
          [this] { app_.Project().ToggleOption(TProjectOption::WordWrap); });
  auto option = [this](const char* name, const char* caption, TProjectOption which) {
    QAction* a = MakeAction(this, name, caption);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, which] { app_.Project().ToggleOption(which); });
    return a;
  };
  mDeleteSpaces_ = option("mDeleteSpaces", "Delete spaces before punctuation marks",
                          TProjectOption::DeleteSpaces);
  mCapSent_ = option("mCapSent", "Each sentence begins with capital letter",
                     TProjectOption::CapitalizeSentences);
  mInsSpace_ =
      option("mInsSpace", "Insert space after punctuation marks", TProjectOption::InsertSpaces);
  mDelExtraSpaces_ =
      option("mDelExtraSpaces", "Delete superfluous spaces", TProjectOption::DeleteExtraSpaces);
  mLoadLast_ = MakeAction(this, "mLoadLast", "Load last project on start");
  mLoadLast_->setCheckable(true);
  connect(mLoadLast_, &QAction::toggled, this,
          [this](bool on) { app_.WindowSettings().LoadLastProject = on; });
}

void MainWindow::BuildArticlePage() {
  pcPages_ = new QTabWidget(this);
  pcPages_->setObjectName("pcPages");
  // Every page's tab stays in view: long captions are shortened, never
  // hidden behind scroll arrows.
  pcPages_->setUsesScrollButtons(false);
  pcPages_->setElideMode(Qt::ElideRight);
  // A notice from start-up stands above the pages, where nothing paints
  // over it and it stays until it is closed.
  auto* central = new QWidget(this);
  central->setObjectName("panCentral");
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(2);
  notice_ = new NoticeBar(central);
  centralLayout->addWidget(notice_);
  centralLayout->addWidget(pcPages_, 1);
  setCentralWidget(central);

  auto* tsArticle = new QWidget;
  tsArticle->setObjectName("tsArticle");
  auto* pageLayout = new QVBoxLayout(tsArticle);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  articleDocks_ = new QMainWindow(tsArticle);
  // A main window is made a window of its own; this one lives in the page.
  articleDocks_->setWindowFlags(Qt::Widget);
  articleDocks_->setObjectName("ArticleDocks");
  articleDocks_->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  pageLayout->addWidget(articleDocks_);
  articleDocks_->show();
  edtArticle_ = new ArticleEditor(articleDocks_);
  articleDocks_->setCentralWidget(edtArticle_);
  pcPages_->addTab(tsArticle, "Article");
  BuildArticleToolbar();
  BuildSynonymsWindow();

  edtArticle_->addAction(&synPanel_->AddAction());
  connect(edtArticle_, &ArticleEditor::textEdited, this,
          [this] { app_.Project().ArticleEdited(); });
  // The caret has moved only once the editor has handled the event: the
  // status bar follows right after.
  statusTimer_ = new QTimer(this);
  statusTimer_->setSingleShot(true);
  statusTimer_->setInterval(0);
  connect(statusTimer_, &QTimer::timeout, this, &MainWindow::UpdateStatus);
  connect(edtArticle_, &ArticleEditor::statusChanged, statusTimer_, qOverload<>(&QTimer::start));
}

// The article toolbar with the editor's aids: markup insertion, marking,
// find and replace; bracket marks.
void MainWindow::BuildArticleToolbar() {
  tbArtButtons_ = new QToolBar("Article toolbar", articleDocks_);
  tbArtButtons_->setObjectName("tbArtButtons");
  tbArtButtons_->setAllowedAreas(Qt::AllToolBarAreas);
  tbArtButtons_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  commands_->Fill(*tbArtButtons_, {"btnLoad", "btnWordWrap"});
  articleDocks_->addToolBar(Qt::TopToolBarArea, tbArtButtons_);

  aids_ = new ArticleAids(*edtArticle_, app_.Messages(), ask_, this);
  aids_->SetErrorHandler([this](const QString& text) { ShowError(text); });
  aids_->AddToToolbar(*tbArtButtons_);
  connect(aids_, &ArticleAids::note, this,
          [this](const QString& text) { statusBar()->showMessage(text, 8000); });
  brackets_ = new BracketWorker(*edtArticle_, this);
  connect(edtArticle_, &QsciScintilla::cursorPositionChanged, brackets_,
          &BracketWorker::CaretMoved);
}

// The Synonyms tool window: word list, splitter, synonyms memo.
void MainWindow::BuildSynonymsWindow() {
  SynonymsPanel::Hooks synHooks;
  synHooks.lowerCase = [this] { return settings_->Preferences().ConvertToLowercase; };
  synHooks.ask = &ask_;
  synPanel_ = new SynonymsPanel(app_.Project(), *projectSignals_, app_.Messages(), *edtArticle_,
                                *aids_, std::move(synHooks), *articleDocks_);
  tbSyn_ = &synPanel_->Dock();
  splArt_ = &synPanel_->Area();
}

void MainWindow::BuildLinksPage() {
  linksPage_ = new LinksPage(app_.Project(), *projectSignals_, app_.Messages(), *edtArticle_, this);
  pcPages_->addTab(&linksPage_->Page(), "Links");
  connect(linksPage_, &LinksPage::linkAdded, this, [this] {
    pcPages_->setCurrentWidget(&linksPage_->Page());
    linksPage_->Address().setFocus();
  });
  edtArticle_->addAction(&linksPage_->AddAction());
  connect(aids_, &ArticleAids::wordOrSelectionChanged, &linksPage_->AddAction(),
          &QAction::setEnabled);
}

// --- Work pages ----------------------------------------------------------------

void MainWindow::BuildWorkPages() {
  genPage_ = new GenerationPage(app_, *jobs_, ask_);
  genPage_->setObjectName("tsGen");
  connect(genPage_, &GenerationPage::runEnded, this, [this] {
    // Each statistics line says what it measures when pointed at.
    QListWidget* stats = genPage_->StatisticsList();
    for (int i = 0; i < stats->count(); ++i)
      stats->item(i)->setToolTip(ToQt(RunStatisticNote(static_cast<size_t>(i))));
    resPage_->ShowRun();
    pcPages_->setCurrentWidget(resPage_);
    resPage_->Articles()->setFocus();
  });
  connect(genPage_, &GenerationPage::failed, this, &MainWindow::ShowError);
  pcPages_->addTab(genPage_, "Clone/Multiply articles");
  resPage_ = new ResultsPage(app_, ask_);
  resPage_->setObjectName("tsResults");
  resPage_->PublishSettings();
  pcPages_->addTab(resPage_, "Clone results");
  connect(resPage_, &ResultsPage::saveFailed, this, &MainWindow::ShowError);
  connect(resPage_, &ResultsPage::saved, this,
          [this](const QString& text) { statusBar()->showMessage(text, 8000); });
  compPage_ = new ComparePage(app_, *jobs_, ask_);
  connect(compPage_, &ComparePage::resultsReady, this, [this] {
    ShowCompareResults(compPage_->LastOutcome().Stats, compPage_->LastOutcome().Matches);
  });
  compPage_->setObjectName("tsCompare");
  pcPages_->addTab(compPage_, "Compare");
}

// The compare results window over the statistics, modal.
void MainWindow::ShowCompareResults(const std::vector<TCompareStat>& stats,
                                    const TRowMatchSource& matches) {
  CompareResultsWindow::Setup setup;
  setup.Ask = &ask_;
  setup.Condition = &settings_->DialogValues().SaveCondition();
  setup.Folder = &app_.WindowSettings().Folders.OpenFolder;
  setup.MaxMatch = app_.Generation().MaxMatch;
  CompareResultsWindow window(stats, matches, app_.Messages(),
                              settings_->DialogValues().CompareWindow(), setup, this);
  connect(&window, &CompareResultsWindow::saveFailed, this, &MainWindow::ShowError);
  connect(&window, &CompareResultsWindow::saved, this,
          [this](const QString& text) { ask_.Tell("CompareSaved", text); });
  ask_.Run("CompareResultsWindow", window);
  // Its place and the last save condition are kept at once, not only when the
  // program closes.
  settings_->Save();
}

// The work pages show what the settings brought.
void MainWindow::ShowWorkPageSettings() {
  genPage_->ShowSettings();
  resPage_->ShowSettings();
  compPage_->ShowSettings();
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("stsMain");
  MarkUntranslated(bar);
  for (int i = 0; i < 4; ++i) {
    QLabel* panel = i == 3 ? new ElidedLabel(bar) : new QLabel(bar);
    panel->setObjectName(QString("stsMainPanel%1").arg(i));
    panel->setMinimumWidth(i == 3 ? 20 : 70);
    if (i < 3) panel->setAlignment(Qt::AlignCenter);
    bar->addWidget(panel, i == 3 ? 1 : 0);
    statusPanels_.push_back(panel);
  }
}

// --- Start-up ------------------------------------------------------------------

// The window and the message catalogue are translated before anything else
// of start-up; every other window translates itself when it is created.
void MainWindow::TranslateWindow() {
  translator_ = std::make_unique<UiTranslator>(options_.LanguageFile, options_.InterfaceLanguage);
  if (options_.Collect != TTranslationCollecting::Off) {
    translator_->Core().SetCollecting(options_.Collect);
    translator_->Core().SetCollectedFile(options_.CollectFile);
  }
  // The caption is the product's name and version; what the window holds is
  // translated.
  MarkChildrenOnly(this);
  msgNode_ = std::make_unique<TMsgArrayNode>(app_.Messages());
  translator_->Translate(this, {msgNode_.get()});
}

void MainWindow::StartUp() {
  TranslateWindow();
  AfterTranslation();
  versionedCaption_ = QString("Velbrook %1.%2.%3 build %4")
                          .arg(VELBROOK_VERSION_MAJOR)
                          .arg(VELBROOK_VERSION_MINOR)
                          .arg(VELBROOK_VERSION_PATCH)
                          .arg(VELBROOK_BUILD_NUMBER);
  QApplication::setApplicationDisplayName(QString());

  // The editor preferences, applied before the application's settings are
  // read.
  settings_->Load();
  ApplyPreferences();

  FollowProject();
  // Opening a big starting project takes a moment: the cursor says so.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  startup_ = app_.StartUp(options_.Arguments);
  settings_->ApplyLayout();
  ShowWorkPageSettings();
  mLoadLast_->setChecked(app_.WindowSettings().LoadLastProject);
  BuildLanguageMenu();
  QApplication::restoreOverrideCursor();
  if (!startup_.Project.Error.empty()) ShowError(ToQt(startup_.Project.Error));
  // A settings file that was there but not read: said once, without a dialog.
  if (!startup_.SettingsProblem.empty()) notice_->ShowNotice(PathToQt(startup_.SettingsProblem));
  if (startup_.Language.NoLanguage) app_.Messages().ShowMsg("MsgNoLang");
  edtArticle_->setFocus();
}

void MainWindow::BuildLanguageMenu() {
  mmLang_->clear();
  for (QAction* a : langGroup_->actions()) langGroup_->removeAction(a);
  const auto& items = app_.LanguageItems();
  for (size_t i = 0; i < items.size(); ++i) {
    QAction* a = mmLang_->addAction(ToQt(items[i].Caption));
    a->setObjectName(QString("mLang%1").arg(i));
    a->setCheckable(true);
    a->setChecked(items[i].Checked);
    a->setStatusTip(PathToQt(items[i].Hint));
    MarkUntranslated(a);  // the language's own name
    langGroup_->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] {
      app_.ChooseLanguage(i);
      BuildLanguageMenu();
    });
  }
  FollowArticleLanguage();
}

void MainWindow::RebuildRecentMenu() {
  mRecent_->clear();
  const auto& items = app_.Project().RecentProjects().Items();
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string file = items[i];
    QAction* a = mRecent_->addAction(QString("&%1 %2").arg(i + 1).arg(PathToQt(file)));
    a->setObjectName(QString("MRU%1").arg(i));
    MarkUntranslated(a);  // a path
    connect(a, &QAction::triggered, this, [this, file] { OpenRecentProject(file); });
  }
  mRecent_->setEnabled(!items.empty());
}

// --- Views -------------------------------------------------------------------

bool MainWindow::EditPreferences() {
  PreferencesDialog dialog(settings_->Preferences(), ask_, this);
  if (!ask_.Run("PreferencesDialog", dialog)) return false;
  settings_->SetPreferences(dialog.Result());
  ApplyPreferences();
  return true;
}

void MainWindow::ApplyPreferences() {
  const TEditorPreferences& prefs = settings_->Preferences();
  edtArticle_->ApplyPreferences(prefs);
  for (int i = 0; i < 2; ++i) {
    const TSchemeStyle style =
        prefs.Scheme(i == 0 ? TSchemeItem::MatchedBrackets : TSchemeItem::InvalidBrackets);
    brackets_->SetColors(i, ToQColor(style.Foreground), ToQColor(style.Background));
  }
  brackets_->SetEnabled(prefs.HighlightBrackets);
  const QFont font = EditorFont(prefs);
  synPanel_->SetListFont(font);
  linksPage_->SetListFont(font);
  resPage_->SetEditorFont(font);
  synPanel_->ShowSelected();
}

void MainWindow::ApplyWordWrap() {
  // Wrapping a big text measures every line of it on the window's thread
  // (a jump to its end then waits for all of them): above the limit the
  // text is shown unwrapped, and the status bar says why.
  const bool big = edtArticle_->length() > kWrapLimitBytes;
  const bool wrap = app_.Project().WordWrap() && !big;
  edtArticle_->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
  if (app_.Project().WordWrap() && big)
    statusBar()->showMessage(
        TranslatedText("Word wrap is off for this article: it is larger than %1 MB")
            .arg(kWrapLimitBytes >> 20));
}

QListView& MainWindow::SynonymWords() const { return synPanel_->List(); }
QListView& MainWindow::LinksList() const { return linksPage_->List(); }
QLineEdit& MainWindow::LinkAddress() const { return linksPage_->Address(); }
QPlainTextEdit& MainWindow::LinkAnchors() const { return linksPage_->Anchors(); }

void MainWindow::ShowProjectPath() {
  projectPath_ = PathToQt(app_.Project().LastProject());
  // The path is an argument of the caption, never part of its format.
  // "[*]" shows the unsaved-changes mark; one in the path stays as it is.
  QString shown = projectPath_;
  shown.replace("[*]", "[*][*]");
  setWindowTitle(versionedCaption_ + " [" + shown + "][*]");
  UpdateProjectPanel();
}

void MainWindow::UpdateProjectPanel() {
  static_cast<ElidedLabel*>(statusPanels_[3])->SetFullText(projectPath_);
}

void MainWindow::UpdateStatus() {
  statusPanels_[0]->setText(edtArticle_->CaretText());
  statusPanels_[1]->setText(QString::number(edtArticle_->CharacterCount()));
  statusPanels_[2]->setText(edtArticle_->OverwriteMode() ? modifyText_ : insertText_);
}

void MainWindow::ShowError(const QString& text) { progressHiding_.Present(ErrorDialog(text)); }

// --- Commands ----------------------------------------------------------------

void MainWindow::NewProject() {
  Guard([this] { app_.Commands().NewProject(); });
}

void MainWindow::OpenProject() {
  if (jobs_->Busy()) return;
  std::optional<std::string> file;
  Guard([this, &file] {
    if (app_.Commands().QuerySaveProject()) file = dialogs_.AskOpenFileName();
  });
  if (file && !file->empty()) LoadProjectFile(*file);
}

void MainWindow::SaveProject() {
  if (!MayStoreArticle()) return;
  Guard([this] { app_.Commands().SaveProject(); });
}

void MainWindow::SaveProjectAs() {
  if (!MayStoreArticle()) return;
  Guard([this] { app_.Commands().SaveProjectAs(); });
}

void MainWindow::OpenRecentProject(const std::string& chosen) {
  if (jobs_->Busy()) return;
  // The menu item that names the file goes when the menu is rebuilt.
  const std::string file = chosen;
  if (!IsExistingFile(file)) {
    // The entry leaves the list, with a message saying why.
    Guard([this, &file] { app_.Commands().OpenRecent(file); });
    RebuildRecentMenu();
    return;
  }
  bool mayLoad = false;
  Guard([this, &mayLoad] { mayLoad = app_.Commands().QuerySaveProject(); });
  if (mayLoad) LoadProjectFile(file);
}

void MainWindow::LoadProjectFile(const std::string& file) {
  // A big file shows its bytes read from the start, a small one once the
  // load has taken a moment; the wait cursor says the window is busy.
  JobGuard::Show show;
  show.Status = BytesReadText(0, 0);
  show.StatusOf = [](const BackgroundJob& job) { return BytesReadText(job.Done(), job.Total()); };
  show.DelayMs = kLoadProgressDelayMs;
  show.ShowAtTotal = kLoadProgressBigFileBytes;
  show.BusyCursor = true;
  auto read = std::make_shared<std::optional<TIniFile>>();
  const TMsgArray& messages = app_.Messages();
  jobs_->Run(
      *loadJob_, std::move(show),
      [read, file, &messages](TProgressSink& sink) {
        *read = TProjectCommands::ReadProjectFile(messages, file, &sink);
      },
      [this, read, file](bool) {
        // Cancelled while reading, or the window is closing: nothing changes.
        if (*read && !jobs_->Stopping())
          Guard([&] { app_.Commands().ApplyProjectFile(file, std::move(**read)); });
        RebuildRecentMenu();
      });
}

void MainWindow::ExportSynonyms() {
  Guard([this] { app_.Commands().ExportSynonyms(); });
}

void MainWindow::LoadArticle() {
  if (!MayReplaceArticle()) return;
  const auto file = dialogs_.AskArticleFileName();
  if (!file || file->empty()) return;
  QFile in(PathToQt(*file));
  if (!in.open(QIODevice::ReadOnly)) {
    ShowError(PathToQt(*file) + ": " + in.errorString());
    return;
  }
  const QByteArray bytes = in.readAll();
  // One step of the editor's undo history; the edit sets Modified.
  edtArticle_->ReplaceTextUndoable(
      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A tool window restored floating was made before this window was shown:
  // it comes up in front of it once this one is mapped.
  QTimer::singleShot(0, this, [this] { settings_->RaiseFloatingDocks(); });
  FitIntoScreen();
  // The frame is known only once the window manager has framed the window.
  QTimer::singleShot(0, this, &MainWindow::FitIntoScreen);
  // A note given before the window was shown (a big article opened from
  // the command line) would be drawn over the status panels: shown again,
  // it takes their place as a note does.
  QTimer::singleShot(0, this, [this] {
    if (const QString note = statusBar()->currentMessage(); !note.isEmpty()) {
      statusBar()->clearMessage();
      statusBar()->showMessage(note);
    }
  });
}

void MainWindow::FitIntoScreen() {
  const QScreen* s = screen();
  if (!s || isMaximized() || isFullScreen()) return;
  const QRect area = s->availableGeometry();
  const QRect inner = geometry();
  const QRect outer = frameGeometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  setMinimumSize(minimumSize().boundedTo(room));
  QRect placed(inner.topLeft(), inner.size().boundedTo(room));
  placed.moveLeft(std::clamp(placed.left(), area.left() + frame.left(),
                             area.right() - frame.right() - placed.width() + 1));
  placed.moveTop(std::clamp(placed.top(), area.top() + frame.top(),
                            area.bottom() - frame.bottom() - placed.height() + 1));
  if (placed != inner) setGeometry(placed);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing during a job stops it; the window closes once it has ended and
  // its progress window is gone.
  if (jobs_->Busy()) {
    jobs_->StopThen([this] { close(); });
    event->ignore();
    return;
  }
  // A save that is cancelled or fails keeps the window open: nothing is lost.
  if (app_.Project().Modified() && !MayStoreArticle()) {
    event->ignore();
    return;
  }
  bool mayClose = false;
  Guard([this, &mayClose] { mayClose = app_.Commands().CloseQuery(); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  settings_->Save();
  brackets_->Stop();
  event->accept();
}

}  // namespace vb::ui
