// Stored colour values (0x00BBGGRR, or 0xFF0000nn for system colour nn) to
// and from QColor; system colours follow the running style's palette. GUI
// thread.
#pragma once

#include <QColor>
#include <QPalette>

#include "config/editor_preferences.h"

namespace vb::ui {

QColor ToQColor(TColorValue value, const QPalette& palette);
QColor ToQColor(TColorValue value);  // the application's palette
TColorValue FromQColor(const QColor& color);

}  // namespace vb::ui
