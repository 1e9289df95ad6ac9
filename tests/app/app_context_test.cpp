// The application context as both front ends use it: settings read and
// written through the one root, window-only settings left alone by a context
// without a window, the starting-project rules, the article language taken
// at start-up, and a Multiply run prepared from project and settings.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/app_context.h"
#include "config/registry_store.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that "\r\n" line endings come back byte for byte, which the
// damaged-settings test compares exactly.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the project dialogs with no person involved. Open and export are always declined, and
// save returns whatever path `save` holds, so a save goes to a chosen name without a prompt.
struct NamedDialogs : TProjectDialogs {
  std::optional<std::string> save;
  std::optional<std::string> AskOpenFileName() override { return std::nullopt; }
  std::optional<std::string> AskSaveFileName() override { return save; }
  std::optional<std::string> AskExportFileName() override { return std::nullopt; }
};

// What a window publishes besides the model: a property of the form and a
// toolbar with two of its properties.
struct FakeWindow {
  int64_t left = 276;
  bool synVisible = true;
  int64_t synDockPos = -4;
  // Each property is a getter and setter pair whose lambdas capture this. The binder therefore
  // reads these fields when it saves and writes them when it loads. A test must build the window
  // before calling LoadSettings for loaded values to reach it.
  explicit FakeWindow(TAppContext& app) {
    app.Form().AddInt(
        "Left", [this] { return left; }, [this](int64_t v) { left = v; });
    // Properties added to this named component are stored under its name, as a toolbar's own
    // values would be, rather than under the form's.
    TSimpleComponent& tbSyn = app.Form().AddWindowComponent("tbSyn");
    tbSyn.AddBool(
        "Visible", [this] { return synVisible; }, [this](bool v) { synVisible = v; });
    tbSyn.AddInt(
        "DockPos", [this] { return synDockPos; }, [this](int64_t v) { synDockPos = v; });
  }
};

class AppContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both settings files live in the test's own temporary folder, so every test starts with an
    // empty store. The data folder comes from the source tree so that languages can be found.
    options_.Registry = TRegistryLocations{};
    options_.Registry->userFile = (dir_ / "user.reg").string();
    options_.Registry->machineFile = (dir_ / "machine.reg").string();
    options_.DataFolders = {std::string(VELBROOK_SOURCE_DIR) + "/data/"};
  }

  // A context whose binder errors fail the test.
  std::unique_ptr<TAppContext> Make() {
    auto app = std::make_unique<TAppContext>(options_);
    // ADD_FAILURE is non-fatal, so a binder complaint fails the test but lets it run on to its
    // other checks.
    app->Wreg1().SetErrorHandler([](const std::string& m) { ADD_FAILURE() << m; });
    return app;
  }
  std::string StoreText() const {
    // Files that were never written are skipped, so an untouched store reads as "". Comparing this
    // text before and after a step therefore catches any write.
    std::string text;
    for (const char* f : {"machine.reg", "user.reg"})
      if (fs::exists(dir_ / f)) text += ReadAll(dir_ / f);
    return text;
  }
  std::string SaveProject(const std::string& name) {
    // Each project is saved by its own context. The article text "Text of <name>" later shows
    // which file was loaded. The returned path is the one the dialog handed out.
    auto app = Make();
    NamedDialogs dialogs;
    dialogs.save = (dir_ / name).string();
    app->SetDialogs(&dialogs);
    app->Project().EditArticleText("Text of " + name);
    EXPECT_TRUE(app->Commands().SaveProject());
    return *dialogs.save;
  }

  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
  TAppOptions options_;
};

// Values are written by one context and read by a fresh one, so each expected value can only have
// come from the settings file.
TEST_F(AppContextTest, BindingLinesCarryTheirValuesThroughTheSettingsFile) {
  // One line of each kind: the window's own property, a toolbar's, the
  // project's, a dialog's folder, a spin edit and a checked list.
  {
    auto app = Make();
    FakeWindow window(*app);
    // The assignment comes after registration, but the getter runs only inside SaveSettings, so
    // 412 is the value that gets written.
    window.left = 412;
    window.synDockPos = 9;
    app->Project().SetLastProject("/p/last.velproj");
    app->WindowSettings().Compare.CompareFile = "/c/rows.txt";
    app->WindowSettings().Compare.VisibleText = true;
    app->Generation().MaxSize = 4321;
    app->Generation().LinkOptions.SetChecked(ToStored(TLinkOption::RotateLinks), true);
    app->SaveSettings();
  }
  const std::string store = StoreText();
  // The store is searched as plain text for each line's name. This only shows that the line was
  // written; the values are checked after the reload below.
  for (const char* name : {"Left", "Last project", "Compare file", "Compare visible text",
                           "Max size", "Links options", "Toolbars"})
    EXPECT_NE(store.find(name), std::string::npos) << name << " in\n" << store;

  auto app = Make();
  FakeWindow window(*app);
  ASSERT_TRUE(app->LoadSettings());
  EXPECT_EQ(window.left, 412);
  EXPECT_EQ(window.synDockPos, 9);
  EXPECT_EQ(app->Project().LastProject(), "/p/last.velproj");
  EXPECT_EQ(app->WindowSettings().Compare.CompareFile, "/c/rows.txt");
  EXPECT_TRUE(app->WindowSettings().Compare.VisibleText);
  EXPECT_EQ(app->Generation().MaxSize, 4321);
  EXPECT_TRUE(app->Generation().LinkOptions.Checked(ToStored(TLinkOption::RotateLinks)));
}

