// CommandTable: every command of the window by its object name (the name
// the language files translate it by). A row makes the action of one of the
// window's own commands — caption, key, the function that runs it and what
// it needs to be enabled — and runs it through the window's one runner,
// which reports what it throws; the actions the views own (the markup aids,
// the lists' commands, the docks' show/hide items) are taken in by name
// too. The menus, toolbars and context menus are filled from lists of
// names; nothing is looked up among the window's children. GUI thread only.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace vb::ui {

// What a command needs to be enabled.
enum class CommandNeeds {
  Nothing,  // always enabled
  Idle,     // no long work runs (it reads or changes what a job uses)
};

struct CommandRow {
  const char* Name;     // object name
  const char* Caption;  // English caption
  QKeySequence Key;
  std::function<void()> Run;
  CommandNeeds Needs = CommandNeeds::Idle;
  QAction::MenuRole Role = QAction::NoRole;
};

class CommandTable : public QObject {
  Q_OBJECT
 public:
  // The runner wraps each command: it runs it and reports what it throws.
  using Runner = std::function<void(const std::function<void()>&)>;
  CommandTable(Runner runner, QObject* parent);

  // Makes the command's action and lists it.
  QAction& Add(const CommandRow& row);
  // Lists an action a view made (and keeps).
  void Take(QAction& action, CommandNeeds needs = CommandNeeds::Nothing);
  // The command of that name; a name never listed is a fault of the
  // program (std::out_of_range).
  QAction& At(std::string_view name) const;
  // Adds the named commands to a menu or toolbar in order; "-" stands for a
  // separator.
  void Fill(QWidget& target, std::initializer_list<const char*> names) const;
  // While long work runs, the commands that need the window idle are
  // disabled; afterwards each is as it was before.
  void SetBusy(bool busy);
  bool Busy() const { return busy_; }

 private:
  struct Entry {
    QAction* action;
    CommandNeeds needs;
    bool enabledBefore;  // while busy: the state to go back to
  };
  Runner runner_;
  std::map<std::string, Entry, std::less<>> entries_;
  bool busy_ = false;
};

}  // namespace vb::ui
