// The About box (the program's name, version and build, what it does, its
// licence, the versions of Qt and QScintilla it runs with) and the read-me
// viewer used when the desktop has no opener for the read-me file. Both
// translate themselves on creation. GUI thread only.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace vb::ui {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  // "Version 0.3.0 build 12", "Qt 6.4.2, QScintilla 2.13.3" and so on.
  QString VersionText() const;
  QString LicenceText() const;
  QString LibrariesText() const;

 private:
  QLabel* version_;
  QLabel* licence_;
  QLabel* libraries_;
};

// A read-only view of a text file (UTF-8); shows the reason when the file
// cannot be read.
class ReadMeViewer : public QDialog {
  Q_OBJECT
 public:
  ReadMeViewer(const QString& file, QWidget* parent = nullptr);
  QPlainTextEdit& Text() const { return *text_; }

 private:
  QPlainTextEdit* text_;
};

}  // namespace vb::ui
