// TAppContext: the program's composition, built once by a front end (the
// window or the command line) and used for the whole session. It owns the
// project with its binder and commands, the generation and window settings,
// the one root component "frmMain" that the binders see, the application
// settings binder "Wreg1" over the store at "\Software\Tesselin\Velbrook",
// the message catalogue, the article language, the generated articles and
// the result of the last Multiply run. Dialogs and messages are drawn by the
// front end through the presenter and the dialogs it hands in.
//
// Settings are read by LoadSettings and written only by SaveSettings: a
// context that never calls SaveSettings never writes the settings store.
// Every method is for the user-interface thread but ExecuteMultiplyJob;
// RunMultiply blocks the calling thread until the run has ended.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_form.h"
#include "app/run_preparation.h"
#include "config/language_options.h"
#include "config/msg_array.h"
#include "config/registry_store.h"
#include "config/wreg.h"
#include "generation/clone_thread.h"
#include "generation/multiply_run.h"
#include "project/project.h"
#include "project/project_commands.h"
#include "project/project_dialogs.h"
#include "threads/progress.h"

namespace vb {

// The settings store could not be written: file name and reason.
class EAppSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TAppOptions {
  // Folders searched for "*.lngopt" files, in order; empty: next to the
  // program, then the installed data folder.
  std::vector<std::string> DataFolders;
  // Where the settings store lives; none: from the environment.
  std::optional<TRegistryLocations> Registry;
};

// How the starting project was chosen (start-up, the command-line rule).
struct TStartingProject {
  enum class TSource {
    Argument,     // the first argument naming an existing file
    LastProject,  // "Load last project on start" with the stored last project
    None,         // nothing opened; LastProject is empty
  };
  TSource Source = TSource::None;
  std::string File;  // the file opened or tried; empty for None
  bool Loaded = false;
  // Why an argument named no file, and why loading failed (file and reason),
  // one line each; the project is then as before.
  std::string Error;
};

// The article language taken at start-up.
struct TLanguageStart {
  // No "*.lngopt" file was found: the front end shows "MsgNoLang" and the
  // word lists stay empty.
  bool NoLanguage = false;
  int Chosen = -1;  // menu item taken, -1 with NoLanguage
};

struct TStartupResult {
  bool SettingsLoaded = false;  // false: the store could not be opened
  // One line naming each settings file that is there but was not read, and
  // why; empty when there was none. Front ends show it once.
  std::string SettingsProblem;
  TStartingProject Project;
  TLanguageStart Language;
};

class TAppContext {
 public:
  explicit TAppContext(TAppOptions options = {});
  ~TAppContext();
  TAppContext(const TAppContext&) = delete;
  TAppContext& operator=(const TAppContext&) = delete;

  // --- What the program holds ---------------------------------------------
  TSimpleApplication& Application() { return application_; }
  // The root "frmMain"; a window publishes its own properties and
  // components here (AddWindowComponent) before LoadSettings.
  TAppForm& Form() { return *form_; }
  TProject& Project() { return project_; }
  TGenerationSettings& Generation() { return generation_; }
  TAppWindowSettings& WindowSettings() { return window_; }
  TMsgArray& Messages() { return messages_; }
  TProjectCommands& Commands() { return *commands_; }
  TWreg& Wreg1() { return *wreg1_; }
  TGeneratedArticles& GeneratedArticles() { return generatedArticles_; }

  // The front end's message presenter and file dialogs (not owned; null
  // shows nothing and cancels every file dialog).
  void SetPresenter(TMsgPresenter* presenter) { messages_.SetPresenter(presenter); }
  void SetDialogs(TProjectDialogs* dialogs) { dialogs_.target = dialogs; }
  // The file dialogs set above (every question cancelled when none is set).
  TProjectDialogs& Dialogs() { return dialogs_; }

  // --- Application settings -----------------------------------------------
  // Reads every bound setting the root publishes, then clamps the generation
  // settings and applies the stored checked lists. False when the store
  // cannot be opened (the defaults then stay). A settings file that is there
  // but cannot be read is passed over and named in SettingsProblem().
  bool LoadSettings();
  // What the last LoadSettings found wrong with the settings files, one line
  // (several files joined by "; "); empty when nothing.
  const std::string& SettingsProblem() const { return settingsProblem_; }
  // Writes every bound setting the root publishes; lines of components that
  // are not published keep their stored values. Throws EAppSettingsError,
  // naming the file and the reason, when the store cannot be opened or
  // written. A settings file that could not be read is never written over.
  void SaveSettings();

