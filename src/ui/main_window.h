// TfrmMain: the program's one main window. It shows the application
// context's project (the article editor with its Synonyms panel and
// toolbar, the Links page, the work pages), forwards the menu commands to
// the core's commands, keeps the caption and status bar in step with the
// project, and stores its layout with the application settings. It owns no
// logic of its own beyond showing and forwarding. GUI thread only.
#pragma once

#include <QActionGroup>
#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "config/editor_preferences.h"
#include "config/msg_array_node.h"
#include "language/passage_variants.h"
#include "project/dictionary_search.h"
#include "project/project_import.h"
#include "similarity/compare_stat.h"
#include "ui/dialogs/gui_thread_presenter.h"
#include "ui/dialogs/message_box_presenter.h"
#include "ui/dialogs/progress_window.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"
#include "ui/platform/user_dialogs.h"
#include "ui/settings_service.h"

class QMenuBar;

namespace vb::ui {

class ArticleEditor;
class ComparePage;
class GenerationPage;
class ResultsPage;
class ArticleAids;
class BackgroundJob;
class ChunkedCopy;
class InsightDock;
class NoticeBar;
class JobGuard;
class InsightMap;
class PreviewDock;
class BracketWorker;
class CommandTable;
class LinksPage;
class PreferencesDialog;
class ProblemsPanel;
class SpellingDecorator;
class ThesaurusMenu;
class ProjectSignals;
class SynonymsPanel;
class DialogSettings;
class SettingsService;

struct MainWindowOptions {
  std::vector<std::string> Arguments;  // command-line arguments after the program name
  std::string ProgramDir;              // where readme.txt is looked up first
  // Tests: a presenter answering the catalogue's questions and receiving
  // the window's error messages ("ErrorBox") instead of message boxes.
  TMsgPresenter* Presenter = nullptr;
  // Interface translation: the language file and the language to translate
  // into (empty: English). Collecting: the texts of every window are
  // gathered instead and written to CollectFile (empty: beside the language
  // file) when the window is destroyed.
  std::string LanguageFile;
  std::string InterfaceLanguage;
  TTranslationCollecting Collect = TTranslationCollecting::Off;
  std::string CollectFile;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Runs the start-up sequence: settings, starting project, article
  // language, the views. The context must outlive the window.
  MainWindow(TAppContext& app, MainWindowOptions options, QWidget* parent = nullptr);
  ~MainWindow() override;

  TAppContext& App() { return app_; }
  ArticleEditor& Editor() const { return *edtArticle_; }
  ArticleAids& Aids() const { return *aids_; }
  BracketWorker& Brackets() const { return *brackets_; }
  LinksPage& Links() const { return *linksPage_; }
  // What the compare results window and its condition dialog keep.
  DialogSettings& DialogValues() const { return settings_->DialogValues(); }
  SynonymsPanel& Synonyms() const { return *synPanel_; }
  QListView& SynonymWords() const;
  QListView& LinksList() const;
  QLineEdit& LinkAddress() const;
  QPlainTextEdit& LinkAnchors() const;
  QTabWidget& Pages() const { return *pcPages_; }
  NoticeBar& Notice() const { return *notice_; }
  // Makes the window, its frame included, fit the available area of its
  // screen (a scaled or small screen), shrinking it and its least size as
  // far as needed. Done each time the window is shown.
  void FitIntoScreen();
  QDockWidget& SynonymsWindow() const { return *tbSyn_; }
  QToolBar& ArticleToolbar() const { return *tbArtButtons_; }
  QMainWindow& ArticleDocks() const { return *articleDocks_; }
  QLabel& StatusPanel(int index) const { return *statusPanels_[static_cast<size_t>(index)]; }
  FileDialogs& Dialogs() { return dialogs_; }
  // The one way the window asks the user (tests script it).
  UserDialogs& Ask() { return ask_; }
  // The work pages.
  GenerationPage& GenPage() const { return *genPage_; }
  ResultsPage& ResPage() const { return *resPage_; }
  ComparePage& CompPage() const { return *compPage_; }
  MessageBoxPresenter& Presenter() { return presenter_; }
  // The one busy state: while a long job runs, what may not run beside it
  // is disabled (menus included).
  JobGuard& Jobs() const { return *jobs_; }
  UiTranslator& Translator() const { return *translator_; }
  const TEditorPreferences& Preferences() const { return settings_->Preferences(); }
  // The caption before " [path]": "Velbrook 0.3.0 build 12".
  QString VersionedCaption() const { return versionedCaption_; }
  // What start-up found (for the tests and the status line).
  const TStartupResult& Startup() const { return startup_; }

