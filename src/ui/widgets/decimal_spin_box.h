// A number box that shows its value without trailing zeros ("20", not
// "20.00000") in the locale's format, and reads what the user types the
// same way. GUI thread only.
#pragma once

#include <QDoubleSpinBox>

namespace vb::ui {

class DecimalSpinBox : public QDoubleSpinBox {
  Q_OBJECT
 public:
  using QDoubleSpinBox::QDoubleSpinBox;

  QString textFromValue(double value) const override;
};

}  // namespace vb::ui
