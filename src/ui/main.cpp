// velbrook: the desktop program. Opens the project named on the command
// line (or the last one, when the user asked for that) in the main window.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/version.h"

namespace {

void PrintVersion() {
  std::printf("Velbrook %d.%d.%d build %d\n", VELBROOK_VERSION_MAJOR, VELBROOK_VERSION_MINOR,
              VELBROOK_VERSION_PATCH, VELBROOK_BUILD_NUMBER);
}

void PrintHelp() {
  std::printf(
      "Usage: velbrook [PROJECT.velproj]\n"
      "\n"
      "Velbrook makes many distinct versions of one web article from a template.\n"
      "Opens PROJECT in the main window; without one, the last project when\n"
      "\"Load last project on start\" is checked, else an empty project.\n"
      "\n"
      "  -h, --help     show this help and exit\n"
      "  --version      show the version and exit\n"
      "\n"
      "Settings are kept in ~/.config/velbrook/user.reg (VELBROOK_CONFIG_DIR=DIR\n"
      "keeps them in DIR); velbrook-cli, the command-line twin, shares them.\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      PrintHelp();
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      PrintVersion();
      return 0;
    }
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName("Velbrook");
  QApplication::setOrganizationName("Velbrook");
  QApplication::setApplicationVersion(QString("%1.%2.%3").arg(VELBROOK_VERSION_MAJOR).arg(VELBROOK_VERSION_MINOR).arg(VELBROOK_VERSION_PATCH));
  vb::ui::SetApplicationIcon();

  vb::ui::MainWindowOptions options;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) options.Arguments.push_back(vb::ui::PathFromQt(args[i]));
  options.ProgramDir = vb::ui::PathFromQt(QApplication::applicationDirPath());

  vb::TAppContext app;
  vb::ui::MainWindow window(app, options);
  window.show();
  return QApplication::exec();
}
