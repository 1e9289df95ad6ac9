/*
 * Wires the Links page's actions to the project's links list and keeps the list view in step with
 * it. Each command asks TLinksList to act and only when it reports a change marks the project
 * modified, rebuilds the view's rows and selection from the list, and calls the showSelected hook.
 * Which actions are enabled is recomputed from the list on every refill and before each context
 * menu is shown. Bare Backspace and Delete in the list are taken by an event filter rather than by
 * shortcuts.
 */
#include "ui/links_page.h"

#include <QKeyEvent>
#include <QMenu>

#include "project/project.h"
#include "ui/qt_text.h"

namespace vb::ui {

namespace {

// An empty key sequence, as for "Delete all", leaves the action with no shortcut.
QAction* Make(QObject* owner, const char* name, const char* caption, const QKeySequence& key) {
  auto* a = new QAction(caption, owner);
  a->setObjectName(name);
  a->setShortcut(key);
  return a;
}

}  // namespace

LinksPage::LinksPage(TProject& project, TMsgArray& messages, QListView& list,
                     QStringListModel& model, Hooks hooks, QWidget* window)
    : QObject(window),
      project_(project),
      messages_(messages),
      list_(list),
      model_(model),
      hooks_(std::move(hooks)) {
  btnAddLink_ = Make(this, "btnAddLink", "Add link with anchor", QKeySequence("Ctrl+L"));
  mLinkUp_ = Make(this, "mLinkUp", "Move up", QKeySequence("Ctrl+Up"));
  mLinkDown_ = Make(this, "mLinkDown", "Move down", QKeySequence("Ctrl+Down"));
  // Delete is shown in the menu; the list handles the key itself, so it
  // works whatever state the menu last left the item in.
  mLinkDel_ = Make(this, "mLinkDel", "Delete", QKeySequence(QKeySequence::Delete));
  mLinkDel_->setShortcutContext(Qt::WidgetShortcut);
  mLinkDelAll_ = Make(this, "mLinkDelAll", "Delete all", QKeySequence());
  // From the list the page is active: with nothing selected in the article
  // it adds an empty link to fill in.
  mLinkAdd_ = Make(this, "mLinkAdd", "Add link with anchor", QKeySequence("Ctrl+L"));
  mLinkAdd_->setShortcutContext(Qt::WidgetShortcut);
  connect(mLinkAdd_, &QAction::triggered, this, &LinksPage::AddLinkWithAnchor);
  // These two are added to the list below, so Ctrl+Up and Ctrl+Down act only while focus is in the
  // list or one of its children.
  mLinkUp_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  mLinkDown_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(btnAddLink_, &QAction::triggered, this, &LinksPage::AddLinkWithAnchor);
  connect(mLinkUp_, &QAction::triggered, this, &LinksPage::MoveUp);
  connect(mLinkDown_, &QAction::triggered, this, &LinksPage::MoveDown);
  connect(mLinkDel_, &QAction::triggered, this, &LinksPage::Delete);
  connect(mLinkDelAll_, &QAction::triggered, this, &LinksPage::DeleteAll);
  window->addAction(btnAddLink_);
  list_.addAction(mLinkUp_);
  list_.addAction(mLinkDown_);
  // The filter takes Backspace and Delete before the list view sees them.
  list_.installEventFilter(this);
  list_.setContextMenuPolicy(Qt::CustomContextMenu);
  // A fresh menu is built on the stack for each right click and runs modally; the requested point
  // is in viewport coordinates, hence the viewport's mapping.
  connect(&list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(&list_);
    FillContextMenu(menu);
    menu.exec(list_.viewport()->mapToGlobal(at));
  });
}

void LinksPage::FillContextMenu(QMenu& menu) {
  // Enabled states are refreshed first so the menu matches the list as it is now.
  UpdateActions();
  menu.setObjectName("popupLinks");
  menu.addAction(mLinkAdd_);
  menu.addSeparator();
  menu.addAction(mLinkUp_);
  menu.addAction(mLinkDown_);
  menu.addSeparator();
  menu.addAction(mLinkDel_);
  menu.addAction(mLinkDelAll_);
  // Extra actions get their own separator only when there are any.
  if (extra_.isEmpty()) return;
  menu.addSeparator();
  menu.addActions(extra_);
}

void LinksPage::UpdateActions() {
  const TLinksList& links = project_.Links();
  mLinkUp_->setEnabled(links.CanMoveUp());
  mLinkDown_->setEnabled(links.CanMoveDown());
  mLinkDel_->setEnabled(links.CanDelete());
  mLinkDelAll_->setEnabled(links.CanDeleteAll());
}

void LinksPage::Refill() {
  const TLinksList& links = project_.Links();
  QStringList rows;
  rows.reserve(static_cast<qsizetype>(links.Count()));
  for (const std::string& entry : links.Entries()) rows.push_back(ToQt(entry));
  // The model reset and the restored selection would otherwise emit selection-model signals for a
  // change the code made itself.
  QSignalBlocker block(list_.selectionModel());
  model_.setStringList(rows);
  // A negative Selected() means no link is selected, so the view's selection is cleared.
  if (links.Selected() >= 0)
    list_.setCurrentIndex(model_.index(links.Selected()));
  else
    list_.clearSelection();
  UpdateActions();
}

// The refill comes before the hook so the editors read the selection the list now holds.
void LinksPage::Changed() {
  project_.SetModified(true);
  Refill();
  if (hooks_.showSelected) hooks_.showSelected();
}

void LinksPage::AddLinkWithAnchor() {
  const QString selection = hooks_.selectedText ? hooks_.selectedText() : QString();
  // A missing hook counts as the page not being active.
  const bool active = hooks_.linksPageActive && hooks_.linksPageActive();
  // False means the list did not change: nothing is marked modified and the page is not shown.
  if (!project_.Links().AddLinkWithAnchor(FromQt(selection), active)) return;
  Changed();
  if (hooks_.showLinksPage) hooks_.showLinksPage();
}

void LinksPage::MoveUp() {
  if (project_.Links().MoveUp()) Changed();
}

void LinksPage::MoveDown() {
  if (project_.Links().MoveDown()) Changed();
}

void LinksPage::Delete() {
  if (project_.Links().DeleteSelected()) Changed();
}

void LinksPage::DeleteAll() {
  if (project_.Links().DeleteAll(messages_)) Changed();
}

// Backspace deletes like the menu but leaves nothing selected; the list
// changed, so the project is modified all the same, and the fields, which
// showed the deleted link, are emptied and disabled.
void LinksPage::DeleteByBackspace() {
  if (!project_.Links().DeleteByBackspace()) return;
  project_.SetModified(true);
  Refill();
  project_.Links().Show();
  if (hooks_.showSelected) hooks_.showSelected();
}

bool LinksPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only unmodified keys are taken; with any modifier the event goes on to the list.
    if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
      DeleteByBackspace();
      // Returning true consumes the key so the list view does not also act on it.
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