// The second context plays a front end without a window. It must see every value the first one
// saved.
TEST_F(AppContextTest, LoadingReadsTheSettingsAndNeverWritesTheStore) {
  {
    auto window = Make();
    window->Generation().ArticleCount = 33;
    window->Generation().OutputOptions.SetChecked(ToStored(TOutputOption::HtmlEncode), true);
    window->WindowSettings().LoadLastProject = true;
    window->WindowSettings().LanguageHint = "Russian";
    window->WindowSettings().Compare.ShingleLength = 7;
    window->WindowSettings().Folders.ProjectOpen = "/home/p";
    window->Project().RecentProjects().Add("/tmp/a.velproj");
    window->SaveSettings();
  }
  const std::string before = StoreText();
  // Here the stored shingle length of 7 appears as a dword value in the registry-format text.
  ASSERT_NE(before.find("\"Compare shingle len\"=dword:00000007"), std::string::npos) << before;

  auto cli = Make();
  ASSERT_TRUE(cli->LoadSettings());
  EXPECT_EQ(cli->Generation().ArticleCount, 33);
  EXPECT_TRUE(cli->Generation().OutputOptions.Checked(
      ToStored(TOutputOption::HtmlEncode)));  // checked set applied
  EXPECT_TRUE(cli->WindowSettings().LoadLastProject);
  EXPECT_EQ(cli->WindowSettings().LanguageHint, "Russian");
  EXPECT_EQ(cli->WindowSettings().Compare.ShingleLength, 7);
  EXPECT_EQ(cli->WindowSettings().Folders.ProjectOpen, "/home/p");
  ASSERT_EQ(cli->Project().RecentProjects().Items().size(), 1u);
  // The context is destroyed before the comparison, so a write made on destruction would show up
  // too.
  cli.reset();
  EXPECT_EQ(StoreText(), before);
}

TEST_F(AppContextTest, ALoadOnAnEmptyStoreCreatesNothing) {
  auto cli = Make();
  // The result is ignored here. Defaults such as the "<article>" prefix stay in place, and neither
  // settings file may be created.
  cli->LoadSettings();
  EXPECT_EQ(cli->Generation().ArticlePrefix, "<article>");
  cli.reset();
  EXPECT_FALSE(fs::exists(dir_ / "machine.reg"));
  EXPECT_FALSE(fs::exists(dir_ / "user.reg"));
}

TEST_F(AppContextTest, WindowSettingsSurviveAContextWithoutAWindow) {
  {
    auto app = Make();
    FakeWindow window(*app);
    window.left = 100;
    window.synVisible = false;
    window.synDockPos = 12;
    app->SaveSettings();
  }
  {
    // This context registers no window properties, yet its save must carry the window's stored
    // values through rather than drop them. The third context proves this by reading 100, false
    // and 12 alongside the new MaxMatch of 55.
    auto cli = Make();  // no window: those lines bind nothing
    ASSERT_TRUE(cli->LoadSettings());
    cli->Generation().MaxMatch = 55;
    cli->SaveSettings();
  }
  auto app = Make();
  FakeWindow window(*app);
  ASSERT_TRUE(app->LoadSettings());
  EXPECT_EQ(window.left, 100);
  EXPECT_FALSE(window.synVisible);
  EXPECT_EQ(window.synDockPos, 12);
  EXPECT_EQ(app->Generation().MaxMatch, 55);
}

TEST_F(AppContextTest, WindowComponentsCannotShadowTheModel) {
  auto app = Make();
  TSimpleComponent& a = app->Form().AddWindowComponent("pcPages");
  // Names are matched without regard to case, so both spellings return the same component. Names
  // already taken by the model throw instead.
  EXPECT_EQ(&app->Form().AddWindowComponent("PCPAGES"), &a);
  EXPECT_THROW(app->Form().AddWindowComponent("spGenCnt"), std::invalid_argument);
  EXPECT_THROW(app->Form().AddWindowComponent("mruPrjFiles"), std::invalid_argument);
}

