// Colours of the uniqueness map: a heat from cool (blue, 0) to hot (red, 1)
// as a fill laid under text. The fill takes the hue of the heat and a
// lightness a clear step away from the background it lies on, on the side of
// the background, so the text of a light scheme (dark) and of a dark scheme
// (light) stays readable on it. Any thread.
#pragma once

#include <QColor>

namespace vb::ui {

// The hue of a heat at full strength (for keys and charts).
QColor HeatHue(double heat);
// The fill of a heat on `background`.
QColor HeatFill(double heat, const QColor& background);
// Perceived lightness, CIE L* (0 black .. 100 white).
double PerceivedLightness(const QColor& color);
// The contrast ratio of two colours (1 .. 21), as accessibility guides count it.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace vb::ui