  // --- Article language ---------------------------------------------------
  // Builds the "&Article language" menu from the data folders and takes the
  // item whose caption is the stored "Language" setting, else the first.
  TLanguageStart StartLanguage();
  // A click on a menu item; its caption becomes the stored "Language".
  bool ChooseLanguage(size_t index);
  // Builds the menu and takes the first item whose caption equals `caption`
  // without regard to case; an empty caption acts as StartLanguage. Nothing
  // when no item matches (the current language then stays).
  std::optional<size_t> ChooseLanguageByCaption(std::string_view caption);
  // Loads a language file outside the menu; false when it does not exist.
  bool LoadLanguageFile(const std::string& fileName);
  // The captions of the language files found, in menu order.
  std::vector<std::string> LanguageCaptions() const;
  const std::vector<TLanguageMenuItem>& LanguageItems() const { return languages_->Items(); }
  // The current word lists (empty before a language is taken); immutable,
  // may be handed to worker threads.
  std::shared_ptr<const TLanguageWordLists> WordLists() const { return languages_->WordLists(); }
  const std::vector<std::string>& DataFolders() const { return dataFolders_; }

  // --- Start-up -----------------------------------------------------------
  // The starting project: the first argument that names an existing file
  // (not a folder) becomes LastProject and is opened from the recent list;
  // when arguments are given and none names one, Error names the first
  // argument and why, and the rest goes on as without arguments;
  // with none, the stored last project is opened when "Load last project on
  // start" is checked (a missing file leaves the recent list and LastProject
  // is cleared); otherwise LastProject is set empty.
  TStartingProject OpenStartingProject(const std::vector<std::string>& args);
  // The core's part of start-up, in order: clear Modified, load the
  // settings, open the starting project, take the article language, refresh
  // the views from the project (which clears Modified).
  TStartupResult StartUp(const std::vector<std::string>& args);

  // --- Multiply -----------------------------------------------------------
  // Runs Multiply with these settings (the project's clean-up flags are
  // copied in), the project and the current language into GeneratedArticles,
  // and keeps the result as LastRun.
  TMultiplyResult RunMultiply(const TGenerationSettings& settings, TProgressSink* progress,
                              TMultiplyRunOptions runOptions = {}, bool notUseOriginalWord = false);
  const std::optional<TMultiplyResult>& LastRun() const { return lastRun_; }
  // The same run in three steps, so that the run itself can go on a worker
  // thread: PrepareMultiplyJob takes the snapshot the run reads (this
  // thread); ExecuteMultiplyJob runs it on any thread, while nothing else
  // uses the generated articles or changes the catalogue; KeepRun keeps
  // its result as LastRun (this thread).
  struct TMultiplyJob {
    std::shared_ptr<const TLanguageWordLists> Languages;  // alive for the run
    std::unique_ptr<TPreparedMultiply> Prepared;
    TMultiplyRunOptions Options;
  };
  std::unique_ptr<TMultiplyJob> PrepareMultiplyJob(const TGenerationSettings& settings,
                                                   TMultiplyRunOptions runOptions = {},
                                                   bool notUseOriginalWord = false) const;
  TMultiplyResult ExecuteMultiplyJob(TMultiplyJob& job, TProgressSink* progress);
  void KeepRun(TMultiplyResult result) { lastRun_ = std::move(result); }
  // The files a run reads, which its output must never overwrite: the open
  // project, the article language's file and the settings files.
  std::vector<std::string> RunInputs() const;
  // The checks every front end makes before a run (PrepareRunOutput over
  // RunInputs); makes the missing output folder when they pass.
  std::optional<TRunRefusal> PrepareRun(const TGenerationSettings& settings,
                                        const TMultiplyRunOptions& runOptions = {}) const;

 private:
  // The front end's dialogs, or "cancel" while it has given none.
  struct ForwardDialogs : TProjectDialogs {
    TProjectDialogs* target = nullptr;
    std::optional<std::string> AskOpenFileName() override;
    std::optional<std::string> AskSaveFileName() override;
    std::optional<std::string> AskExportFileName() override;
  };
  void LanguageTaken();

  std::vector<std::string> dataFolders_;
  TRegistryLocations registry_;
  std::string languageFile_;  // the file of the article language taken last
  TSimpleApplication application_;
  TProject project_;
  TGenerationSettings generation_;
  TAppWindowSettings window_;
  std::unique_ptr<TAppForm> form_;
  std::unique_ptr<TWreg> wreg1_;
  TMsgArray messages_;
  ForwardDialogs dialogs_;
  std::unique_ptr<TProjectCommands> commands_;
  std::unique_ptr<TLanguageOptions> languages_;
  TGeneratedArticles generatedArticles_{true};
  std::optional<TMultiplyResult> lastRun_;
  std::string settingsProblem_;
};

}  // namespace vb
