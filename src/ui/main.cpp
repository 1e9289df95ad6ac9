// velbrook: the desktop program. Opens the project named on the command
// line (or the last one, when the user asked for that) in the main window.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "config/files_in_use.h"
#include "config/interface_language.h"
#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "text/cp1251.h"
#include "ui/every_window.h"
#include "ui/main_window.h"
#include "ui/platform/app_icon.h"
#include "ui/platform/command_line.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_translations.h"
#include "ui/version.h"

namespace {

void PrintVersion() {
  std::printf("Velbrook %d.%d.%d build %d\n", VELBROOK_VERSION_MAJOR, VELBROOK_VERSION_MINOR,
              VELBROOK_VERSION_PATCH, VELBROOK_BUILD_NUMBER);
}

void PrintHelp() {
  std::printf(
      "Usage: velbrook [PROJECT.velproj]\n"
      "       velbrook --collect-untranslated [FILE]\n"
      "\n"
      "Velbrook makes many distinct versions of one web article from a template.\n"
      "Opens PROJECT in the main window; without one, the last project when\n"
      "\"Load last project on start\" is checked, else an empty project. A PROJECT\n"
      "that cannot be opened is named with the reason.\n"
      "\n"
      "  -h, --help     show this help and exit\n"
      "  --version      show the version and exit\n"
      "  --collect-untranslated [FILE]\n"
      "                 create every window once, write the texts that have no\n"
      "                 translation in the interface language to FILE (default:\n"
      "                 the language file's name with \".new\", numbered when it\n"
      "                 exists) as a language file to fill in, and exit\n"
      "\n"
      "The interface language: VELBROOK_UI_LANG=XX when set (EN: English), else\n"
      "\"Default\" of the [Languages] section of velbrook.lng (beside the program,\n"
      "else in the installed share/velbrook), else the locale's language (LC_ALL,\n"
      "LC_MESSAGES, LANG) when velbrook.lng has texts for it.\n"
      "\n"
      "Settings are kept in ~/.config/velbrook/ (machine.reg, user.reg), over the\n"
      "defaults of /etc/velbrook/machine.reg; VELBROOK_CONFIG_DIR=DIR keeps them\n"
      "in DIR. velbrook-cli, the command-line twin, shares them.\n");
}

// While the texts are collected no message is shown: the questions take
// their default answers and the window's errors go to standard error.
class CollectingPresenter : public vb::TScriptedMsgPresenter {
 public:
  vb::TMsgAnswer Present(const vb::TMsgDialog& dialog) override {
    if (dialog.Identifier == "ErrorBox")
      std::fprintf(stderr, "%s\n", vb::Cp1251ToUtf8(dialog.Text).c_str());
    return TScriptedMsgPresenter::Present(dialog);
  }
};

// Every window created once with its texts collected instead of translated;
// the user's settings are neither read nor written.
int CollectUntranslated(vb::ui::MainWindowOptions options, const std::string& file) {
  // The user's settings files stay files in use while the windows run on
  // settings of their own: the collected texts never replace them.
  const vb::TRegistryLocations user = vb::TRegistryLocations::FromEnvironment();
  vb::SetFilesInUse(&user, vb::TFileInUse::Settings,
                    {user.userFile, user.machineFile, user.machineDefaultsFile});
  QTemporaryDir settings;
  qputenv("VELBROOK_CONFIG_DIR", settings.path().toLocal8Bit());
  // With no interface language, the texts are listed for a new language XX.
  if (options.InterfaceLanguage.empty()) options.InterfaceLanguage = "XX";
  options.Collect = vb::TTranslationCollecting::Untranslated;
  options.CollectFile = file;
  CollectingPresenter quiet;
  options.Presenter = &quiet;
  std::string error, written;
  {
    vb::TAppContext app;
    vb::ui::MainWindow window(app, options);
    vb::ui::CreateEveryWindow(window);
    if (!window.Translator().Core().Finish(&error)) {
      std::fprintf(stderr, "velbrook: %s\n", error.c_str());
      return 1;
    }
    written = window.Translator().Core().WrittenFile();
  }
  if (written.empty())
    std::printf("Every text has a translation into %s; nothing written.\n",
                options.InterfaceLanguage.c_str());
  else
    std::printf("%s\n", written.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version need no display: they are answered before the
  // application object exists.
  const vb::ui::CommandLine early = vb::ui::ParseCommandLine(argc, argv);
  if (early.help) {
    PrintHelp();
    return 0;
  }
  if (early.version) {
    PrintVersion();
    return 0;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("Velbrook");
  QApplication::setOrganizationName("Velbrook");
  QApplication::setApplicationVersion(QString("%1.%2.%3")
                                          .arg(VELBROOK_VERSION_MAJOR)
                                          .arg(VELBROOK_VERSION_MINOR)
                                          .arg(VELBROOK_VERSION_PATCH));
  // Read again without the options the application object took for itself
  // (-platform, -style, ...).
  const vb::ui::CommandLine line = vb::ui::ParseCommandLine(argc, argv);
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "velbrook: %s\nTry 'velbrook --help'.\n",
                 line.error.toLocal8Bit().constData());
    return 2;
  }
  if (line.collect && line.positional.size() > 1) {
    std::fprintf(stderr, "velbrook: --collect-untranslated takes at most one FILE\n");
    return 2;
  }
  vb::ui::SetApplicationIcon();

  vb::ui::MainWindowOptions options;
  options.ProgramDir = vb::ui::PathFromQt(QApplication::applicationDirPath());
  options.LanguageFile =
      vb::FindLanguageFile(vb::ui::PathFromQt(QApplication::applicationFilePath()));
  // A language file that is a folder, a FIFO or unreadable is named once;
  // the interface is then English.
  if (const std::string problem = vb::LanguageFileProblem(options.LanguageFile); !problem.empty()) {
    std::fprintf(stderr, "velbrook: %s; the interface is shown in English\n", problem.c_str());
  } else {
    options.InterfaceLanguage =
        vb::ChooseInterfaceLanguage(options.LanguageFile, vb::ProcessEnvironment());
  }
  vb::ui::InstallQtTranslations(options.InterfaceLanguage);
  // The interface language file is read while the program runs; no writer
  // may replace it.
  vb::SetFilesInUse(&options, vb::TFileInUse::Language, {options.LanguageFile});
  if (line.collect)
    return CollectUntranslated(std::move(options),
                               line.positional.empty() ? std::string() : line.positional.front());
  options.Arguments = line.positional;

  vb::TAppContext app;
  vb::ui::MainWindow window(app, options);
  window.show();
  return QApplication::exec();
}
