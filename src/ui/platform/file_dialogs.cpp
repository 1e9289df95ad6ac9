/*
 * Supplies the project and text-file dialogs. Each Ask* method passes the shared Ask a dialog
 * name, the open or save mode, a translated filter, a default extension and one stored folder. Ask
 * asks through UserDialogs and, when a non-empty path comes back, moves that stored folder to the
 * chosen file's folder.
 */
#include "ui/platform/file_dialogs.h"

#include <QFileInfo>

#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

QString ProjectFilter() { return TranslatedText(kProjectFilter); }
QString TextFilter() { return TranslatedText(kTextFilter); }

std::optional<std::string> FileDialogs::Ask(const char* dialog, bool save, const QString& filter,
                                            const QString& suffix, std::string& folder) {
  const std::optional<QString> asked = save
                                           ? ask_.SaveFile(dialog, PathToQt(folder), filter, suffix)
                                           : ask_.OpenFile(dialog, PathToQt(folder), filter);
  std::optional<std::string> chosen;
  if (asked) chosen = PathFromQt(*asked);
  // A cancelled dialog or an empty name leaves the stored folder as it was; choosing
  // "/home/u/a.velproj" sets it to "/home/u".
  if (chosen && !chosen->empty()) folder = PathFromQt(QFileInfo(PathToQt(*chosen)).absolutePath());
  return chosen;
}

std::optional<std::string> FileDialogs::AskOpenFileName() {
  return Ask("PrjOpenDialog", false, ProjectFilter(), "velproj", folders_.ProjectOpen);
}

std::optional<std::string> FileDialogs::AskSaveFileName() {
  return Ask("PrjSaveDialog", true, ProjectFilter(), "velproj", folders_.ProjectSave);
}

std::optional<std::string> FileDialogs::AskExportFileName() {
  // Exporting and loading an article both start in the ArticlesOpen folder and both update it.
  return Ask("SaveDialog", true, TextFilter(), "txt", folders_.ArticlesOpen);
}

std::optional<std::string> FileDialogs::AskArticleFileName() {
  return Ask("OpenDialog", false, TextFilter(), "txt", folders_.ArticlesOpen);
}

}  // namespace vb::ui