TEST_F(AppContextTest, StartingProjectRules) {
  const std::string first = SaveProject("first.velproj");
  const std::string second = SaveProject("second.velproj");
  const std::string missing = (dir_ / "gone.velproj").string();
  using Src = TStartingProject::TSource;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool loadLast;
    std::string lastProject;
    Src source;
    std::string opened;  // LastProject afterwards
    bool loaded;
    bool argumentReported = false;  // an argument named no file
  };
  // Example: "an argument wins over the last project" passes the second project while the last
  // project is the first. The source is Argument, and afterwards LastProject is the second
  // project's path, whose text is "Text of second.velproj".
  const Case cases[] = {
      {"only the second argument exists",
       {missing, second},
       false,
       "",
       Src::Argument,
       second,
       true},
      {"a folder is no project", {dir_.string(), first}, false, "", Src::Argument, first, true},
      {"an argument wins over the last project",
       {second},
       true,
       first,
       Src::Argument,
       second,
       true},
      {"the last project when asked for", {}, true, first, Src::LastProject, first, true},
      {"a missing last project is dropped",
       {missing},
       true,
       missing,
       Src::LastProject,
       "",
       false,
       true},
      {"an argument that names no file is reported",
       {missing},
       false,
       first,
       Src::None,
       "",
       false,
       true},
      {"nothing without the option", {}, false, first, Src::None, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto app = Make();
    app->WindowSettings().LoadLastProject = c.loadLast;
    // The recent list always gets an entry, the missing path when there is no last project. This
    // lets the check at the end confirm that a last project that failed to open leaves no missing
    // entry behind.
    app->Project().RecentProjects().Add(c.lastProject.empty() ? missing : c.lastProject);
    app->Project().SetLastProject(c.lastProject);
    TStartingProject start = app->OpenStartingProject(c.args);
    EXPECT_EQ(start.Source, c.source);
    EXPECT_EQ(start.Loaded, c.loaded);
    // rfind(..., 0) == 0 is a prefix test: the error must begin with this text. Any further detail
    // after it is allowed.
    if (c.argumentReported)
      EXPECT_EQ(start.Error.rfind("Cannot open \"" + missing + "\": No such file or directory", 0),
                0u)
          << start.Error;
    else
      EXPECT_TRUE(start.Error.empty()) << start.Error;
    EXPECT_EQ(app->Project().LastProject(), c.opened);
    // Opening or failing to open must never leave the project marked as changed.
    EXPECT_FALSE(app->Project().Modified());
    if (c.loaded) {
      EXPECT_EQ(app->Project().ArticleText(), "Text of " + fs::path(c.opened).filename().string());
    }
    if (c.source == Src::LastProject && !c.loaded) {
      for (const auto& item : app->Project().RecentProjects().Items()) EXPECT_NE(item, missing);
    }
  }
}

TEST_F(AppContextTest, AnUnreadableStartingProjectIsReportedAsData) {
  vb::testing::RunUnprivileged({dir_}, [this] {
    const fs::path bad = dir_ / "bad.velproj";
    { std::ofstream(bad) << "x"; }
    // With every permission removed the open fails for reasons other than absence. The error must
    // still name the file, and the result must come back rather than throw.
    fs::permissions(bad, fs::perms::none);
    auto app = Make();
    TStartingProject start = app->OpenStartingProject({bad.string()});
    // Permissions are given back straight after the call so that the temporary folder can be
    // removed whatever the checks find.
    fs::permissions(bad, fs::perms::owner_all);
    EXPECT_FALSE(start.Loaded);
    EXPECT_NE(start.Error.find("bad.velproj"), std::string::npos) << start.Error;
  });
}

// Start-up says which settings file was not read and why; a save never
// writes over it and names the file when it cannot save.
TEST_F(AppContextTest, StartUpReportsASettingsFileItCouldNotRead) {
  const std::string user = (dir_ / "user.reg").string();
  {
    auto app = Make();
    EXPECT_TRUE(app->StartUp({}).SettingsProblem.empty());
  }
  const std::string damaged = "Windows Registry Editor Version 5.00\r\n[nonsense\r\n";
  std::ofstream(user, std::ios::binary) << damaged;
  fs::create_directory(dir_ / "machine.reg");
  auto app = Make();
  const TStartupResult result = app->StartUp({});
  EXPECT_NE(result.SettingsProblem.find("Settings file \"" + user +
                                        "\" was not read: it is damaged (line 2: bad key line)"),
            std::string::npos)
      << result.SettingsProblem;
  EXPECT_NE(result.SettingsProblem.find("machine.reg\" was not read: it is a folder"),
            std::string::npos)
      << result.SettingsProblem;
  EXPECT_EQ(app->SettingsProblem(), result.SettingsProblem);
  // Saving must refuse with EAppSettingsError rather than write over a file it could not read. The
  // ReadAll check below confirms the damaged bytes are untouched.
  try {
    app->SaveSettings();
    ADD_FAILURE() << "saved over a file that could not be read";
  } catch (const EAppSettingsError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("The settings were not saved. Settings file \"", 0), 0u)
        << e.what();
  }
  EXPECT_EQ(ReadAll(user), damaged);
}

