// Numbers as the window shows them, in the locale's format: counts with
// digit grouping ("722,204,136,308,736"), decimals without trailing zeros
// ("20", "12.5"), percentages as "37%" everywhere. Any thread.
#pragma once

#include <QString>
#include <cstdint>

namespace vb::ui {

QString CountText(int64_t count);
// At most `decimals` places; zeros at the end and a bare separator dropped.
QString DecimalText(double value, int decimals);
QString PercentText(double value, int decimals = 0);

}  // namespace vb::ui