  // The commands, as the menu runs them (public for tests and shortcuts).
  void NewProject();
  void OpenProject();
  void SaveProject();
  void SaveProjectAs();
  void OpenRecentProject(const std::string& file);
  void ExportSynonyms();
  void ShowAbout();
  void LoadArticle();
  // "Synonymize" and the imports of "Tools" (main_window_tools.cpp).
  void Synonymize(TDictionarySearchKind kind);
  void ImportSynonyms(TSynonymImport kind);
  void ImportLinks();
  // "Edit preferences...": true when OK saved and applied them.
  bool EditPreferences();

  // Help: Qt's own about box; the read-me file with the desktop's opener,
  // else in a read-only viewer of the program's own.
  void ShowAboutQt();
  void ShowReadMe();
  // "Check template" (F8): the template and synonyms on screen are checked
  // on a worker; the Problems window shows the outcome.
  void CheckTemplate();
  // The writer's language tools: the spelling underline, the thesaurus in
  // the editor's context menu, and Synonymize from the system thesaurus.
  // The dictionary and thesaurus of the article language load on a worker
  // whenever the language changes; languageToolsLoaded follows.
  SpellingDecorator& Spelling() const { return *spelling_; }
  ThesaurusMenu& Thesaurus() const { return *thesaurusMenu_; }
  void SynonymizeFromThesaurus(TDictionarySearchKind kind);
  void FillLanguageContextMenu(QMenu& menu, const QPoint& at);
  // "Suggest variants" on passage `index` of the uniqueness map: the words
  // of a plain-text passage that the thesaurus knows, to spin in one step
  // (a dialog asks which); the map then runs again. False when the passage
  // is markup or protected, or nothing is known.
  bool SuggestVariants(int index);
  ProblemsPanel& Problems() const { return *problems_; }
  // Files dropped on the window: a project opens (after the save
  // question); a text file dropped on the article is inserted where it
  // falls, read as "Load article" reads it. True when the drop was taken.
  bool DropFiles(const QList<QUrl>& urls, QWidget* target, const QPoint& at);
  // The article editor's context menu, as a right click shows it.
  void FillEditorContextMenu(QMenu& menu);
  // Tests: how a file is handed to the desktop's opener (true: opened).
  void SetExternalOpener(std::function<bool(const std::string&)> opener) {
    opener_ = std::move(opener);
  }
  // "Uniqueness map" and "Clear map" of the Article menu
  // (main_window_insight.cpp).
  void MakeUniquenessMap();
  void ClearMap();
  InsightMap& Map() const { return *insightMap_; }
  InsightDock& MapDock() const { return *insightDock_; }
  BackgroundJob& InsightJob() const { return *insightJob_; }
  int InsightRuns() const { return insightRuns_; }  // maps shown so far
  PreviewDock& Preview() const { return *previewDock_; }

