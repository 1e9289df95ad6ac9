/*
 * Converts packed colour values to QColor and back. Values whose top byte is all ones name a
 * palette role by their low byte; any other value packs red in the low byte, then green, then
 * blue.
 */
#include "ui/platform/colors.h"

#include <QApplication>

namespace vb::ui {

QColor ToQColor(TColorValue value, const QPalette& palette) {
  const auto bits = static_cast<uint32_t>(value);
  // Such a value is a reference to the palette, resolved against the palette passed in; any low
  // byte not listed falls back to the window colour.
  if ((bits & 0xFF000000u) == 0xFF000000u) {
    switch (bits & 0xFFu) {
      case 5:
        return palette.color(QPalette::Base);
      case 8:
        return palette.color(QPalette::Text);
      case 13:
        return palette.color(QPalette::Highlight);
      case 14:
        return palette.color(QPalette::HighlightedText);
      case 15:
        return palette.color(QPalette::Button);
      case 18:
        return palette.color(QPalette::ButtonText);
      case 6:   // window frame
      case 7:   // menu text
      case 9:   // caption text
      case 19:  // inactive caption text
      case 23:  // info text
        return palette.color(QPalette::WindowText);
      default:
        return palette.color(QPalette::Window);
    }
  }
  // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the top byte is ignored
  // here.
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                static_cast<int>((bits >> 16) & 0xFF));
}

// The application palette in effect at the time of the call resolves palette references.
QColor ToQColor(TColorValue value) { return ToQColor(value, QApplication::palette()); }

TColorValue FromQColor(const QColor& color) {
  // Alpha is dropped and the top byte stays zero, so the result never reads back as a palette
  // reference.
  return static_cast<TColorValue>(static_cast<uint32_t>(color.red()) |
                                  (static_cast<uint32_t>(color.green()) << 8) |
                                  (static_cast<uint32_t>(color.blue()) << 16));
}

}  // namespace vb::ui
