// The one crossing between the core's Windows-1251 texts and Qt's Unicode
// strings. Characters Windows-1251 cannot hold become "?". Any thread.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vb::ui {

QString ToQt(std::string_view cp1251);
std::string FromQt(const QString& text);
// File names go to and from the system as they are (UTF-8 bytes on Linux).
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

}  // namespace vb::ui
