// The main window's side of the article editor: which keys the editor
// leaves to the window's commands, the caption's unsaved-changes mark, and
// the question before "Load article" replaces an edited template; the
// window's own views that follow the project's signals.
#include <QAction>
#include <QKeySequence>
#include <QStatusBar>
#include <QTimer>

#include "config/msg_array.h"
#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/editor/article_editor.h"
#include "ui/main_window.h"
#include "ui/platform/project_signals.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

void MainWindow::ReleaseEditorKeys() {
  // Every key a command of the window answers wherever the focus is, and
  // the links list's move keys that the guide advertises. Keys without Ctrl
  // or Alt stay the editor's unless they are function keys: Del, Enter and
  // the arrows keep editing the text.
  QList<QKeySequence> keys = {QKeySequence("Ctrl+Up"), QKeySequence("Ctrl+Down")};
  for (QAction* action : findChildren<QAction*>()) {
    if (action->shortcutContext() == Qt::WidgetShortcut) continue;
    for (const QKeySequence& key : action->shortcuts()) {
      if (key.count() != 1) continue;
      const QKeyCombination combined = key[0];
      const bool function = combined.key() >= Qt::Key_F1 && combined.key() <= Qt::Key_F35;
      const bool modified = combined.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier);
      if (function || modified) keys.push_back(key);
    }
  }
  edtArticle_->ReleaseKeys(keys);
}

void MainWindow::FollowProject() {
  TProject& project = app_.Project();
  auto showModified = [this](bool modified) {
    setWindowModified(modified);
    // Saved (or loaded): what the editor holds is no longer an unsaved edit.
    if (!modified) edtArticle_->setModified(false);
  };
  // The editor's own edits are not told back: only an article the project
  // set (a load, an import, a new project) goes in, so the editor keeps its
  // undo history and a big template is set once; wrapping depends on its
  // size.
  connect(projectSignals_, &ProjectSignals::articleChanged, this, [this] {
    edtArticle_->SetLines(app_.Project().ArticleLines());
    ApplyWordWrap();
  });
  connect(projectSignals_, &ProjectSignals::optionsChanged, this, &MainWindow::ShowOptions);
  connect(projectSignals_, &ProjectSignals::modifiedChanged, this, showModified);
  connect(projectSignals_, &ProjectSignals::lastProjectChanged, this, &MainWindow::ShowProjectPath);
  connect(projectSignals_, &ProjectSignals::recentProjectsChanged, this,
          &MainWindow::RebuildRecentMenu);
  connect(projectSignals_, &ProjectSignals::contentReplaced, this, &MainWindow::DropProjectViews);
  // What the project holds now.
  edtArticle_->SetLines(project.ArticleLines());
  ShowOptions();
  showModified(project.Modified());
  ShowProjectPath();
  RebuildRecentMenu();
  project.LendArticle([this] { return edtArticle_->Lines(); });
  connect(edtArticle_, &LfClipboardEditor::textArriving, this, &MainWindow::NameUnstorablePaste);
}

void MainWindow::ShowOptions() {
  TProject& project = app_.Project();
  ApplyWordWrap();
  btnWordWrap_->setChecked(project.WordWrap());
  mDeleteSpaces_->setChecked(project.Option(TProjectOption::DeleteSpaces));
  mCapSent_->setChecked(project.Option(TProjectOption::CapitalizeSentences));
  mInsSpace_->setChecked(project.Option(TProjectOption::InsertSpaces));
  mDelExtraSpaces_->setChecked(project.Option(TProjectOption::DeleteExtraSpaces));
}

bool MainWindow::MayReplaceArticle() {
  if (!edtArticle_->isModified() || !app_.Project().Modified()) return true;
  TMsgPresenter* presenter = app_.Messages().Presenter();
  if (!presenter) return true;
  TMsgDialog dialog;
  dialog.Identifier = "LoadArticleReplace";
  dialog.SystemBox = true;
  dialog.Caption = "Velbrook";
  dialog.Text =
      FromQt(TranslatedText("The article has unsaved changes. Replace it with the file's text? "
                            "Edit > Undo brings it back."));
  dialog.Icon = TMsgIconKind::Question;
  dialog.Picture = TMsgPicture::Question;
  dialog.Buttons = {{"YES", "&Yes", MsgButtonKind("YES"), TModalResult::Yes},
                    {"NO", "&No", MsgButtonKind("NO"), TModalResult::No}};
  dialog.DefaultButton = 0;
  return presenter->Present(dialog).ModalResult == TModalResult::Yes;
}

bool MainWindow::MayStoreArticle() {
  const TUnstorableText found = UnstorableCharacters(edtArticle_->Utf8Text(), 5);
  if (found.Count == 0) return true;
  TMsgPresenter* presenter = app_.Messages().Presenter();
  TMsgDialog dialog;
  dialog.Identifier = "UnstorableCharacters";
  dialog.SystemBox = true;
  dialog.Caption = "Velbrook";
  dialog.Text =
      FromQt(TranslatedText("The article holds characters a project file cannot store "
                            "(Windows-1251):")) +
      " " + DescribeUnstorable(found) + ".\r\n\r\n" +
      FromQt(TranslatedText("Replace them with \"?\" and save, or go back to the article?"));
  dialog.Icon = TMsgIconKind::Warning;
  dialog.Picture = TMsgPicture::Warning;
  dialog.Buttons = {
      {"YES", FromQt(TranslatedText("&Replace and save")), MsgButtonKind("YES"), TModalResult::Yes},
      {"NO", FromQt(TranslatedText("&Go back")), MsgButtonKind("NO"), TModalResult::No}};
  dialog.DefaultButton = 1;
  if (!presenter || presenter->Present(dialog).ModalResult != TModalResult::Yes) return false;
  // What is shown is what is stored: the editor takes the replaced text.
  edtArticle_->ReplaceTextUndoable(JoinLinesCrLf(edtArticle_->Lines()));
  return true;
}

void MainWindow::NameUnstorablePaste(const QByteArray& inserted) {
  const TUnstorableText found = UnstorableCharacters(
      std::string_view(inserted.constData(), static_cast<size_t>(inserted.size())), 5);
  if (found.Count == 0) return;
  const QString note =
      TranslatedText("The pasted text holds characters a project file cannot store:") + " " +
      QString::fromStdString(DescribeUnstorable(found)) + " (" +
      TranslatedText("they become \"?\" when saved") + ")";
  // Shown once the paste has gone in, after the status updates it brings.
  QTimer::singleShot(0, this, [this, note] { statusBar()->showMessage(note); });
}

}  // namespace vb::ui
