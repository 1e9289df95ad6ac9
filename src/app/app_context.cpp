/*
 * Implements the session object in the order its parts depend on one another. The constructor
 * builds the form from the project, generation and window settings, hangs the "Wreg1" binder and
 * the project commands on it, loads the message catalogue and registers the settings files as in
 * use; the destructor undoes this in reverse. Every way of choosing an article language ends in
 * LanguageTaken. Start-up chains settings, the starting project and the language. A Multiply run
 * is a prepared job, an execution and the kept result.
 */
#include "app/app_context.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/app_bindings.h"
#include "config/files_in_use.h"
#include "config/program_messages.h"
#include "text/cp1251.h"
#include "text/files.h"

namespace vb {

// With no target set, each question returns nothing, which callers take as a cancelled dialog.
std::optional<std::string> TAppContext::ForwardDialogs::AskOpenFileName() {
  return target ? target->AskOpenFileName() : std::nullopt;
}
std::optional<std::string> TAppContext::ForwardDialogs::AskSaveFileName() {
  return target ? target->AskSaveFileName() : std::nullopt;
}
std::optional<std::string> TAppContext::ForwardDialogs::AskExportFileName() {
  return target ? target->AskExportFileName() : std::nullopt;
}

// Empty DataFolders fall back to ProgramDataFolders(), and no Registry falls back to the
// environment. Both members are declared before the form, so they are ready when the body runs.
TAppContext::TAppContext(TAppOptions options)
    : dataFolders_(options.DataFolders.empty() ? ProgramDataFolders()
                                               : std::move(options.DataFolders)),
      registry_(options.Registry ? *options.Registry : TRegistryLocations::FromEnvironment()) {
  // The form keeps references to project_, generation_ and window_; those members are declared
  // before form_, so they are built before it and outlive it.
  form_ = std::make_unique<TAppForm>(project_, generation_, window_, &application_);
  application_.SetMainForm(form_.get());
  // The binder gets its path and binding lines here, before any LoadSettings or SaveSettings can
  // use it.
  wreg1_ = std::make_unique<TWreg>("Wreg1", form_.get());
  wreg1_->SetRegistryPath(kApplicationRegistryPath);
  wreg1_->SetComponents(ApplicationBindingLines());
  // Only explicit locations are pushed into both binders; otherwise each binder keeps its own.
  if (options.Registry) {
    wreg1_->SetRegistryLocations(*options.Registry);
    form_->WregPrj().SetRegistryLocations(*options.Registry);
  }
  // The catalogue is filled before commands_ is built, because commands_ takes a reference to it.
  LoadProgramMessages(messages_);
  AddRunOutcomeMessages(messages_);
  commands_ = std::make_unique<TProjectCommands>(*form_, messages_, dialogs_);
  languages_ = std::make_unique<TLanguageOptions>("frmLanguage");
  // The three settings files are registered under this context as key; the destructor drops them
  // with the same key.
  SetFilesInUse(this, TFileInUse::Settings,
                {registry_.userFile, registry_.machineFile, registry_.machineDefaultsFile});
}

TAppContext::~TAppContext() {
  DropFilesInUse(this);
  // The binder and the commands go before the form they work on.
  commands_.reset();
  wreg1_.reset();
  form_.reset();
}

namespace {

// Puts "; " between items and nothing before the first: {"a", "b"} gives "a; b", and an empty list
// gives "".
std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string line;
  for (const std::string& p : problems) line += (line.empty() ? "" : "; ") + p;
  return line;
}

}  // namespace

// The problems are recorded and AfterSettingsLoaded runs even when the store could not be opened,
// so the defaults are clamped too.
bool TAppContext::LoadSettings() {
  const bool opened = wreg1_->LoadProperties(form_.get());
  settingsProblem_ = JoinProblems(wreg1_->LastStoreProblems());
  AfterSettingsLoaded(generation_);
  return opened;
}

