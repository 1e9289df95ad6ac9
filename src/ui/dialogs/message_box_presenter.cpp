/*
 * Turns a catalogue dialog into a QMessageBox. Each catalogue button becomes a push button whose
 * role comes from its modal result, and the exec loop maps the clicked button back to its
 * catalogue index. The ButtonCreated and ButtonClicked callbacks receive that index.
 * SystemCaptions reads Qt's own captions of the standard buttons, indexed by button kind.
 */
#include "ui/dialogs/message_box_presenter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include "ui/platform/qt_text.h"

namespace vb::ui {
namespace {

// The standard button of each kind of the catalogue's button table.
QMessageBox::StandardButton StandardButtonOf(int kind) {
  switch (kind) {
    case 0:
      return QMessageBox::Yes;
    case 1:
      return QMessageBox::No;
    case 2:
      return QMessageBox::Ok;
    case 3:
      return QMessageBox::Cancel;
    case 4:
      return QMessageBox::Abort;
    case 5:
      return QMessageBox::Retry;
    case 6:
      return QMessageBox::Ignore;
    case 8:
      return QMessageBox::NoToAll;
    case 9:
      return QMessageBox::YesToAll;
    case 10:
      return QMessageBox::Help;
    default:
      return QMessageBox::NoButton;
  }
}

// Yes-like, Retry and Ignore results accept; No and NoToAll get NoRole; Cancel and Abort reject;
// any other result becomes an action button.
QMessageBox::ButtonRole RoleOf(int modalResult) {
  switch (modalResult) {
    case TModalResult::Yes:
    case TModalResult::Ok:
    case TModalResult::YesToAll:
    case TModalResult::All:
    case TModalResult::Retry:
    case TModalResult::Ignore:
      return QMessageBox::AcceptRole;
    case TModalResult::No:
    case TModalResult::NoToAll:
      return QMessageBox::NoRole;
    case TModalResult::Cancel:
    case TModalResult::Abort:
      return QMessageBox::RejectRole;
    default:
      return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon IconOf(TMsgPicture picture) {
  switch (picture) {
    case TMsgPicture::Information:
      return QMessageBox::Information;
    case TMsgPicture::Error:
      return QMessageBox::Critical;
    case TMsgPicture::Warning:
      return QMessageBox::Warning;
    case TMsgPicture::Question:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

TMsgAnswer MessageBoxPresenter::Present(const TMsgDialog& dialog) {
  QMessageBox box(parent_);
  // The title falls back to the application name when the entry has no caption.
  box.setWindowTitle(dialog.Caption.empty() ? QStringLiteral("Velbrook") : ToQt(dialog.Caption));
  box.setText(ToQt(dialog.Text));
  box.setIcon(IconOf(dialog.Picture));
  std::vector<QAbstractButton*> buttons;
  QAbstractButton* escape = nullptr;
  for (size_t i = 0; i < dialog.Buttons.size(); ++i) {
    const TMsgButton& b = dialog.Buttons[i];
    QPushButton* button = box.addButton(ToQt(b.Caption), RoleOf(b.ModalResult));
    buttons.push_back(button);
    if (dialog.ButtonCreated) dialog.ButtonCreated(i);
    // Escape goes to the last Cancel button, or failing that to the first No button; with neither,
    // the last button added takes it.
    if (b.ModalResult == TModalResult::Cancel || (!escape && b.ModalResult == TModalResult::No))
      escape = button;
    // DefaultButton is compared with the catalogue index, so an index past the last button sets no
    // default.
    if (i == dialog.DefaultButton) box.setDefaultButton(button);
  }
  // A dialog with no buttons still gets an OK button, which then answers Ok through the else
  // branch below.
  if (buttons.empty()) buttons.push_back(box.addButton(QMessageBox::Ok));
  box.setEscapeButton(escape ? escape : buttons.back());
  QCheckBox* check = nullptr;
  if (dialog.CheckBoxVisible) {
    // setCheckBox hands the check box to the message box, which then owns it.
    check = new QCheckBox(ToQt(dialog.CheckBoxCaption));
    check->setChecked(dialog.CheckBoxChecked);
    box.setCheckBox(check);
  }
  // The loop repeats only when a Help button is clicked, so the box opens again.
  for (;;) {
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    auto it = std::find(buttons.begin(), buttons.end(), clicked);
    TMsgAnswer answer;
    answer.CheckBoxChecked = check && check->isChecked();
    if (it == buttons.end()) {
      // Closed with the window's close box: the escape button's answer.
      it = std::find(buttons.begin(), buttons.end(), box.escapeButton());
    }
    // An index past the catalogue's buttons means the added OK button was clicked. For example,
    // with no catalogue buttons, pos is 0, which is not less than 0.
    const size_t pos = static_cast<size_t>(it - buttons.begin());
    if (pos < dialog.Buttons.size()) {
      if (dialog.ButtonClicked) dialog.ButtonClicked(pos);
      // "Help" does not close the dialog.
      if (dialog.Buttons[pos].Kind == 10) continue;
      answer.ModalResult = dialog.Buttons[pos].ModalResult;
    } else {
      answer.ModalResult = TModalResult::Ok;
    }
    return answer;
  }
}

TMsgSystemCaptions MessageBoxPresenter::SystemCaptions() const {
  TMsgSystemCaptions captions;
  // A throwaway box: adding each mapped standard button yields Qt's caption for it, and kinds
  // without a mapping keep an empty caption.
  QMessageBox box;
  captions.Captions.resize(kMsgButtonKinds);
  for (int kind = 0; kind < kMsgButtonKinds; ++kind) {
    const QMessageBox::StandardButton which = StandardButtonOf(kind);
    if (which == QMessageBox::NoButton) continue;
    if (QAbstractButton* b = box.addButton(which))
      captions.Captions[static_cast<size_t>(kind)] = FromQt(b->text());
  }
  return captions;
}

}  // namespace vb::ui
