/*
 * Installs at most one of Qt's own translations at a time, replacing any installed before.
 */
#include "ui/platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "ui/platform/qt_text.h"

namespace vb::ui {

bool InstallQtTranslations(const std::string& language, const std::string& folder) {
  // The static holds the installed translator so the next call can remove it before loading
  // another.
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  // File names are lowercase, so "RU" looks for "qt_ru", then "qtbase_ru".
  const QString code = QString::fromStdString(language).toLower();
  // Removal happens first, so an empty or English code still drops the previous translation.
  if (code.isEmpty() || code == "en") return false;
  const QString where =
      folder.empty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : PathToQt(folder);
  auto translator = std::make_unique<QTranslator>();
  // "qt_xx" gathers the modules' files; "qtbase_xx" alone holds the widgets.
  if (!translator->load("qt_" + code, where) && !translator->load("qtbase_" + code, where))
    return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  installed = std::move(translator);
  return true;
}

}  // namespace vb::ui
