/*
 * Builds the Links page: a list of the project's links beside an address line and an anchors memo,
 * plus the actions that add, move and delete links. Each command only calls the project's
 * TLinksList. The base view refills the page when the project emits linksChanged, which the
 * constructor passes to it. Field edits go the other way: FieldsEdited writes the address and
 * anchor lines into the list, marks the project modified and redraws that row. ShowSelected fills
 * the fields with the showing flag set, so its own writes are not taken for edits. Unmodified
 * Backspace and Delete in the list are caught by an event filter.
 */
#include "ui/pages/links_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "project/project.h"
#include "text/strings.h"
#include "ui/editor/article_editor.h"
#include "ui/pages/core_list_models.h"
#include "ui/platform/project_signals.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"

namespace vb::ui {

namespace {

// The action is a child of `owner`, so Qt deletes it with that object; an empty key sequence gives
// it no shortcut.
QAction* Make(QObject* owner, const char* name, const char* caption, const QKeySequence& key) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(name);
  a->setShortcut(key);
  return a;
}

}  // namespace

LinksPage::LinksPage(TProject& project, ProjectSignals& projectSignals, TMsgArray& messages,
                     const ArticleEditor& editor, QWidget* window)
    : ListMemoView(projectSignals, &ProjectSignals::linksChanged, window),
      project_(project),
      messages_(messages),
      editor_(editor) {
  // The page must be built first, because the actions below are added to lbLinks_, which BuildPage
  // creates.
  BuildPage();
  btnAddLink_ = Make(this, "btnAddLink", "Add link with anchor", QKeySequence("Ctrl+L"));
  mLinkUp_ = Make(this, "mLinkUp", "Move up", QKeySequence("Ctrl+Up"));
  mLinkDown_ = Make(this, "mLinkDown", "Move down", QKeySequence("Ctrl+Down"));
  // Delete is shown in the menu; the list handles the key itself, so it
  // works whatever state the menu last left the item in.
  mLinkDel_ = Make(this, "mLinkDel", "Delete", QKeySequence(QKeySequence::Delete));
  // A widget context makes the shortcut fire only in a widget holding the action, which is the
  // context menu; in the list, Delete goes through eventFilter instead.
  mLinkDel_->setShortcutContext(Qt::WidgetShortcut);
  mLinkDelAll_ = Make(this, "mLinkDelAll", "Delete all", QKeySequence());
  // From the list the page is active: with nothing selected in the article
  // it adds an empty link to fill in.
  mLinkAdd_ = Make(this, "mLinkAdd", "Add link with anchor", QKeySequence("Ctrl+L"));
  // This uses the same narrow context as Delete, so this second Ctrl+L action does not collide
  // with btnAddLink_'s Ctrl+L, which is window-wide.
  mLinkAdd_->setShortcutContext(Qt::WidgetShortcut);
  connect(mLinkAdd_, &QAction::triggered, this, &LinksPage::AddLinkWithAnchor);
  // Up and Down are added to the list below; with this context they fire while the list or any
  // child of it has focus.
  mLinkUp_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  mLinkDown_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(btnAddLink_, &QAction::triggered, this, &LinksPage::AddLinkWithAnchor);
  connect(mLinkUp_, &QAction::triggered, this, &LinksPage::MoveUp);
  connect(mLinkDown_, &QAction::triggered, this, &LinksPage::MoveDown);
  connect(mLinkDel_, &QAction::triggered, this, &LinksPage::Delete);
  connect(mLinkDelAll_, &QAction::triggered, this, &LinksPage::DeleteAll);
  // The window holds the add action, so its default window context makes Ctrl+L work from anywhere
  // in the window, the article editor included.
  window->addAction(btnAddLink_);
  lbLinks_->addAction(mLinkUp_);
  lbLinks_->addAction(mLinkDown_);
  // The filter sees the list's key presses before the view handles them.
  lbLinks_->installEventFilter(this);
}

void LinksPage::FillOwnItems(QMenu& menu) {
  // Enabled states are refreshed before the menu opens, so they match the current selection.
  // mLinkAdd_ is not touched and stays enabled.
  UpdateActions();
  menu.setObjectName("popupLinks");
  menu.addAction(mLinkAdd_);
  menu.addSeparator();
  menu.addAction(mLinkUp_);
  menu.addAction(mLinkDown_);
  menu.addSeparator();
  menu.addAction(mLinkDel_);
  menu.addAction(mLinkDelAll_);
}

