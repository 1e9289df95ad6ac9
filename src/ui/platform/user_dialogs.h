// UserDialogs: the one way the window asks the user something — a file or
// folder name, several files, a question with buttons, a line of text, a
// colour, or one of the program's own modal dialogs — and tells a short
// result. Every dialog has the main window as its parent, is modal and comes
// up in front of it. Tests script the answers (SetScript) as they script the
// message presenter: a scripted request shows nothing. GUI thread only.
#pragma once

#include <QColor>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vb::ui {

class UserDialogs {
 public:
  enum class Kind { OpenFile, OpenFiles, SaveFile, Folder, Question, Text, Color, Dialog, Tell };
  // What is asked. `Id` names the question for scripts ("PrjOpenDialog",
  // "CompareFiles", "ReplaceFile", ...).
  struct Request {
    Kind What = Kind::OpenFile;
    QString Id;
    QString Text;               // the question, the prompt or what is told
    QString Start;              // the folder or file a dialog starts at; a text's first value
    QString Filter;             // file dialogs
    QDialog* Dialog = nullptr;  // Kind::Dialog: filled in by the script
  };
  // A scripted answer; by kind: the chosen files (one for OpenFile,
  // SaveFile, Folder), the pressed QMessageBox::StandardButton, the text,
  // the colour; for a dialog, whether it was accepted.
  struct Answer {
    QStringList Files;
    int Button = QMessageBox::NoButton;
    QString Text;
    QColor Color;
    bool Accepted = true;
  };
  // Answers in place of the dialog; an empty optional cancels it.
  using Script = std::function<std::optional<Answer>(const Request&)>;

  explicit UserDialogs(QWidget* window) : window_(window) {}
  void SetScript(Script script) { script_ = std::move(script); }
  QWidget* Window() const { return window_; }

  std::optional<QString> OpenFile(const QString& id, const QString& start, const QString& filter);
  QStringList OpenFiles(const QString& id, const QString& start, const QString& filter);
  std::optional<QString> SaveFile(const QString& id, const QString& start, const QString& filter,
                                  const QString& suffix);
  std::optional<QString> Folder(const QString& id, const QString& start);
  // A question with QMessageBox buttons: the pressed one (Cancel when the
  // box was closed without one).
  int Question(const QString& id, const QString& text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton);
  // A line of text up to `maxLength` characters (0: any).
  std::optional<QString> Text(const QString& id, const QString& prompt, int maxLength = 0);
  std::optional<QColor> Color(const QString& id, const QColor& initial);
  // Runs one of the program's own dialogs modally; true when accepted.
  bool Run(const QString& id, QDialog& dialog);
  // A short result the user reads and closes.
  void Tell(const QString& id, const QString& text);

 private:
  std::optional<std::optional<Answer>> Scripted(const Request& request) const;
  int Exec(QDialog& dialog) const;

  QPointer<QWidget> window_;
  Script script_;
};

}  // namespace vb::ui
