// The window's commands in one table and the menus, toolbar and context
// menus made from it: a new command is one row here and one function; the
// menus list commands by name.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "ui/command_table.h"
#include "ui/editor/article_aids.h"
#include "ui/editor/article_editor.h"
#include "ui/insight/insight_dock.h"
#include "ui/insight/preview_dock.h"
#include "ui/insight/problems_panel.h"
#include "ui/main_window.h"
#include "ui/pages/links_page.h"
#include "ui/pages/synonyms_panel.h"

namespace vb::ui {
namespace {

constexpr CommandNeeds kAlways = CommandNeeds::Nothing;

// "Cut|Cuts the selection…": tool tip before the bar, status tip after it.
void SetHint(QAction& action, const QString& hint) {
  const qsizetype bar = hint.indexOf('|');
  action.setToolTip(bar < 0 ? hint : hint.left(bar));
  action.setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QMenu& AddMenu(QMenuBar& bar, const char* name, const char* title) {
  QMenu* menu = bar.addMenu(title);
  menu->setObjectName(name);
  return *menu;
}

}  // namespace

void MainWindow::RunCommand(const std::function<void()>& command) { Guard(command); }

// Every command of the window's own, one row each.
void MainWindow::BuildCommands() {
  commands_ = new CommandTable([this](const std::function<void()>& run) { RunCommand(run); }, this);
  CommandTable& t = *commands_;
  // The project's options and the start-up choice.
  for (QAction* a : {btnWordWrap_, mDeleteSpaces_, mCapSent_, mInsSpace_, mDelExtraSpaces_})
    t.Take(*a, CommandNeeds::Idle);
  t.Take(*mLoadLast_);
  // File.
  t.Add({"mNewPrj", "New project", QKeySequence("Ctrl+N"), [this] { NewProject(); }});
  t.Add({"mLoadPrj", "Load project", QKeySequence("Ctrl+O"), [this] { OpenProject(); }});
  t.Add({"mSavePrj", "Save project", QKeySequence("Ctrl+S"), [this] { SaveProject(); }});
  t.Add({"mSavePrjAs", "Save project as...", QKeySequence("Ctrl+Shift+S"),
         [this] { SaveProjectAs(); }});
  // Closing during a run stops the run first.
  t.Add(
      {"mExit", "&Exit", QKeySequence("Ctrl+Q"), [this] { close(); }, kAlways, QAction::QuitRole});
  // Article.
  t.Add({"btnLoad", "Load article", {}, [this] { LoadArticle(); }});
  t.Add({"mCheckTemplate", "Check template", QKeySequence("F8"), [this] { CheckTemplate(); }});
  t.Add({"mUniquenessMap", "Uniqueness map", QKeySequence(Qt::SHIFT | Qt::Key_F8),
         [this] { MakeUniquenessMap(); }})
      .setStatusTip("Shows where the articles of the template will be alike");
  t.Add({"mClearMap", "Clear map", {}, [this] { ClearMap(); }}).setEnabled(false);
  // Options.
  t.Add({"mEditorProps", "Edit preferences...", {}, [this] { EditPreferences(); }});
  // Synonymize and Tools.
  t.Add({"mSearchSyn", "Synonymize article", {}, [this] {
           Synonymize(TDictionarySearchKind::Synonymize);
         }});
  t.Add({"mSearchSyn2", "Search synonyms for words without synonyms", {}, [this] {
           Synonymize(TDictionarySearchKind::WithoutSynonyms);
         }});
  t.Add({"mExpSyn", "Export synonyms to dictionary", {}, [this] { ExportSynonyms(); }});
  t.Add({"mImportSynAll", "Import all synonyms from another project", {}, [this] {
           ImportSynonyms(TSynonymImport::AllSynonyms);
         }});
  t.Add({"mImportSyn2", "Import synonyms for existing words from another project", {}, [this] {
           ImportSynonyms(TSynonymImport::ExistingWords);
         }});
  t.Add({"mImportLinks", "Import links from another project", {}, [this] { ImportLinks(); }});
  // The same imports from the lists they fill.
  t.Add({"mListImportSynAll", "Import all synonyms...", {}, [this] {
           ImportSynonyms(TSynonymImport::AllSynonyms);
         }});
  t.Add({"mListImportSyn2", "Import synonyms for the article's words...", {}, [this] {
           ImportSynonyms(TSynonymImport::ExistingWords);
         }});
  t.Add({"mListImportLinks", "Import links...", {}, [this] { ImportLinks(); }});
  // Help.
  t.Add({"mReadMe", "Read me", QKeySequence(QKeySequence::HelpContents), [this] { ShowReadMe(); },
         kAlways});
  t.Add({"mAbout", "About", {}, [this] { ShowAbout(); }, kAlways, QAction::AboutRole});
  t.Add({"mAboutQt", "About Qt", {}, [this] { ShowAboutQt(); }, kAlways, QAction::AboutQtRole});
  // The editor's context menu: the edit commands, shown with their keys,
  // which the editor handles itself.
  const struct {
    const char* name;
    const char* caption;
    QKeySequence::StandardKey key;
    void (QsciScintilla::*run)();
  } edits[] = {{"mEdCut", "Cu&t", QKeySequence::Cut, &QsciScintilla::cut},
               {"mEdCopy", "&Copy", QKeySequence::Copy, &QsciScintilla::copy},
               {"mEdPaste", "&Paste", QKeySequence::Paste, &QsciScintilla::paste}};
  for (const auto& e : edits)
    t.Add({e.name, e.caption, QKeySequence(e.key), [this, run = e.run] { (edtArticle_->*run)(); },
           kAlways})
        .setShortcutContext(Qt::WidgetShortcut);
  t.Add({"mEdSelAll", "Select &All", QKeySequence(QKeySequence::SelectAll),
         [this] { edtArticle_->selectAll(true); }, kAlways})
      .setShortcutContext(Qt::WidgetShortcut);
  BuildEditCommands();
}

// The standard edit commands of the Edit menu act on the focused edit
// control.
void MainWindow::BuildEditCommands() {
  struct Std {
    const char* name;
    const char* caption;
    const char* key;
    const char* hint;
    std::function<void(QsciScintilla*)> editor;
    std::function<void(QLineEdit*)> line;
    std::function<void(QPlainTextEdit*)> memo;
  };
  const Std standard[] = {
      {"actUndo", "&Undo", "Ctrl+Z", "Undo|Reverts the last action",
       [](QsciScintilla* e) { e->undo(); }, [](QLineEdit* l) { l->undo(); },
       [](QPlainTextEdit* m) { m->undo(); }},
      {"actRedo", "&Redo", "Ctrl+R", "Redo|Reverts the last action",
       [](QsciScintilla* e) { e->redo(); }, [](QLineEdit* l) { l->redo(); },
       [](QPlainTextEdit* m) { m->redo(); }},
      {"actCut", "Cu&t", "Ctrl+X", "Cut|Cuts the selection and puts it on the Clipboard",
       [](QsciScintilla* e) { e->cut(); }, [](QLineEdit* l) { l->cut(); },
       [](QPlainTextEdit* m) { m->cut(); }},
      {"actCopy", "&Copy", "Ctrl+C", "Copy|Copies the selection and puts it on the Clipboard",
       [](QsciScintilla* e) { e->copy(); }, [](QLineEdit* l) { l->copy(); },
       [](QPlainTextEdit* m) { m->copy(); }},
      {"actPaste", "&Paste", "Ctrl+V", "Paste|Inserts Clipboard contents",
       [](QsciScintilla* e) { e->paste(); }, [](QLineEdit* l) { l->paste(); },
       [](QPlainTextEdit* m) { m->paste(); }},
      {"actSelAll", "Select &All", "Ctrl+A", "Select All|Selects the entire document",
       [](QsciScintilla* e) { e->selectAll(true); }, [](QLineEdit* l) { l->selectAll(); },
       [](QPlainTextEdit* m) { m->selectAll(); }},
      {"actDel", "&Delete", "Del", "Delete|Erases the selection",
       [](QsciScintilla* e) { e->removeSelectedText(); }, [](QLineEdit* l) { l->del(); },
       [](QPlainTextEdit* m) { m->textCursor().removeSelectedText(); }},
  };
  for (const Std& s : standard) {
    QAction& act = commands_->Add({s.name, s.caption, QKeySequence(s.key),
                                   [s] {
                                     QWidget* w = QApplication::focusWidget();
                                     if (auto* e = qobject_cast<QsciScintilla*>(w))
                                       s.editor(e);
                                     else if (auto* l = qobject_cast<QLineEdit*>(w))
                                       s.line(l);
                                     else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                                       s.memo(m);
                                   },
                                   kAlways});
    SetHint(act, s.hint);
    // The controls handle their own keys; the shortcut is shown and the
    // menu item runs the command on the focused control.
    act.setShortcutContext(Qt::WidgetShortcut);
  }
  // Redo also answers the platform's usual keys, in every edit control of
  // the window (the article editor leaves them to the action).
  QAction& redo = commands_->At("actRedo");
  redo.setShortcuts({QKeySequence("Ctrl+R"), QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
  redo.setShortcutContext(Qt::WindowShortcut);
}

// The actions the views made and keep, listed by their names.
void MainWindow::TakeViewCommands() {
  CommandTable& t = *commands_;
  for (QAction* a : aids_->Actions()) t.Take(*a);
  t.Take(synPanel_->AddAction());
  t.Take(linksPage_->AddAction());
  t.Take(previewDock_->AnotherAction());
  // The docks and the toolbar can always be brought back.
  const std::pair<const char*, QAction*> shows[] = {
      {"mViewSyn", tbSyn_->toggleViewAction()},
      {"mViewArtButtons", tbArtButtons_->toggleViewAction()},
      {"mViewProblems", problems_->toggleViewAction()},
      {"mViewInsight", insightDock_->toggleViewAction()},
      {"mViewPreview", previewDock_->toggleViewAction()}};
  for (const auto& [name, action] : shows) {
    action->setObjectName(name);
    t.Take(*action);
  }
}

void MainWindow::BuildMenus() {
  QMenuBar& bar = *menuBar();
  bar.setObjectName("tbMenu");
  const CommandTable& t = *commands_;
  mFile_ = &AddMenu(bar, "mFile", "&File");
  t.Fill(*mFile_, {"mNewPrj", "mLoadPrj", "mSavePrj", "mSavePrjAs", "-", "mLoadLast"});
  mRecent_ = new QMenu("Recent projects", this);
  mRecent_->setObjectName("mFilesMRU");
  mFile_->addMenu(mRecent_);
  t.Fill(*mFile_, {"-", "mExit"});
  // Ctrl+Q works while a job runs and the menu bar is disabled: closing
  // stops the job and closes once it has ended.
  addAction(&t.At("mExit"));

  QMenu& edit = AddMenu(bar, "mEdit", "&Edit");
  t.Fill(edit, {"actUndo", "actRedo", "actCut", "actCopy", "actPaste", "actSelAll", "actDel", "-",
                "actFind", "mSearchNext", "mSearchPrev", "actReplace"});
  QAction* redo = &commands_->At("actRedo");
  connect(&edit, &QMenu::aboutToShow, this, [this, redo] {
    // Redo is offered exactly when the article editor can redo.
    redo->setEnabled(!edtArticle_->isReadOnly() && edtArticle_->isRedoAvailable());
  });
  // Closed again, the menu leaves the keys to whichever control has the focus.
  connect(&edit, &QMenu::aboutToHide, this, [redo] { redo->setEnabled(true); });

  // The article's commands, beside Edit: every markup aid with its key.
  t.Fill(AddMenu(bar, "mArticle", "A&rticle"),
         {"btnLoad", "btnWordWrap", "-", "btnAddBr1", "btnAddBr2", "btnAddBr3", "btnAddBr4",
          "btnAddBr5", "btnRepeat", "-", "btnAddSyn", "btnAddLink", "-", "mCheckTemplate", "-",
          "mUniquenessMap", "mClearMap", "-", "mPreviewAnother"});
  t.Fill(AddMenu(bar, "mView", "&View"),
         {"mViewSyn", "mViewArtButtons", "mViewProblems", "mViewInsight", "mViewPreview"});
  t.Fill(AddMenu(bar, "mOptions", "&Options"),
         {"mDeleteSpaces", "mCapSent", "mInsSpace", "mDelExtraSpaces", "-", "mEditorProps"});
  mmLang_ = &AddMenu(bar, "mmLang", "&Article language");
  langGroup_ = new QActionGroup(this);
  langGroup_->setExclusive(true);
  t.Fill(AddMenu(bar, "mSynonymize", "&Synonymize"),
         {"mSearchSyn", "mSearchSyn2", "mSearchSynThes"});
  t.Fill(AddMenu(bar, "mTools", "&Tools"),
         {"mExpSyn", "-", "mImportSynAll", "mImportSyn2", "mImportLinks", "-", "btnMark1",
          "btnMark2", "btnMark3", "-", "mSpelling", "mSpinToStore"});
  t.Fill(AddMenu(bar, "mHelp", "&Help"), {"mReadMe", "-", "mAbout", "mAboutQt"});

  // The lists' context menus end with the imports that fill them.
  synPanel_->SetExtraActions({&t.At("mListImportSynAll"), &t.At("mListImportSyn2")});
  linksPage_->SetExtraActions({&t.At("mListImportLinks")});
  // The editor's context menu.
  edtArticle_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edtArticle_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(edtArticle_);
    FillEditorContextMenu(menu);
    FillLanguageContextMenu(menu, at);
    menu.exec(edtArticle_->mapToGlobal(at));
  });
}

void MainWindow::FillEditorContextMenu(QMenu& menu) {
  menu.setObjectName("popupEditor");
  const CommandTable& t = *commands_;
  const bool selection = edtArticle_->hasSelectedText();
  t.At("mEdCut").setEnabled(selection && !edtArticle_->isReadOnly());
  t.At("mEdCopy").setEnabled(selection);
  t.At("mEdPaste").setEnabled(!edtArticle_->isReadOnly());
  t.Fill(menu,
         {"mEdCut", "mEdCopy", "mEdPaste", "mEdSelAll", "-", "btnAddBr1", "btnAddBr2", "btnAddBr3",
          "btnAddBr4", "btnAddBr5", "-", "btnAddSyn", "btnAddLink", "-", "btnLoad", "btnWordWrap"});
}

}  // namespace vb::ui
