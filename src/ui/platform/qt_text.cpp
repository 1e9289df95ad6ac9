/*
 * Converts texts with UTF-8 as the midpoint, Windows-1251 to UTF-8 to QString and back, while
 * paths use Qt's file-name codec.
 */
#include "ui/platform/qt_text.h"

#include <QFile>

#include "text/cp1251.h"

namespace vb::ui {

QString ToQt(std::string_view cp1251) {
  const std::string utf8 = Cp1251ToUtf8(cp1251);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQt(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1251(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

// Paths never pass through the Windows-1251 conversion; QFile::decodeName uses the system's
// file-name encoding.
QString PathToQt(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace vb::ui