TEST_F(AppContextTest, TheStoredLanguageOrElseTheFirst) {
  {
    auto app = Make();
    app->WindowSettings().LanguageHint = "Russian";
    TLanguageStart start = app->StartLanguage();
    ASSERT_FALSE(start.NoLanguage);
    EXPECT_EQ(app->LanguageItems()[static_cast<size_t>(start.Chosen)].Caption, "Russian");
    EXPECT_FALSE(app->WordLists()->StopWords().empty());
  }
  {
    auto app = Make();
    // An unknown hint falls back to the first language and rewrites the hint to that language's
    // caption. ChooseLanguageByCaption matches without regard to case, as "russian" gives index 1,
    // and also updates the hint.
    app->WindowSettings().LanguageHint = "Klingon";
    TLanguageStart start = app->StartLanguage();
    EXPECT_EQ(start.Chosen, 0);
    EXPECT_EQ(app->WindowSettings().LanguageHint, app->LanguageItems()[0].Caption);
    EXPECT_EQ(app->ChooseLanguageByCaption("russian"), std::optional<size_t>(1));
    EXPECT_EQ(app->WindowSettings().LanguageHint, "Russian");
    EXPECT_FALSE(app->ChooseLanguageByCaption("Klingon"));
  }
  // Make reads options_ when it builds a context, so only `none` sees this folder, which holds no
  // language data. It gets no language, Chosen -1 and no stop words.
  options_.DataFolders = {dir_.string()};
  auto none = Make();
  TLanguageStart start = none->StartLanguage();
  EXPECT_TRUE(none->WordLists()->StopWords().empty());
  EXPECT_TRUE(start.NoLanguage);
  EXPECT_EQ(start.Chosen, -1);
}

TEST_F(AppContextTest, MultiplyTakesTheProjectsCleanUpAndKeepsTheRun) {
  auto app = Make();
  app->Project().EditArticleText("{one|two} word , here");
  app->Project().SetOption(TProjectOption::DeleteSpaces, false);
  // The settings are a copy, so the context's own generation settings stay unchanged while this
  // run is set up.
  TGenerationSettings settings = app->Generation();
  settings.GenerationType = 0;
  settings.Compare = false;
  settings.OutputType = ToStored(TOutputType::ProgramWindow);
  settings.ArticlePrefix.clear();
  settings.ArticleSuffix.clear();

  auto prepared = PrepareMultiply(app->Project(), settings, nullptr, false);
  EXPECT_FALSE(prepared->Request.Options.Cleanup.DeleteSpaces);
  EXPECT_TRUE(prepared->Request.Options.Cleanup.InsertSpaces);
  // The request points at the Synonyms inside the prepared object itself, so the request may be
  // used only while `prepared` lives.
  EXPECT_EQ(prepared->Request.Synonyms, &prepared->Synonyms);
  EXPECT_EQ(prepared->Request.Mode, 0);

  TMultiplyResult result = app->RunMultiply(settings, nullptr);
  // A template with two alternatives runs out of combinations before any count or limit stops it,
  // hence Exhausted. LastRun and the generated articles must both hold the run's article count.
  EXPECT_EQ(result.Outcome, TRunOutcome::Exhausted);
  EXPECT_GE(result.Articles, 1);
  ASSERT_TRUE(app->LastRun());
  EXPECT_EQ(app->LastRun()->Articles, result.Articles);
  EXPECT_EQ(TGeneratedArticles::TReadAccess(app->GeneratedArticles())->Count(),
            static_cast<size_t>(result.Articles));
  EXPECT_EQ(RunOutcomeText(app->Messages(), result.Outcome),
            "the template has no further combinations");
}

TEST_F(AppContextTest, EveryRunOutcomeHasWords) {
  auto app = Make();
  for (TRunOutcome o :
       {TRunOutcome::NotStarted, TRunOutcome::CountReached, TRunOutcome::IterationLimit,
        TRunOutcome::Exhausted, TRunOutcome::Cancelled, TRunOutcome::Error})
    EXPECT_FALSE(RunOutcomeText(app->Messages(), o).empty()) << RunOutcomeName(o);
  const size_t before = app->Messages().MessagesArray().size();
  // Adding the outcome messages a second time leaves the message count unchanged, so repeated
  // calls are harmless.
  AddRunOutcomeMessages(app->Messages());  // a second time adds nothing
  EXPECT_EQ(app->Messages().MessagesArray().size(), before);
}

}  // namespace
}  // namespace vb
