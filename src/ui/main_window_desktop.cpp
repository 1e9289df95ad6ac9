// The main window's desktop conveniences: the Article menu listing the
// markup aids with their keys, tool tips that name the keys, the Help
// menu's About box, "About Qt" and read-me, the labels of the Synonyms
// window's lists and the import items of the lists' context menus.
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
namespace {

QAction* NamedAction(QObject* owner, const char* name, const char* caption,
                     const QKeySequence& key = {}) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}

// A list under a short caption, in place of the list in the splitter.
void LabelSplitterPart(QSplitter& splitter, int index, const char* name, const char* caption) {
  QWidget* part = splitter.widget(index);
  auto* box = new QWidget;
  box->setObjectName(QString(name) + "Box");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* label = new QLabel(caption, box);
  label->setObjectName(name);
  label->setBuddy(part);
  splitter.replaceWidget(index, box);
  layout->addWidget(label);
  layout->addWidget(part, 1);
}

}  // namespace

void MainWindow::BuildDesktopItems() {
  QMenuBar* bar = menuBar();
  // The article's commands, beside Edit: every markup aid with its key.
  mArticle_ = new QMenu("A&rticle", this);
  mArticle_->setObjectName("mArticle");
  QMenu* view = findChild<QMenu*>("mView");
  bar->insertMenu(view ? view->menuAction() : nullptr, mArticle_);
  if (auto* load = findChild<QAction*>("btnLoad")) mArticle_->addAction(load);
  mArticle_->addAction(btnWordWrap_);
  mArticle_->addSeparator();
  for (int n = 1; n <= 5; ++n) mArticle_->addAction(&aids_->AddAction(n));
  mArticle_->addAction(&aids_->RepeatAction());
  mArticle_->addSeparator();
  mArticle_->addAction(&synPanel_->AddAction());
  mArticle_->addAction(&linksPage_->AddAction());
  mArticle_->addSeparator();
  // The check of the template, listed in a dockable Problems window.
  problems_ = new ProblemsPanel(*edtArticle_, articleDocks_);
  articleDocks_->addDockWidget(Qt::BottomDockWidgetArea, problems_);
  // A tab beside the Synonyms window, as wide as the editor.
  articleDocks_->tabifyDockWidget(tbSyn_, problems_);
  problems_->hide();
  QAction* check = NamedAction(this, "mCheckTemplate", "Check template", QKeySequence("F8"));
  connect(check, &QAction::triggered, this, &MainWindow::mCheckTemplateClick);
  mArticle_->addAction(check);
  if (view) {
    QAction* show = problems_->toggleViewAction();
    show->setObjectName("mViewProblems");
    view->addAction(show);
  }

  // The editor's context menu: the edit commands, then the aids with keys.
  const struct {
    const char* name;
    const char* caption;
    QKeySequence::StandardKey key;
    void (QsciScintilla::*run)();
  } edits[] = {{"mEdCut", "Cu&t", QKeySequence::Cut, &QsciScintilla::cut},
               {"mEdCopy", "&Copy", QKeySequence::Copy, &QsciScintilla::copy},
               {"mEdPaste", "&Paste", QKeySequence::Paste, &QsciScintilla::paste}};
  for (const auto& e : edits) {
    QAction* act = NamedAction(this, e.name, e.caption, QKeySequence(e.key));
    act->setShortcutContext(Qt::WidgetShortcut);  // shown; the editor handles the keys
    connect(act, &QAction::triggered, edtArticle_, e.run);
    editorEdit_ << act;
  }
  QAction* all = NamedAction(this, "mEdSelAll", "Select &All", QKeySequence::SelectAll);
  all->setShortcutContext(Qt::WidgetShortcut);
  connect(all, &QAction::triggered, this, [this] { edtArticle_->selectAll(true); });
  editorEdit_ << all;
  edtArticle_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edtArticle_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(edtArticle_);
    FillEditorContextMenu(menu);
    FillLanguageContextMenu(menu, at);
    menu.exec(edtArticle_->mapToGlobal(at));
  });

  // Files dropped: on the window, the article and the fields that take
  // text (which never receive a file's address).
  setAcceptDrops(true);
  // Drops reach the first of a widget and its parents that takes them:
  // the controls and their viewports are both watched.
  for (QAbstractScrollArea* area : std::initializer_list<QAbstractScrollArea*>{
           edtArticle_, &synPanel_->Memo(), &linksPage_->Anchors(), &synPanel_->List(),
           &linksPage_->List()}) {
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
  }
  linksPage_->Address().installEventFilter(this);
  installEventFilter(this);

  // The imports, also from the lists they fill.
  QAction* a = NamedAction(this, "mListImportSynAll", "Import all synonyms...");
  connect(a, &QAction::triggered, this,
          [this] { mImportSynAllClick(TSynonymImport::AllSynonyms); });
  QAction* b = NamedAction(this, "mListImportSyn2", "Import synonyms for the article's words...");
  connect(b, &QAction::triggered, this,
          [this] { mImportSynAllClick(TSynonymImport::ExistingWords); });
  synPanel_->SetExtraActions({a, b});
  a = NamedAction(this, "mListImportLinks", "Import links...");
  connect(a, &QAction::triggered, this, &MainWindow::mImportLinksClick);
  linksPage_->SetExtraActions({a});

  // The results page saves what it shows.
  connect(resPage_, &ResultsPage::saveFailed, this, &MainWindow::ShowError);
  connect(resPage_, &ResultsPage::saved, this,
          [this](const QString& text) { statusBar()->showMessage(text, 8000); });

  LabelSplitterPart(*splArt_, 0, "lblSynWords", "Words and phrases");
  LabelSplitterPart(*splArt_, 1, "lblSynVars", "Synonyms");

  if (QMenu* help = findChild<QMenu*>("mHelp")) {
    QAction* readMe = NamedAction(this, "mReadMe", "Read me", QKeySequence::HelpContents);
    connect(readMe, &QAction::triggered, this, &MainWindow::mReadMeClick);
    QAction* first = help->actions().isEmpty() ? nullptr : help->actions().front();
    help->insertAction(first, readMe);
    help->insertSeparator(first);
    a = NamedAction(this, "mAboutQt", "About Qt");
    a->setMenuRole(QAction::AboutQtRole);
    connect(a, &QAction::triggered, this, &MainWindow::mAboutQtClick);
    help->addAction(a);
  }
}