void TAppContext::SaveSettings() {
  const char* const kNotSaved = "The settings were not saved. ";
  // A false return means the store was not opened. The fallback text is used only when the binder
  // reported no problems.
  if (!wreg1_->SaveProperties(form_.get())) {
    const std::string why = JoinProblems(wreg1_->LastStoreProblems());
    throw EAppSettingsError(kNotSaved + (why.empty() ? "No settings file can be written." : why));
  }
  // A save that opened the store can still fail while writing, and that is reported the same way.
  if (!wreg1_->LastWriteError().empty())
    throw EAppSettingsError(kNotSaved + wreg1_->LastWriteError());
}

// --- article language -------------------------------------------------------

void TAppContext::LanguageTaken() {
  // A negative index means nothing is checked; the hint, the file and the registrations then stay
  // as they were.
  const int checked = languages_->CheckedIndex();
  if (checked >= 0) {
    window_.LanguageHint = languages_->LanguageCaption();
    // The checked item's Hint is taken as the language file's path, while its caption becomes the
    // stored "Language" hint.
    languageFile_ = languages_->Items()[static_cast<size_t>(checked)].Hint;
    SetFilesInUse(this, TFileInUse::Language, {languageFile_});
  }
}

TLanguageStart TAppContext::StartLanguage() {
  TLanguageStart start;
  // An untaken menu gives NoLanguage with Chosen -1, and LanguageTaken is skipped.
  const bool taken = languages_->BuildMenu(dataFolders_, window_.LanguageHint, nullptr);
  start.NoLanguage = !taken;
  start.Chosen = taken ? languages_->CheckedIndex() : -1;
  if (taken) LanguageTaken();
  return start;
}

bool TAppContext::ChooseLanguage(size_t index) {
  if (!languages_->LoadLanguage(index)) return false;
  LanguageTaken();
  return true;
}

std::optional<size_t> TAppContext::ChooseLanguageByCaption(std::string_view caption) {
  if (caption.empty()) {
    TLanguageStart start = StartLanguage();
    if (start.NoLanguage) return std::nullopt;
    return static_cast<size_t>(start.Chosen);
  }
  // The list is built fresh, and the loop stops at the first case-insensitive match, so later
  // items with an equal caption are never picked.
  std::vector<TLanguageMenuItem> items = ListLanguageFiles(dataFolders_);
  std::optional<size_t> pick;
  for (size_t i = 0; i < items.size() && !pick; ++i)
    if (AnsiSameText(items[i].Caption, caption)) pick = i;
  if (!pick) return std::nullopt;
  const std::string exact = items[*pick].Caption;
  languages_->SetMenuItems(std::move(items), exact, nullptr);
  // LoadLanguage runs only when SetMenuItems did not already check the picked item. A failed load
  // returns nothing before LanguageTaken.
  if (languages_->CheckedIndex() != static_cast<int>(*pick) && !languages_->LoadLanguage(*pick))
    return std::nullopt;
  LanguageTaken();
  return pick;
}

bool TAppContext::LoadLanguageFile(const std::string& fileName) {
  // On failure, languageFile_ and the registration keep the previous language.
  if (!languages_->LoadFile(fileName)) return false;
  languageFile_ = fileName;
  SetFilesInUse(this, TFileInUse::Language, {languageFile_});
  return true;
}

std::vector<std::string> TAppContext::LanguageCaptions() const {
  std::vector<std::string> captions;
  for (const TLanguageMenuItem& item : ListLanguageFiles(dataFolders_))
    captions.push_back(item.Caption);
  return captions;
}

// --- start-up ---------------------------------------------------------------

namespace {

// Why a path names no file that could be opened.
std::string WhyNotAFile(const std::string& path) {
  // When stat fails, the reason is the system text for errno, for example "No such file or
  // directory".
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  return "it is not a regular file";
}

}  // namespace

