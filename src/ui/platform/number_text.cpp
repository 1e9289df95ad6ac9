/*
 * Formats numbers with the default QLocale; DecimalText trims zeros only after a decimal
 * separator.
 */
#include "ui/platform/number_text.h"

#include <QLocale>

namespace vb::ui {

QString CountText(int64_t count) { return QLocale().toString(static_cast<qlonglong>(count)); }

QString DecimalText(double value, int decimals) {
  const QLocale locale;
  QString text = locale.toString(value, 'f', decimals);
  const QString point = locale.decimalPoint();
  // With 2 places, 12.50 gives "12.5" and 20.00 gives "20"; with 0 places "20" has no separator
  // and keeps its zero.
  if (decimals > 0 && text.contains(point)) {
    while (text.endsWith(locale.zeroDigit())) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text;
}

QString PercentText(double value, int decimals) { return DecimalText(value, decimals) + "%"; }

}  // namespace vb::ui
