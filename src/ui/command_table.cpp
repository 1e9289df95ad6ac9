/*
 * Keeps each command's QAction in a map keyed by its object name, together with what the command
 * needs and the enabled state to restore. Add builds an action from a row, parents it to the
 * table's parent and sends every trigger through the shared runner. Take lists an action, and
 * disables an Idle command at once while the table is busy. Fill adds the listed actions to menus
 * and toolbars, and SetBusy switches the Idle commands off and back on.
 */
#include "ui/command_table.h"

#include <QMenu>
#include <QToolBar>
#include <stdexcept>

namespace vb::ui {

CommandTable::CommandTable(Runner runner, QObject* parent)
    : QObject(parent), runner_(std::move(runner)) {}

QAction& CommandTable::Add(const CommandRow& row) {
  // The action's parent is the table's parent, not the table, so its lifetime follows that object.
  auto* action = new QAction(row.Caption, parent());
  action->setObjectName(row.Name);
  if (!row.Key.isEmpty()) action->setShortcut(row.Key);
  action->setMenuRole(row.Role);
  // The lambda keeps its own copy of Run and hands it to runner_ on each trigger.
  connect(action, &QAction::triggered, this, [this, run = row.Run] { runner_(run); });
  Take(*action, row.Needs);
  return *action;
}

void CommandTable::Take(QAction& action, CommandNeeds needs) {
  // A second action with the same object name replaces the earlier entry, and the first is then no
  // longer reachable by name.
  entries_[action.objectName().toStdString()] = Entry{&action, needs, action.isEnabled()};
  // The state recorded just above is what SetBusy(false) restores for an action taken in while
  // busy.
  if (busy_ && needs == CommandNeeds::Idle) action.setEnabled(false);
}

QAction& CommandTable::At(std::string_view name) const {
  const auto it = entries_.find(name);
  if (it == entries_.end()) throw std::out_of_range("no command " + std::string(name));
  return *it->second.action;
}

void CommandTable::Fill(QWidget& target, std::initializer_list<const char*> names) const {
  for (const char* name : names) {
    // On a widget that is neither a QMenu nor a QToolBar, "-" is skipped.
    if (std::string_view(name) != "-") {
      // At throws for an unknown name, which leaves the widget partly filled.
      target.addAction(&At(name));
    } else if (auto* menu = qobject_cast<QMenu*>(&target)) {
      menu->addSeparator();
    } else if (auto* bar = qobject_cast<QToolBar*>(&target)) {
      bar->addSeparator();
    }
  }
}

void CommandTable::SetBusy(bool busy) {
  // A repeated SetBusy(true) returns here, so the saved states are not overwritten with the
  // disabled ones.
  if (busy == busy_) return;
  busy_ = busy;
  for (auto& [name, entry] : entries_) {
    if (entry.needs != CommandNeeds::Idle) continue;
    // Afterwards each command is as it was before (some have rules of their
    // own, such as "Clear map").
    if (busy) entry.enabledBefore = entry.action->isEnabled();
    entry.action->setEnabled(!busy && entry.enabledBefore);
  }
}

}  // namespace vb::ui