TStartingProject TAppContext::OpenStartingProject(const std::vector<std::string>& args) {
  TStartingProject start;
  // The first argument that is an existing file wins; the arguments after it are not looked at.
  for (const std::string& arg : args) {
    if (IsExistingFile(arg)) {
      start.Source = TStartingProject::TSource::Argument;
      start.File = arg;
      project_.SetLastProject(arg);
      break;
    }
  }
  // Arguments that name no file are not passed over in silence; what
  // happens next is as without them.
  std::string unopened;
  // Only the first argument is named, even when several were given and none opened.
  if (start.Source == TStartingProject::TSource::None && !args.empty())
    unopened = "Cannot open \"" + args.front() + "\": " + WhyNotAFile(args.front());
  if (start.Source == TStartingProject::TSource::None) {
    if (!window_.LoadLastProject) {
      project_.SetLastProject("");
      start.Error = unopened;
      return start;
    }
    start.Source = TStartingProject::TSource::LastProject;
    start.File = project_.LastProject();
    // A last project that has gone leaves the list quietly; the program
    // starts with the empty project.
    if (!IsExistingFile(start.File)) {
      project_.RecentProjects().Remove(start.File);
      project_.SetLastProject("");
      start.Error = unopened;
      return start;
    }
  }
  // A throwing OpenRecent leaves Loaded false and puts the exception's text in Error.
  try {
    start.Loaded = commands_->OpenRecent(start.File);
  } catch (const std::runtime_error& e) {
    start.Error = e.what();
  }
  // The unopened argument comes first: "Cannot open \"x\": ...", then a newline and the load
  // error, if there is one.
  if (!unopened.empty()) start.Error = unopened + (start.Error.empty() ? "" : "\n" + start.Error);
  return start;
}

TStartupResult TAppContext::StartUp(const std::vector<std::string>& args) {
  TStartupResult result;
  // Modified is cleared before the settings load, and RefreshFromProject clears it again at the
  // end.
  project_.SetModified(false);
  result.SettingsLoaded = LoadSettings();
  result.SettingsProblem = settingsProblem_;
  result.Project = OpenStartingProject(args);
  result.Language = StartLanguage();
  commands_->RefreshFromProject();
  return result;
}

// --- multiply ---------------------------------------------------------------

TMultiplyResult TAppContext::RunMultiply(const TGenerationSettings& settings,
                                         TProgressSink* progress, TMultiplyRunOptions runOptions,
                                         bool notUseOriginalWord) {
  // The job lives until this function returns; the result is then read back from lastRun_.
  const std::unique_ptr<TMultiplyJob> job =
      PrepareMultiplyJob(settings, std::move(runOptions), notUseOriginalWord);
  KeepRun(ExecuteMultiplyJob(*job, progress));
  return *lastRun_;
}

std::unique_ptr<TAppContext::TMultiplyJob> TAppContext::PrepareMultiplyJob(
    const TGenerationSettings& settings, TMultiplyRunOptions runOptions,
    bool notUseOriginalWord) const {
  auto job = std::make_unique<TMultiplyJob>();
  // The word lists are shared into the job before PrepareMultiply receives their raw pointer.
  // Languages is declared before Prepared, so the lists outlive it.
  job->Languages = WordLists();
  job->Prepared = PrepareMultiply(project_, settings, job->Languages.get(), notUseOriginalWord);
  // Both flags are copied into the request before runOptions is moved into the job.
  job->Prepared->Request.Options.Utf8Files = runOptions.Utf8Files;
  job->Prepared->Request.Options.LfLineEnds = runOptions.LfLineEnds;
  job->Options = std::move(runOptions);
  return job;
}

TMultiplyResult TAppContext::ExecuteMultiplyJob(TMultiplyJob& job, TProgressSink* progress) {
  // The run writes into generatedArticles_ and messages_, which is why nothing else may use them
  // during the run.
  TMultiplyRun run(generatedArticles_, messages_, progress, job.Options);
  return run.Execute(job.Prepared->Request);
}

std::vector<std::string> TAppContext::RunInputs() const {
  // Empty names are skipped. The machine defaults file is not listed, although the constructor
  // registers it as in use.
  std::vector<std::string> inputs;
  for (const std::string& file :
       {project_.LastProject(), languageFile_, registry_.userFile, registry_.machineFile})
    if (!file.empty()) inputs.push_back(file);
  return inputs;
}

std::optional<TRunRefusal> TAppContext::PrepareRun(const TGenerationSettings& settings,
                                                   const TMultiplyRunOptions& runOptions) const {
  // WorkerCount is the only run option these checks see.
  return PrepareRunOutput(settings, RunInputs(), runOptions.WorkerCount);
}

}  // namespace vb