  // The one way the window reports a failure: a message through the
  // presenter, after any progress window has closed.
  void ShowError(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 Q_SIGNALS:
  void languageToolsLoaded();

 private:
  // The project's option items and "Load last project on start".
  void BuildActions();
  // The table of the window's commands, the views' commands taken into it,
  // and the menus and context menus made from it
  // (main_window_commands.cpp).
  void BuildCommands();
  void BuildEditCommands();
  void TakeViewCommands();
  void BuildMenus();
  // Runs a command of the table: what it throws is shown.
  void RunCommand(const std::function<void()>& command);
  void BuildArticlePage();
  void BuildArticleToolbar();
  void BuildSynonymsWindow();
  void BuildLinksPage();
  void BuildWorkPages();
  void ShowWorkPageSettings();
  void ShowCompareResults(const std::vector<TCompareStat>& stats, const TRowMatchSource& matches);
  void BuildStatusBar();
  // Files dropped on the window and its lists (main_window_desktop.cpp).
  void AcceptDroppedFiles();
  // After translation: the toolbar's tool tips name their keys; the
  // status bar's mode texts.
  void AfterTranslation();
  // Problems, the uniqueness map and the preview (main_window_insight.cpp).
  void BuildDocks();
  void StartUp();
  void TranslateWindow();
  void BuildLanguageMenu();
  void RebuildRecentMenu();
  // The caption and status panel 3 name the project's file.
  void ShowProjectPath();
  // The option items' checks and the editor's wrapping.
  void ShowOptions();
  // Another project is shown: what the window kept of the one before goes.
  void DropProjectViews();
  // Reads the project file on a worker, then makes it the project.
  void LoadProjectFile(const std::string& file);
  // Synonymize's job: `read` fills the synonym store on a worker (from a
  // dictionary file or the thesaurus); the list is finished and shown here.
  using SynonymReader = std::function<TDictionarySearchRun(
      TSynonymList& list, const TLanguageWordLists& lists, std::string_view article,
      TProgressSink& sink, const std::string& status)>;
  void RunSynonymSearch(SynonymReader read);
  void UpdateStatus();
  void UpdateProjectPanel();
  void ApplyPreferences();
  // The article editor's side (main_window_editor.cpp): the keys the
  // window's commands advertise are taken from the editor's own key map;
  // the window's own views follow the project's signals (the article, the
  // options, the caption and its unsaved-changes mark, the recent projects,
  // a project replaced); the editor lends the project its text, so every
  // read of the article sees what was typed; "Load article" asks before it
  // replaces an edited template.
  void ReleaseEditorKeys();
  void FollowProject();
  bool MayReplaceArticle();
  // Before a save: characters of the article Windows-1251 cannot hold are
  // named (line, column) and the user chooses to replace them with "?"
  // (done in the editor, as one undo step) or to go back. False: go back.
  bool MayStoreArticle();
  // Word wrap as the project says, but off (with a note) for a text above
  // kWrapLimitBytes.
  void ApplyWordWrap();
  static constexpr long kWrapLimitBytes = 4L << 20;
  // Text pasted or dropped in that holds such characters is named at once.
  void NameUnstorablePaste(const QByteArray& inserted);
  // Runs a command, showing what it throws; false when it threw.
  template <class F>
  bool Guard(F&& command) {
    try {
      command();
      return true;
    } catch (const std::exception& e) {
      ShowError(ToQt(e.what()));
      return false;
    }
  }
  // The language tools' commands, taken into the command table
  // (main_window_language.cpp).
  void BuildLanguageTools();
  void FollowArticleLanguage();

  TAppContext& app_;
  MainWindowOptions options_;
  MessageBoxPresenter presenter_;
  // Every message goes through this: no progress window hides a message.
  ProgressHidingPresenter progressHiding_;
  // The catalogue's presenter: messages of a job's worker are shown by
  // this thread.
  GuiThreadPresenter guiPresenter_;
  UserDialogs ask_;
  FileDialogs dialogs_;
  TStartupResult startup_;
  QString versionedCaption_;
  QString projectPath_;

  QTabWidget* pcPages_ = nullptr;
  NoticeBar* notice_ = nullptr;
  QMainWindow* articleDocks_ = nullptr;
  ArticleEditor* edtArticle_ = nullptr;
  QToolBar* tbArtButtons_ = nullptr;
  QDockWidget* tbSyn_ = nullptr;
  QSplitter* splArt_ = nullptr;
  std::vector<QLabel*> statusPanels_;
  QTimer* statusTimer_ = nullptr;

  QMenu* mFile_ = nullptr;
  QMenu* mmLang_ = nullptr;
  QMenu* mRecent_ = nullptr;
  QActionGroup* langGroup_ = nullptr;
  QAction* mLoadLast_ = nullptr;
  QAction* btnWordWrap_ = nullptr;
  QAction* mDeleteSpaces_ = nullptr;
  QAction* mCapSent_ = nullptr;
  QAction* mInsSpace_ = nullptr;
  QAction* mDelExtraSpaces_ = nullptr;
  ProjectSignals* projectSignals_ = nullptr;
  CommandTable* commands_ = nullptr;

  ProblemsPanel* problems_ = nullptr;
  SpellingDecorator* spelling_ = nullptr;
  ThesaurusMenu* thesaurusMenu_ = nullptr;
  QAction* mSpelling_ = nullptr;
  QAction* mSpinToStore_ = nullptr;
  std::string toolsLanguage_;      // the language the tools were loaded for
  std::vector<std::string> told_;  // languages whose missing files were told
  std::future<void> toolsLoader_;
  std::function<bool(const std::string&)> opener_;
  QString insertText_ = "Insert";
  QString modifyText_ = "Modify";

  std::unique_ptr<SettingsService> settings_;
  JobGuard* jobs_ = nullptr;
  BackgroundJob* loadJob_ = nullptr;
  BackgroundJob* searchJob_ = nullptr;
  // The interface translator and the message catalogue as it sees it.
  std::unique_ptr<TMsgArrayNode> msgNode_;
  std::unique_ptr<UiTranslator> translator_;

  // The work pages.
  GenerationPage* genPage_ = nullptr;
  ResultsPage* resPage_ = nullptr;
  ComparePage* compPage_ = nullptr;
  // Editor aids, bracket marks and the Links page commands.
  ArticleAids* aids_ = nullptr;
  BracketWorker* brackets_ = nullptr;
  LinksPage* linksPage_ = nullptr;
  SynonymsPanel* synPanel_ = nullptr;
  // Template insight.
  InsightMap* insightMap_ = nullptr;
  InsightDock* insightDock_ = nullptr;
  BackgroundJob* insightJob_ = nullptr;
  // The editor's text for the map's worker, copied in turns while the job
  // holds the window; the worker waits on the promise.
  ChunkedCopy* mapCopy_ = nullptr;
  std::shared_ptr<std::promise<std::shared_ptr<const std::string>>> mapText_;
  int insightRuns_ = 0;
  PreviewDock* previewDock_ = nullptr;
};

}  // namespace vb::ui
