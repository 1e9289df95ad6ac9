// The main window's desktop conveniences: files dropped on the window,
// tool tips that name the keys, the Help menu's About box, "About Qt" and
// read-me, and the check of the template.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/editor/article_aids.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/spelling_decorator.h"
#include "ui/insight/problems_panel.h"
#include "ui/main_window.h"
#include "ui/pages/links_page.h"
#include "ui/pages/results_page.h"
#include "ui/pages/synonyms_panel.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/shell_open.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

void MainWindow::AcceptDroppedFiles() {
  // Files dropped: on the window, the article and the fields that take
  // text (which never receive a file's address).
  setAcceptDrops(true);
  // Drops reach the first of a widget and its parents that takes them:
  // the controls and their viewports are both watched.
  QList<QAbstractScrollArea*> targets{edtArticle_};
  targets << synPanel_->DropTargets() << linksPage_->DropTargets();
  for (QAbstractScrollArea* area : targets) {
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
  }
  linksPage_->Address().installEventFilter(this);
  installEventFilter(this);
}

bool MainWindow::DropFiles(const QList<QUrl>& urls, QWidget* target, const QPoint& at) {
  QStringList files;
  for (const QUrl& url : urls)
    if (url.isLocalFile()) files << url.toLocalFile();
  if (files.isEmpty()) return false;
  const QString first = files.front();
  if (first.endsWith(".velproj", Qt::CaseInsensitive)) {
    OpenRecentProject(PathFromQt(first));
    return true;
  }
  if (target != edtArticle_->viewport() || edtArticle_->isReadOnly()) return false;
  // `at` is in the viewport's coordinates.
  QFile in(first);
  if (!in.open(QIODevice::ReadOnly)) {
    ShowError(first + ": " + in.errorString());
    return true;
  }
  const QByteArray bytes = in.readAll();
  const std::string text = JoinLinesCrLf(
      SplitLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
  const long pos =
      edtArticle_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
                                 static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
  edtArticle_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
  edtArticle_->insert(ToQt(text));
  app_.Project().SetModified(true);
  edtArticle_->setFocus();
  return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::DragEnter || type == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (!drag->mimeData()->hasUrls()) return QMainWindow::eventFilter(watched, event);
    const QList<QUrl> urls = drag->mimeData()->urls();
    const bool project =
        !urls.isEmpty() && urls.front().toLocalFile().endsWith(".velproj", Qt::CaseInsensitive);
    // A project anywhere; another file only onto the article; never an address as text.
    if (project || watched == edtArticle_ || watched == edtArticle_->viewport())
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  if (type == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls()) return QMainWindow::eventFilter(watched, event);
    QWidget* target = qobject_cast<QWidget*>(watched);
    QPoint at = drop->position().toPoint();
    if (watched == edtArticle_) {
      target = edtArticle_->viewport();
      at = target->mapFrom(edtArticle_, at);
    }
    if (DropFiles(drop->mimeData()->urls(), target, at))
      drop->acceptProposedAction();
    else
      drop->ignore();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::AfterTranslation() {
  // A tool tip names the key that runs the button's command.
  for (QAction* a : tbArtButtons_->actions()) {
    if (a->shortcut().isEmpty()) continue;
    QString text = a->text();
    text.remove('&');
    a->setToolTip(QString("%1 (%2)").arg(text, a->shortcut().toString(QKeySequence::NativeText)));
  }
  insertText_ = TranslatedText("Insert");
  modifyText_ = TranslatedText("Modify");
}

void MainWindow::ShowAbout() {
  auto* about = new AboutDialog(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->show();
}

void MainWindow::CheckTemplate() {
  // Shown again as a tab beside the Synonyms window, as wide as the editor.
  if (problems_->isHidden() && !problems_->isFloating() && !tbSyn_->isFloating() &&
      !tbSyn_->isHidden())
    articleDocks_->tabifyDockWidget(tbSyn_, problems_);
  problems_->show();
  problems_->raise();
  problems_->SetSpellChecker(spelling_->Enabled() ? spelling_->Checker() : nullptr);
  problems_->Check(FromQt(edtArticle_->text()),
                   app_.Project().Synonyms().ToSynonymSource(Preferences().NotOriginalAsSynonym));
}

// Qt's own box, over the main window.
void MainWindow::ShowAboutQt() { QMessageBox::aboutQt(this); }

void MainWindow::ShowReadMe() {
  // The read-me in the interface language when there is one
  // ("readme.ru.txt"), else the English one.
  std::string file;
  const std::string language = translator_ ? translator_->Language() : std::string();
  // A language code names a file: letters and digits only.
  const bool plain = !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (plain)
    file = FindProgramFile("readme." + AnsiLowerCase(language) + ".txt", options_.ProgramDir);
  if (file.empty()) file = FindProgramFile("readme.txt", options_.ProgramDir);
  if (file.empty()) {
    ShowError(TranslatedText("The read-me file readme.txt was not found."));
    return;
  }
  const bool opened = opener_ ? opener_(file) : OpenFileOrUrl(file, kNoFallback, std::string());
  if (opened) return;
  auto* viewer = new ReadMeViewer(PathToQt(file), this);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
}

}  // namespace vb::ui
