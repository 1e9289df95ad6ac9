/*
 * Builds the failure message as a plain TMsgDialog value: a system box, the error icon and
 * picture, and one OK button that gives TModalResult::Ok.
 */
#include "ui/error_report.h"

#include "ui/platform/qt_text.h"

namespace vb::ui {

TMsgDialog ErrorDialog(const QString& text) {
  TMsgDialog dialog;
  dialog.Identifier = "ErrorBox";
  dialog.SystemBox = true;
  dialog.Caption = "Velbrook";
  dialog.Text = FromQt(text);
  dialog.Icon = TMsgIconKind::Error;
  dialog.Picture = TMsgPicture::Error;
  dialog.Buttons = {{"OK", "OK", MsgButtonKind("OK"), TModalResult::Ok}};
  return dialog;
}

}  // namespace vb::ui
