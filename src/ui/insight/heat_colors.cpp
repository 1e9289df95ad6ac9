#include "ui/insight/heat_colors.h"

#include <algorithm>
#include <cmath>

namespace vb::ui {
namespace {

// How far the fill stands from the background, and how far from the
// middle it must stay so that the scheme's text keeps its contrast.
constexpr double kStep = 20;
constexpr double kLightFloor = 62;   // light schemes: the fill stays above
constexpr double kDarkCeiling = 40;  // dark schemes: the fill stays below
constexpr double kSaturation = 0.85;

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double HueOf(double heat) { return 220.0 * (1 - std::clamp(heat, 0.0, 1.0)) / 360.0; }

}  // namespace

QColor HeatHue(double heat) {
  return QColor::fromHsvF(static_cast<float>(HueOf(heat)), 0.9f, 1.0f);
}

double PerceivedLightness(const QColor& color) {
  const double y = Luminance(color);
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor HeatFill(double heat, const QColor& background) {
  const double back = PerceivedLightness(background);
  const bool light = back >= 50;
  const double target =
      light ? std::max(back - kStep, kLightFloor) : std::min(back + kStep, kDarkCeiling);
  // The HSL lightness whose perceived lightness meets the target: it rises
  // with the HSL lightness at a fixed hue and saturation.
  const auto hue = static_cast<float>(HueOf(heat));
  double low = 0, high = 1;
  for (int i = 0; i < 24; ++i) {
    const double mid = (low + high) / 2;
    const QColor c =
        QColor::fromHslF(hue, static_cast<float>(kSaturation), static_cast<float>(mid));
    (PerceivedLightness(c) < target ? low : high) = mid;
  }
  return QColor::fromHslF(hue, static_cast<float>(kSaturation),
                          static_cast<float>(light ? high : low));
}

}  // namespace vb::ui
