// SettingsService: everything the window keeps in the user's settings, in
// one place. It owns the three binders' values — the application's settings
// with the window's layout, the values of the dialogs ("WregDialogs") and the
// editor preferences — reads them at start-up and writes all of them
// together, and reports whatever a binder could not read or write as one
// message through the window's error path (no binder of the window prints
// anything). The layout keeps the window's place, its page, every dock and
// toolbar of the Article page and the split of the Synonyms window. GUI
// thread only; one service per window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/app_context.h"
#include "config/editor_preferences.h"
#include "ui/dialogs/dialog_settings.h"
#include "ui/window_layout_settings.h"

namespace vb::ui {

class SettingsService {
 public:
  // `report` shows one message; the context must outlive the service.
  SettingsService(TAppContext& app, WindowParts parts, std::function<void(const QString&)> report);
  ~SettingsService();
  SettingsService(const SettingsService&) = delete;
  SettingsService& operator=(const SettingsService&) = delete;

  const TEditorPreferences& Preferences() const { return prefs_; }
  DialogSettings& DialogValues() { return *dialogs_; }

  // Before the application's settings are read: the editor preferences and
  // the dialogs' values.
  void Load();
  // After the application's settings were read: the layout goes onto the
  // widgets. Reports what the reading could not take.
  void ApplyLayout();
  // The window is shown: a floating tool window comes up in front of it.
  void RaiseFloatingDocks();
  // Takes the preferences the user chose and writes everything.
  void SetPreferences(const TEditorPreferences& prefs);
  // Takes the layout from the widgets and writes every binder's values;
  // what went wrong is reported once.
  void Save();

 private:
  void Collect(const std::string& message);
  void Report();

  TAppContext& app_;
  WindowParts parts_;
  std::function<void(const QString&)> report_;
  TEditorPreferences prefs_;
  bool prefsChosen_ = false;  // set through the preferences dialog
  std::unique_ptr<WindowLayoutSettings> layout_;
  std::unique_ptr<DialogSettings> dialogs_;
  QStringList problems_;
};

}  // namespace vb::ui
