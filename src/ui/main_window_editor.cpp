// The main window's side of the article editor: which keys the editor
// leaves to the window's commands, the caption's unsaved-changes mark, and
// the question before "Load article" replaces an edited template.
#include <QAction>
#include <QKeySequence>
#include <QStatusBar>

#include "config/msg_array.h"
#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/editor/article_editor.h"
#include "ui/main_window.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"
#include "ui/project_signals.h"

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

void MainWindow::WatchProject() {
  projectSignals_ = new ProjectSignals(app_.Project(), this);
  auto show = [this](bool modified) {
    setWindowModified(modified);
    // Saved (or loaded): what the editor holds is no longer an unsaved edit.
    if (!modified) edtArticle_->setModified(false);
  };
  show(app_.Project().Modified());
  connect(projectSignals_, &ProjectSignals::modifiedChanged, this, show);
  connect(projectSignals_, &ProjectSignals::articleChanged, this, [this] { articleDue_ = true; });
  app_.Project().LendArticle([this] { return edtArticle_->Lines(); });
  connect(edtArticle_, &LfClipboardEditor::textArriving, this, &MainWindow::NameUnstorablePaste);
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
  dialog.Buttons = {{"YES", "&Yes", MsgButtonKind("YES"), mrYes},
                    {"NO", "&No", MsgButtonKind("NO"), mrNo}};
  dialog.DefaultButton = 0;
  return presenter->Present(dialog).ModalResult == mrYes;
}

bool MainWindow::MayStoreArticle() {
  const TUnstorableText found = UnstorableCharacters(edtArticle_->Utf8Text(), 5);
  if (found.Count == 0) return true;
  TMsgPresenter* presenter = app_.Messages().Presenter();
  TMsgDialog dialog;
  dialog.Identifier = "UnstorableCharacters";
  dialog.SystemBox = true;
  dialog.Caption = "Velbrook";
  dialog.Text = FromQt(TranslatedText("The article holds characters a project file cannot store "
                                      "(Windows-1251): ")) +
                DescribeUnstorable(found) +
                FromQt(TranslatedText(".\r\n\r\nReplace them with \"?\" and save, or go back "
                                      "to the article?"));
  dialog.Icon = TMsgIconKind::Warning;
  dialog.Picture = TMsgPicture::Warning;
  dialog.Buttons = {{"YES", "&Replace and save", MsgButtonKind("YES"), mrYes},
                    {"NO", "&Go back", MsgButtonKind("NO"), mrNo}};
  dialog.DefaultButton = 1;
  if (!presenter || presenter->Present(dialog).ModalResult != mrYes) return false;
  // What is shown is what is stored: the editor takes the replaced text.
  edtArticle_->ReplaceTextUndoable(JoinLinesCrLf(edtArticle_->Lines()));
  return true;
}

void MainWindow::NameUnstorablePaste(const QByteArray& inserted) {
  const TUnstorableText found = UnstorableCharacters(
      std::string_view(inserted.constData(), static_cast<size_t>(inserted.size())), 5);
  if (found.Count == 0) return;
  statusBar()->showMessage(
      TranslatedText("The pasted text holds characters a project file cannot store: ") +
      QString::fromStdString(DescribeUnstorable(found)) +
      TranslatedText(" (they become \"?\" when saved)"));
}

}  // namespace vb::ui