void MainWindow::FillEditorContextMenu(QMenu& menu) {
  menu.setObjectName("popupEditor");
  const bool selection = edtArticle_->hasSelectedText();
  editorEdit_[0]->setEnabled(selection && !edtArticle_->isReadOnly());
  editorEdit_[1]->setEnabled(selection);
  editorEdit_[2]->setEnabled(!edtArticle_->isReadOnly());
  menu.addActions(editorEdit_);
  menu.addSeparator();
  for (int n = 1; n <= 5; ++n) menu.addAction(&aids_->AddAction(n));
  menu.addSeparator();
  menu.addAction(&synPanel_->AddAction());
  menu.addAction(&linksPage_->AddAction());
  menu.addSeparator();
  if (auto* load = findChild<QAction*>("btnLoad")) menu.addAction(load);
  menu.addAction(btnWordWrap_);
}

bool MainWindow::DropFiles(const QList<QUrl>& urls, QWidget* target, const QPoint& at) {
  QStringList files;
  for (const QUrl& url : urls)
    if (url.isLocalFile()) files << url.toLocalFile();
  if (files.isEmpty()) return false;
  const QString first = files.front();
  if (first.endsWith(".velproj", Qt::CaseInsensitive)) {
    mruPrjFilesClick(PathFromQt(first));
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

void MainWindow::mAboutClick() {
  auto* about = new AboutDialog(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->show();
}

void MainWindow::mCheckTemplateClick() {
  // Shown again as a tab beside the Synonyms window, as wide as the editor.
  if (problems_->isHidden() && !problems_->isFloating() && !tbSyn_->isFloating() &&
      !tbSyn_->isHidden())
    articleDocks_->tabifyDockWidget(tbSyn_, problems_);
  problems_->show();
  problems_->raise();
  problems_->SetSpellChecker(spelling_->Enabled() ? spelling_->Checker() : nullptr);
  problems_->Check(FromQt(edtArticle_->text()),
                   app_.Project().Synonyms().ToSynonymSource(prefs_.NotOriginalAsSynonym));
}

// Qt's own box, over the main window.
void MainWindow::mAboutQtClick() { QMessageBox::aboutQt(this); }

void MainWindow::mReadMeClick() {
  const std::string file = FindProgramFile("readme.txt", options_.ProgramDir);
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
