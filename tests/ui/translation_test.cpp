/*
 * Checks the interface translation in Russian. LanguageFile writes a small language file, or the
 * tests load the shipped data/velbrook.lng, and RussianRun builds a main window that reads it. The
 * tests look at the texts of menus, actions, tips, pages, combo boxes, the catalogue's messages
 * and windows created later, and check that Russian captions fit the results columns and the menu
 * bar. In collecting mode the window records every source text that has no entry. Tests read that
 * record either from Core().Collected() while the window lives or from the file written once it is
 * destroyed. One test starts the built program as a separate process with --collect-untranslated.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>

#include "config/msg_presenters.h"
#include "similarity/compare_rows.h"
#include "text/cp1251.h"
#include "ui/dialogs/compare_results_window.h"
#include "ui/dialogs/preferences_dialog.h"
#include "ui/every_window.h"
#include "ui/main_window.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_translations.h"
#include "ui/platform/ui_translator.h"
#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::DataFolder;
using vb::testing::RegistryFolder;
using vb::testing::TempDir;
using vb::testing::WriteFileBytes;

// A language file from UTF-8 blocks "english", "russian".
std::string LanguageFile(const TempDir& dir,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
  // The header names both languages by code. Each entry is an "EN:>" line and an "RU:>" line,
  // ended by a blank line, all with CRLF.
  std::string text = "[Languages]\r\n$EN = English\r\n$RU = Russian\r\n\r\n";
  for (const auto& [en, ru] : entries) text += "EN:>" + en + "\r\nRU:>" + ru + "\r\n\r\n";
  const std::string file = dir.File("velbrook.lng");
  // The file is stored as Windows-1251 bytes, converted from the UTF-8 literals of this file.
  WriteFileBytes(file, Utf8ToCp1251(text));
  return file;
}

// Builds a QString from a UTF-8 literal, for comparing the Russian expectations with widget texts.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A program run with private settings whose main window is translated into
// Russian from `languageFile`, or has its texts collected into `collectFile`.
struct RussianRun {
  // Unlike WindowRun, it sets the language file and the "RU" interface language. A non-empty
  // collectFile switches to collecting untranslated texts into that file instead.
  explicit RussianRun(const std::string& languageFile, std::string collectFile = {}) {
    TAppOptions appOptions;
    appOptions.DataFolders = {DataFolder()};
    app = std::make_unique<TAppContext>(appOptions);
    MainWindowOptions options;
    options.Presenter = &presenter;
    options.LanguageFile = languageFile;
    options.InterfaceLanguage = "RU";
    if (!collectFile.empty()) {
      options.Collect = TTranslationCollecting::Untranslated;
      options.CollectFile = std::move(collectFile);
    }
    window = std::make_unique<MainWindow>(*app, options);
  }
  // Members are destroyed in reverse order: the window first, then app, presenter and settings.
  // The window's pointer to presenter and the private settings folder therefore outlive the
  // window.
  RegistryFolder settings;
  TScriptedMsgPresenter presenter;
  std::unique_ptr<TAppContext> app;
  std::unique_ptr<MainWindow> window;
};

TEST(InterfaceTranslation, MainWindowMenusHintsPagesAndMessagesInRussian) {
  TempDir dir;
  // "Cut|..." holds two texts split at "|": the part before goes to the tooltip and the part after
  // to the status tip.
  RussianRun run(LanguageFile(dir, {{"&File", "&Файл"},
                                    {"Load project", "Загрузить проект"},
                                    {"Cut|Cuts the selection and puts it on the Clipboard",
                                     "Вырезать|Вырезает выделенное в буфер обмена"},
                                    {"Links", "Ссылки"},
                                    {"Synonyms", "Синонимы"},
                                    {"Sequential", "Последовательно"},
                                    {"Random", "Случайно"},
                                    {"Insert", "Вставка"},
                                    {"Do you want to save the project first?", "Сохранить проект?"},
                                    {"Question", "Вопрос"},
                                    {"Article number", "Номер статьи"},
                                    {"Editor", "Редактор"}}));
  MainWindow& window = *run.window;
  TAppContext& app = *run.app;
  const TScriptedMsgPresenter& presenter = run.presenter;

  EXPECT_EQ(window.findChild<QMenu*>("mFile")->title(), U("&Файл"));
  EXPECT_EQ(window.findChild<QAction*>("mLoadPrj")->text(), U("Загрузить проект"));
  // "Save project" has no entry, so it stays English.
  EXPECT_EQ(window.findChild<QAction*>("mSavePrj")->text(), "Save project");  // no entry: English
  auto* cut = window.findChild<QAction*>("actCut");
  EXPECT_EQ(cut->toolTip(), U("Вырезать"));
  EXPECT_EQ(cut->statusTip(), U("Вырезает выделенное в буфер обмена"));
  EXPECT_EQ(window.Pages().tabText(1), U("Ссылки"));
  EXPECT_EQ(window.SynonymsWindow().windowTitle(), U("Синонимы"));
  auto* genType = window.findChild<QComboBox*>("comboGenType");
  ASSERT_NE(genType, nullptr);
  EXPECT_EQ(genType->itemText(0), U("Последовательно"));
  // "Parallel" has no entry, so it stays English while item 0 is translated.
  EXPECT_EQ(genType->itemText(2), "Parallel");
  // The status bar's panels show values; its mode texts are translated.
  EXPECT_EQ(window.StatusPanel(2).text(), U("Вставка"));

  // The message is shown by its identifier. The presenter receives Windows-1251 bytes, which is
  // why the expected texts go through Utf8ToCp1251.
  app.Messages().ShowMsg("MsgSave");
  ASSERT_FALSE(presenter.Shown().empty());
  EXPECT_EQ(presenter.Shown().back().Text, Utf8ToCp1251("Сохранить проект?"));
  EXPECT_EQ(presenter.Shown().back().Caption, Utf8ToCp1251("Вопрос"));

  // Windows created later translate themselves through the main window's translator.
  PreferencesDialog prefs(window.Preferences(), window.Ask(), &window);
  EXPECT_EQ(prefs.Pages().tabText(0), U("Редактор"));
  const std::vector<TCompareStat> stats;
  const TRowMatches matches;
  CompareWindowPlace place;
  CompareResultsWindow results(stats, matches, app.Messages(), place, {}, &window);
  auto* upper = results.findChild<QTreeView*>("lvArticles1");
  EXPECT_EQ(upper->model()->headerData(0, Qt::Horizontal).toString(), U("Номер статьи"));
}

// In Russian every column of the results window shows its whole caption
// at the size the window opens with.
TEST(ShippedRussianTranslation, CompareResultsColumnsAreNotCut) {
  TempDir dir;
  // The shipped file is used. The three rows name files in the temp folder, which are never
  // created; only the captions matter.
  RussianRun run(DataFolder() + "/velbrook.lng");
  const std::vector<TCompareStat> stats = {TCompareStat(TTextItem{"alpha", dir.File("a.txt")}),
                                           TCompareStat(TTextItem{"beta", dir.File("b.txt")}),
                                           TCompareStat(TTextItem{"gamma", dir.File("c.txt")})};
  const TRowMatches matches;
  CompareWindowPlace place;
  CompareResultsWindow results(stats, matches, run.app->Messages(), place, {}, run.window.get());
  // Showing the window and handling events lays the header out before its section sizes are read.
  results.show();
  QCoreApplication::processEvents();
  for (const char* name : {"lvArticles1", "lvArticles2"}) {
    auto* view = results.findChild<QTreeView*>(name);
    const QFontMetrics metrics(view->header()->font());
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
      // Padding is not counted, so the caption's text width is only a lower bound on the section
      // width.
      EXPECT_GE(view->header()->sectionSize(c), metrics.horizontalAdvance(caption))
          << name << " " << caption.toStdString();
    }
  }
  EXPECT_EQ(results.findChild<QTreeView*>("lvArticles1")->model()->headerData(0, Qt::Horizontal),
            U("Номер статьи"));
}

TEST(InterfaceTranslation, ComboSelectionEditTextsMarksAndLineBreaks) {
  TempDir dir;
  // The translator is used alone, on a plain dialog with no main window.
  UiTranslator translator(LanguageFile(dir, {{"One", "Один"},
                                             {"Two", "Два"},
                                             {"Three", "Три"},
                                             {"Ready", "Готово"},
                                             {"Line one%0D%0ALine two", "Строка 1%0D%0AСтрока 2"},
                                             {"Skipped", "Пропущено"}}),
                          "RU");
  QDialog dialog;
  auto* combo = new QComboBox(&dialog);
  combo->addItems({"One", "Two", "Three"});
  // The current index is set before translating, so the check after it shows that index 2 is kept
  // while the item texts change.
  combo->setCurrentIndex(2);
  auto* edit = new QLineEdit("One", &dialog);
  auto* twoLines = new QLabel("Line one\nLine two", &dialog);
  auto* marked = new QLabel("Skipped", &dialog);
  // A helpContext of -1 marks a widget whose text must stay as it is.
  marked->setProperty("helpContext", -1);
  auto* own = new QPushButton("Skipped", &dialog);
  // The object name "_own" leaves the button itself translated but its child label untouched, as
  // the checks below expect.
  own->setObjectName("_own");
  auto* below = new QLabel("Skipped", own);
  auto* status = new QStatusBar(&dialog);
  auto* panel = new QLabel("Ready", status);
  status->addWidget(panel);
  translator.Translate(&dialog);
  EXPECT_EQ(combo->itemText(0), U("Один"));
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(combo->currentText(), U("Три"));
  // A line edit holds user input; it stays "One" although the file has an entry for it.
  EXPECT_EQ(edit->text(), "One");
  EXPECT_EQ(twoLines->text(), U("Строка 1\nСтрока 2"));
  EXPECT_EQ(marked->text(), "Skipped");
  EXPECT_EQ(own->text(), U("Пропущено"));
  EXPECT_EQ(below->text(), "Skipped");
  EXPECT_EQ(panel->text(), U("Готово"));  // a status bar without the mark has its panels translated
}

TEST(InterfaceTranslation, CollectingListsTheTextsOfEveryWindow) {
  TempDir dir;
  {
    // The only entry, "&File", counts as translated, so it must not appear in the written file.
    RussianRun run(LanguageFile(dir, {{"&File", "&Файл"}}), dir.File("out.lng"));
    // Creating every window lets the texts of all of them be collected, not only the main
    // window's.
    CreateEveryWindow(*run.window);
    // Collecting translates nothing.
    EXPECT_EQ(run.window->findChild<QMenu*>("mFile")->title(), "&File");
  }  // the file is written when the main window goes
  // The written file is Windows-1251 and is converted before searching. Each collected text is
  // followed by an empty "RU:>" line.
  const std::string written = Cp1251ToUtf8(vb::testing::ReadFileBytes(dir.File("out.lng")));
  for (const char* text :
       {"EN:>Load project\r\nRU:>\r\n", "EN:>Editor properties\r\n", "EN:>Article number\r\n",
        "EN:>Do you want to save the project first?\r\n", "EN:>Cancel\r\n",
        "EN:>Cut|Cuts the selection and puts it on the Clipboard\r\n"})
    EXPECT_NE(written.find(text), std::string::npos) << text;
  EXPECT_EQ(written.find("EN:>&File\r\n"), std::string::npos);   // translated already
  EXPECT_EQ(written.find("EN:>Insert\r\n"), std::string::npos);  // never translated
}

// Buttons that Qt's own translation gave their Russian texts ("Закрыть",
// "Отмена") have a translation: collecting lists only what has none.
TEST(InterfaceTranslation, CollectingLeavesOutButtonsQtHasTranslated) {
  // The test is skipped when Qt's Russian translation cannot be installed.
  if (!InstallQtTranslations("RU")) GTEST_SKIP() << "Qt's Russian translation is not installed";
  TempDir dir;
  std::string notEnglish;
  {
    RussianRun run(DataFolder() + "/velbrook.lng", dir.File("out.lng"));
    CreateEveryWindow(*run.window);
    for (const auto& entry : run.window->Translator().Core().Collected()) {
      const QString text = ToQt(entry.Source);
      // A collected source with no Latin letter is a button text that Qt's translation already
      // made Russian; each such text is gathered to be reported.
      if (!text.contains(QRegularExpression("[A-Za-z]"))) notEnglish += " " + entry.Source;
    }
  }
  // English Qt translations are restored before the check, so later tests in the same process get
  // English button texts.
  InstallQtTranslations("EN");
  EXPECT_TRUE(notEnglish.empty()) << Cp1251ToUtf8(notEnglish);
}

TEST(InterfaceTranslation, CollectUntranslatedOptionWritesAFileToStartALanguage) {
  TempDir dir;
  const QString out = PathToQt(dir.File("new.lng"));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the program start without a display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The empty RU placeholder is replaced by "XX", the code of a new language.
  env.insert("VELBROOK_UI_LANG", "EN");  // no language chosen: texts for a new one
  program.setProcessEnvironment(env);
  program.start(VELBROOK_GUI_PATH, {"--collect-untranslated", out});
  // Waits up to 60 seconds. The program prints the path of the file it wrote, which is checked
  // against `out` below.
  ASSERT_TRUE(program.waitForFinished(60000));
  EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed(), out);
  const std::string written = vb::testing::ReadFileBytes(dir.File("new.lng"));
  // rfind(..., 0) returns 0 only when the file starts with this header, in which "XX" is the
  // default language.
  EXPECT_EQ(
      written.rfind("[Languages]\r\n$EN = #1\r\n$XX = #2 (Default)\r\nDefault = XX\r\n\r\n", 0),
      0u);
  // Each entry has an empty "XX:>" line waiting for its translation.
  for (const char* text : {"EN:>Load project\r\nXX:>\r\n\r\n", "EN:>Editor properties\r\n",
                           "EN:>Compare results\r\n", "EN:>Search Text\r\n", "EN:>Progress\r\n"})
    EXPECT_NE(written.find(text), std::string::npos) << text;
}

// The shipped Russian file must cover every text a window shows, so the
// translation stays complete as the program grows.
TEST(ShippedRussianTranslation, EveryVisibleTextHasARussianEntry) {
  const std::string shipped = DataFolder() + "/velbrook.lng";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped << " is shipped with the program";
  TempDir dir;
  // In collecting mode with the shipped file, whatever is collected is a text with no RU entry.
  // missing.lng is written to the temp folder only.
  RussianRun run(shipped, dir.File("missing.lng"));
  CreateEveryWindow(*run.window);
  std::string missing;
  // Collected() is read while the window still exists, before its destruction writes the file.
  for (const auto& entry : run.window->Translator().Core().Collected())
    missing += "  " + Cp1251ToUtf8(entry.Source) + "\n";
  EXPECT_TRUE(missing.empty()) << "texts without a RU entry in data/velbrook.lng:\n" << missing;
}

// Every top-level menu shows in the menu bar at the window's default size
// in Russian, none hidden behind the bar's overflow arrow.
TEST(ShippedRussianTranslation, EveryMenuFitsTheMenuBarAtTheDefaultSize) {
  const std::string shipped = DataFolder() + "/velbrook.lng";
  ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped << " is shipped with the program";
  RussianRun run(shipped);
  run.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window.get()));
  // The size is pinned here, so the fit check below is made at the size the window opens with.
  EXPECT_EQ(run.window->size(), QSize(610, 435));
  QMenuBar* bar = run.window->menuBar();
  int menus = 0;
  for (QAction* action : bar->actions()) {
    // Hidden actions and separators are skipped. Each visible menu must have a non-empty place
    // fully inside the bar.
    if (!action->isVisible() || action->isSeparator()) continue;
    ++menus;
    const QRect place = bar->actionGeometry(action);
    EXPECT_FALSE(place.isEmpty()) << action->text().toStdString();
    EXPECT_TRUE(bar->rect().contains(place))
        << action->text().toStdString() << " at " << place.x() << "+" << place.width()
        << " in a bar " << bar->width() << " wide";
  }
  // At least seven menus must be counted, so a bar that showed few or no menus fails.
  EXPECT_GE(menus, 7);
  // QMenuBar shows its overflow arrow as a QToolButton child; any visible one means some menu did
  // not fit.
  for (QToolButton* button : bar->findChildren<QToolButton*>())
    EXPECT_FALSE(button->isVisible()) << "the overflow arrow shows";
}

}  // namespace
}  // namespace vb::ui
