// Shows the message catalogue's dialogs as QMessageBox windows: the entry's
// caption, text, icon and buttons (default and escape as the entry says)
// and the "Do not ask me again" check box. GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include "config/msg_array.h"

namespace vb::ui {

class MessageBoxPresenter : public TMsgPresenter {
 public:
  explicit MessageBoxPresenter(QWidget* parent = nullptr) : parent_(parent) {}

  TMsgAnswer Present(const TMsgDialog& dialog) override;
  // Qt's own (translated) captions of the standard buttons.
  TMsgSystemCaptions SystemCaptions() const override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace vb::ui
