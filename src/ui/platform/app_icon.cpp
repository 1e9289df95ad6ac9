#include "ui/platform/app_icon.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

namespace vb::ui {

void SetApplicationIcon() {
  QIcon icon;
  for (const char* size : {"48", "128", "256"}) {
    const QString file = QString(":/icons/velbrook-%1.png").arg(size);
    if (QFile::exists(file)) icon.addFile(file);
  }
  if (icon.isNull()) icon = QIcon::fromTheme("velbrook");
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
  // Lets the desktop match the windows to velbrook.desktop (its menu entry,
  // icon and name), as Wayland compositors do by this name.
  QGuiApplication::setDesktopFileName("velbrook");
}

}  // namespace vb::ui
