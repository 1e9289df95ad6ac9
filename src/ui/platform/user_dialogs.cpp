/*
 * Shows the program's modal dialogs, each named by an id. Each method first offers a Request
 * describing the dialog to the script, when one is set, and returns its answer without showing
 * anything. Otherwise it builds the Qt dialog, names it by the id, runs it through Exec modal to
 * the main window, and turns the outcome into an optional or a default.
 */
#include "ui/platform/user_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include "ui/platform/ui_translator.h"

namespace vb::ui {

// A script answers every request (its empty optional cancels); without one the dialog is shown.
std::optional<std::optional<UserDialogs::Answer>> UserDialogs::Scripted(
    const Request& request) const {
  // The nested optional separates three cases: no script (outer empty), a script that cancelled
  // (inner empty), and a script's answer.
  if (!script_) return std::nullopt;
  // in_place keeps an empty answer inside an engaged outer optional instead of letting it read as
  // "no script".
  return std::optional<std::optional<Answer>>(std::in_place, script_(request));
}

// Modal to the main window, and in front of it once shown.
int UserDialogs::Exec(QDialog& dialog) const {
  // A dialog created without a parent is attached to the main window, keeping its own flags so it
  // stays a separate window.
  if (!dialog.parentWidget() && window_) dialog.setParent(window_, dialog.windowFlags());
  // The zero-delay timer fires inside exec's event loop, once the dialog is shown. It is bound to
  // the dialog, so it cannot run after the dialog is gone.
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.raise();
    dialog.activateWindow();
  });
  return dialog.exec();
}

std::optional<QString> UserDialogs::OpenFile(const QString& id, const QString& start,
                                             const QString& filter) {
  // A scripted answer with no files counts as cancelled, like a dialog closed without a selection.
  if (auto scripted = Scripted({Kind::OpenFile, id, {}, start, filter}))
    return *scripted && !(*scripted)->Files.isEmpty() ? std::optional((*scripted)->Files.front())
                                                      : std::nullopt;
  QFileDialog box(window_, QString(), start, filter);
  box.setObjectName(id);
  box.setAcceptMode(QFileDialog::AcceptOpen);
  box.setFileMode(QFileDialog::ExistingFile);
  if (Exec(box) != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().front();
}

QStringList UserDialogs::OpenFiles(const QString& id, const QString& start, const QString& filter) {
  if (auto scripted = Scripted({Kind::OpenFiles, id, {}, start, filter}))
    return *scripted ? (*scripted)->Files : QStringList();
  QFileDialog box(window_, QString(), start, filter);
  box.setObjectName(id);
  box.setAcceptMode(QFileDialog::AcceptOpen);
  box.setFileMode(QFileDialog::ExistingFiles);
  if (Exec(box) != QDialog::Accepted) return {};
  return box.selectedFiles();
}

std::optional<QString> UserDialogs::SaveFile(const QString& id, const QString& start,
                                             const QString& filter, const QString& suffix) {
  if (auto scripted = Scripted({Kind::SaveFile, id, {}, start, filter}))
    return *scripted && !(*scripted)->Files.isEmpty() ? std::optional((*scripted)->Files.front())
                                                      : std::nullopt;
  QFileDialog box(window_, QString(), start, filter);
  box.setObjectName(id);
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setFileMode(QFileDialog::AnyFile);
  // Qt appends the suffix when the typed name has none, so "notes" becomes "notes.velproj".
  box.setDefaultSuffix(suffix);
  if (Exec(box) != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().front();
}

std::optional<QString> UserDialogs::Folder(const QString& id, const QString& start) {
  if (auto scripted = Scripted({Kind::Folder, id, {}, start, {}}))
    return *scripted && !(*scripted)->Files.isEmpty() ? std::optional((*scripted)->Files.front())
                                                      : std::nullopt;
  QFileDialog box(window_, QString(), start);
  box.setObjectName(id);
  box.setFileMode(QFileDialog::Directory);
  box.setOption(QFileDialog::ShowDirsOnly);
  if (Exec(box) != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().front();
}

int UserDialogs::Question(const QString& id, const QString& text,
                          QMessageBox::StandardButtons buttons,
                          QMessageBox::StandardButton defaultButton) {
  if (auto scripted = Scripted({Kind::Question, id, text, {}, {}}))
    return *scripted ? (*scripted)->Button : QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Velbrook"), text, buttons, window_);
  box.setObjectName(id);
  box.setDefaultButton(defaultButton);
  Exec(box);
  QAbstractButton* clicked = box.clickedButton();
  // Closing the box without clicking a button gives Cancel.
  return clicked ? box.standardButton(clicked) : QMessageBox::Cancel;
}

std::optional<QString> UserDialogs::Text(const QString& id, const QString& prompt, int maxLength) {
  if (auto scripted = Scripted({Kind::Text, id, prompt, {}, {}}))
    return *scripted ? std::optional((*scripted)->Text) : std::nullopt;
  QInputDialog box(window_);
  box.setObjectName(id);
  box.setWindowTitle(QString());
  box.setLabelText(prompt);
  box.setTextValue(QString());
  // The input box is translated before it is shown, so its own labels appear in the interface
  // language.
  TranslateNewWindow(&box);
  // A maxLength of zero or less leaves the field unlimited.
  if (auto* edit = box.findChild<QLineEdit*>(); edit && maxLength > 0)
    edit->setMaxLength(maxLength);
  if (Exec(box) != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

std::optional<QColor> UserDialogs::Color(const QString& id, const QColor& initial) {
  // The script sees the initial colour as its start, in QColor::name's "#rrggbb" form.
  if (auto scripted = Scripted({Kind::Color, id, {}, initial.name(), {}}))
    return *scripted ? std::optional((*scripted)->Color) : std::nullopt;
  QColorDialog box(initial, window_);
  box.setObjectName(id);
  if (Exec(box) != QDialog::Accepted) return std::nullopt;
  return box.selectedColor();
}

bool UserDialogs::Run(const QString& id, QDialog& dialog) {
  Request request{Kind::Dialog, id, {}, {}, {}};
  // The script receives the dialog itself along with the request.
  request.Dialog = &dialog;
  if (auto scripted = Scripted(request)) return *scripted && (*scripted)->Accepted;
  return Exec(dialog) == QDialog::Accepted;
}

void UserDialogs::Tell(const QString& id, const QString& text) {
  // Any scripted answer, even a cancel, skips the message box.
  if (Scripted({Kind::Tell, id, text, {}, {}})) return;
  QMessageBox box(QMessageBox::Information, QStringLiteral("Velbrook"), text, QMessageBox::Ok,
                  window_);
  box.setObjectName(id);
  Exec(box);
}

}  // namespace vb::ui