void LinksPage::BuildPage() {
  page_ = new QWidget;
  page_->setObjectName("tsLinks");
  auto* layout = new QHBoxLayout(page_);
  lbLinks_ = new QListView(page_);
  lbLinks_->setObjectName("lbLinks");
  MarkUntranslated(lbLinks_);
  lbLinks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lbLinks_->setUniformItemSizes(true);
  // The model reads the project's links list; SetUp below attaches it to the view and takes the
  // memo.
  model_ = new LinkEntriesModel(project_.Links(), this);
  auto* right = new QVBoxLayout;
  auto* linkCaption = new QLabel("Link:");
  linkCaption->setObjectName("lblLink");
  edtLink_ = new QLineEdit(page_);
  edtLink_->setObjectName("edtLink");
  MarkUntranslated(edtLink_);
  auto* anchorsCaption = new QLabel("Anchors (one a line):");
  anchorsCaption->setObjectName("lblLinkAnchors");
  edtLinkAnchors_ = new QPlainTextEdit(page_);
  edtLinkAnchors_->setObjectName("edtLinkAnchors");
  MarkUntranslated(edtLinkAnchors_);
  right->addWidget(linkCaption);
  right->addWidget(edtLink_);
  right->addWidget(anchorsCaption);
  right->addWidget(edtLinkAnchors_, 1);
  // Stretch factors 3 to 2 give the list three fifths of the width.
  layout->addWidget(lbLinks_, 3);
  layout->addLayout(right, 2);
  // The model is set on the list here, and only then does the list have the selection model that
  // the next connect uses.
  SetUp(lbLinks_, model_, edtLinkAnchors_);
  connect(lbLinks_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &LinksPage::UpdateActions);
  // Editing a link is a change of the project like any other.
  connect(edtLink_, &QLineEdit::textEdited, this, &LinksPage::FieldsEdited);
  connect(edtLinkAnchors_, &QPlainTextEdit::textChanged, this, &LinksPage::FieldsEdited);
}

void LinksPage::FieldsEdited() {
  // The memo's textChanged also fires when ShowSelected calls setPlainText, so writes made while
  // showing are ignored here.
  if (Showing()) return;
  TLinksList& links = project_.Links();
  // The address and the anchors, split into lines, go to the list; when EditFields returns false,
  // nothing is marked modified.
  if (!links.EditFields(FromQt(edtLink_->text()),
                        SplitLines(FromQt(edtLinkAnchors_->toPlainText()))))
    return;
  project_.SetModified(true);
  // Only the selected row is redrawn; the list is not reloaded.
  model_->RowChanged(links.Selected());
}

void LinksPage::ShowSelected() {
  TLinksList& links = project_.Links();
  links.Show();
  // The flag stays set until the end of this method, so FieldsEdited ignores every write below.
  SetShowing(true);
  // Without a selected link both fields are empty and take no input.
  edtLink_->setText(links.AddressEnabled() ? ToQt(links.AddressText()) : QString());
  edtLink_->setEnabled(links.AddressEnabled());
  QString anchors;
  // Anchor lines are joined with '\n' and no trailing newline: {"a","b"} becomes "a\nb".
  for (size_t i = 0; i < links.MemoLines().size(); ++i) {
    if (i) anchors += '\n';
    anchors += ToQt(links.MemoLines()[i]);
  }
  edtLinkAnchors_->setPlainText(anchors);
  // The memo takes input only when the list allows it and a link is selected.
  edtLinkAnchors_->setEnabled(links.MemoEnabled() && links.AddressEnabled());
  SetShowing(false);
}

void LinksPage::UpdateActions() {
  const TLinksList& links = project_.Links();
  mLinkUp_->setEnabled(links.CanMoveUp());
  mLinkDown_->setEnabled(links.CanMoveDown());
  mLinkDel_->setEnabled(links.CanDelete());
  mLinkDelAll_->setEnabled(links.CanDeleteAll());
}

int LinksPage::SelectedRow() const { return project_.Links().Selected(); }

void LinksPage::SelectRow(int row) { project_.Links().Select(row); }

bool LinksPage::IsCurrentPage() const {
  // The window's tabs hide every page but the current one.
  return page_->parentWidget() != nullptr && !page_->isHidden();
}

// Each change of the list is told by the project; the view follows it.
void LinksPage::AddLinkWithAnchor() {
  const QString selection = editor_.selectedText();
  // The editor's selected text becomes the anchor, and the list is told whether the Links page is
  // showing; linkAdded is emitted only when the list reports an addition.
  if (!project_.Links().AddLinkWithAnchor(FromQt(selection), IsCurrentPage())) return;
  emit linkAdded();
}

void LinksPage::MoveUp() { project_.Links().MoveUp(); }

void LinksPage::MoveDown() { project_.Links().MoveDown(); }

void LinksPage::Delete() { project_.Links().DeleteSelected(); }

void LinksPage::DeleteAll() { project_.Links().DeleteAll(messages_); }

// Backspace deletes like the menu but leaves nothing selected; the fields,
// which showed the deleted link, are emptied and disabled.
void LinksPage::DeleteByBackspace() { project_.Links().DeleteByBackspace(); }

bool LinksPage::eventFilter(QObject* watched, QEvent* event) {
  // Only Backspace and Delete with no modifier are consumed, and returning true keeps them from
  // the view. Any other key, Shift+Delete included, goes on to the default handling.
  if (watched == lbLinks_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
      DeleteByBackspace();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      Delete();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vb::ui
