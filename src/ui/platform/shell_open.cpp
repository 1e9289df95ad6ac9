/*
 * Opens a target in stages. A bare name may first be resolved against the data folders, and a
 * string that parses as a URL with a scheme goes to the desktop. An existing file is opened by its
 * absolute path, and when that fails a .url shortcut's stored address is tried.
 */
#include "ui/platform/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <filesystem>

#include "config/ini_file.h"
#include "config/language_options.h"
#include "text/cp1251.h"
#include "ui/platform/qt_text.h"

namespace vb::ui {

std::string ReadUrlShortcut(const std::string& file) {
  try {
    TIniFile ini(file);
    // Any exception while reading the file yields an empty address.
    return ini.ReadString("InternetShortcut", "URL", "");
  } catch (const std::exception&) {
    return {};
  }
}

std::string FindProgramFile(const std::string& name, const std::string& programDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const std::string& folder : DataFoldersFor(programDir, VELBROOK_DATA_INSTALL_DIR)) {
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

bool OpenFileOrUrl(const std::string& target, int options, const std::string& programDir) {
  if (target.empty()) return false;
  std::string resolved = target;
  // Bare means no slash and no colon: "help.txt" is resolved, but "docs/help.txt" and "C:help" are
  // not.
  const bool bare = target.find('/') == std::string::npos && target.find(':') == std::string::npos;
  if ((options & kResolveInProgramDir) && bare) {
    resolved = FindProgramFile(target, programDir);
    if (resolved.empty()) return false;
  }
  const QString path = PathToQt(resolved);
  const QUrl url = QUrl(path, QUrl::StrictMode);
  // A one-letter scheme, as in "C:/a.txt", is taken as a path rather than an address.
  const bool isAddress = url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1;
  if (isAddress) return QDesktopServices::openUrl(url);
  if (!QFileInfo(path).isFile()) return false;
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
    return true;
  if (options & kNoFallback) return false;
  // The extension check ignores case, so "Link.URL" also counts as a shortcut.
  if (AnsiLowerCase(std::filesystem::path(resolved).extension().string()) == ".url") {
    const std::string address = ReadUrlShortcut(resolved);
    if (!address.empty()) {
      const QUrl shortcut(ToQt(address), QUrl::StrictMode);
      if (shortcut.isValid() && !shortcut.scheme().isEmpty())
        return QDesktopServices::openUrl(shortcut);
    }
  }
  return false;
}

}  // namespace vb::ui
