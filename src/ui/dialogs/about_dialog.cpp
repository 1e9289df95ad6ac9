/*
 * Builds the About box as a column of labels over a Close button, and a read-only viewer for a
 * text file. Both dialogs set their English texts and object names first, then call
 * TranslateNewWindow. Texts made at run time (the version, licence and library lines, and the
 * file's contents) are marked with MarkUntranslated. The About lines are set only after
 * TranslateNewWindow, from strings that TranslatedText has already translated.
 */
#include "ui/dialogs/about_dialog.h"

#include <Qsci/qsciglobal.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"
#include "ui/version.h"

namespace vb::ui {
namespace {

QLabel* AddLabel(QVBoxLayout& layout, const char* name, const QString& text, QWidget* parent,
                 bool translated) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Texts filled in from the build are translated before they are filled.
  if (!translated) MarkUntranslated(label);
  layout.addWidget(label);
  return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAbout");
  setWindowTitle("About Velbrook");
  auto* layout = new QVBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setObjectName("imgAbout");
  // The icon is the window icon drawn at 64 by 64 pixels.
  icon->setPixmap(windowIcon().pixmap(64, 64));
  icon->setAlignment(Qt::AlignHCenter);
  layout->addWidget(icon);
  // The program's name is passed as not translated.
  QLabel* name = AddLabel(*layout, "lblAboutName", "Velbrook", this, false);
  QFont big = name->font();
  // The name is drawn 1.6 times the label's point size, for example 9 pt becomes 14.4 pt.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  name->setAlignment(Qt::AlignHCenter);
  version_ = AddLabel(*layout, "lblAboutVersion", QString(), this, false);
  version_->setAlignment(Qt::AlignHCenter);
  QLabel* what =
      AddLabel(*layout, "lblAboutPurpose",
               "Makes many distinct versions of one web article from a template.", this, true);
  what->setAlignment(Qt::AlignHCenter);
  licence_ = AddLabel(*layout, "lblAboutLicence", QString(), this, false);
  libraries_ = AddLabel(*layout, "lblAboutLibraries", QString(), this, false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("btnsAbout");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Translation runs before the three run-time texts are set, so they are not replaced by the
  // window translation.
  TranslateNewWindow(this);
  version_->setText(VersionText());
  licence_->setText(LicenceText());
  libraries_->setText(LibrariesText());
  setMinimumWidth(380);
}

QString AboutDialog::VersionText() const {
  // Each .arg fills the lowest remaining marker, so %1 to %4 get major, minor, patch and build in
  // that order.
  return TranslatedText("Version %1.%2.%3 build %4")
      .arg(VELBROOK_VERSION_MAJOR)
      .arg(VELBROOK_VERSION_MINOR)
      .arg(VELBROOK_VERSION_PATCH)
      .arg(VELBROOK_BUILD_NUMBER);
}

QString AboutDialog::LicenceText() const {
  return TranslatedText(
      "Free software under the GNU General Public License, version 3 or (at your option) any "
      "later version (GPL-3.0-or-later). It comes with no warranty.");
}

QString AboutDialog::LibrariesText() const {
  // QT_VERSION_STR is the Qt the program was built against and qVersion() the one loaded at run
  // time, so the line can show two different versions.
  return TranslatedText("Built with Qt %1 (running %2) and QScintilla %3.")
      .arg(QT_VERSION_STR, qVersion(), QSCINTILLA_VERSION_STR);
}

ReadMeViewer::ReadMeViewer(const QString& file, QWidget* parent) : QDialog(parent) {
  setObjectName("frmReadMe");
  setWindowTitle("Read me");
  auto* layout = new QVBoxLayout(this);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("edtReadMe");
  // The viewer shows the file's own text, so it is excluded from translation.
  MarkUntranslated(text_);
  text_->setReadOnly(true);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("btnsReadMe");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  TranslateNewWindow(this);
  // The file is read whole and decoded as UTF-8. If it cannot be opened, the viewer shows the path
  // with Qt's error text instead.
  QFile in(file);
  if (in.open(QIODevice::ReadOnly))
    text_->setPlainText(QString::fromUtf8(in.readAll()));
  else
    text_->setPlainText(file + ": " + in.errorString());
  resize(640, 480);
}

}  // namespace vb::ui
