#include "ui/widgets/decimal_spin_box.h"

#include "ui/platform/number_text.h"

namespace vb::ui {

QString DecimalSpinBox::textFromValue(double value) const {
  QString text = DecimalText(value, decimals());
  // The box's own parsing takes no group separators.
  text.remove(locale().groupSeparator());
  return text;
}

}  // namespace vb::ui
