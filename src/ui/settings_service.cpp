#include "ui/settings_service.h"

#include <QDockWidget>
#include <QMainWindow>

#include "project/project_form.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

SettingsService::SettingsService(TAppContext& app, WindowParts parts,
                                 std::function<void(const QString&)> report)
    : app_(app), parts_(parts), report_(std::move(report)) {
  auto collect = [this](const std::string& message) { Collect(message); };
  // The application's binder, the dialogs' and the preferences' own (which
  // has no handler of its own) all report here.
  app_.Wreg1().SetErrorHandler(collect);
  SetWregErrorHandler(collect);
  layout_ = std::make_unique<WindowLayoutSettings>(app_.Form(), parts_);
  WindowLayoutSettings::AddBindingLines(app_.Wreg1());
  dialogs_ = std::make_unique<DialogSettings>(app_.Form(), collect);
}

SettingsService::~SettingsService() {
  app_.Wreg1().SetErrorHandler({});
  SetWregErrorHandler({});
}

void SettingsService::Collect(const std::string& message) { problems_.push_back(ToQt(message)); }

void SettingsService::Report() {
  if (problems_.isEmpty()) return;
  const QString text = problems_.join('\n');
  problems_.clear();
  report_(text);
}

void SettingsService::Load() {
  prefs_ = LoadEditorPreferences(kApplicationRegistryPath);
  // A default projects folder is where the project dialogs start.
  if (!prefs_.DefaultFolder.empty()) {
    app_.WindowSettings().Folders.ProjectOpen = prefs_.DefaultFolder;
    app_.WindowSettings().Folders.ProjectSave = prefs_.DefaultFolder;
  }
  dialogs_->Load();
}

void SettingsService::ApplyLayout() {
  layout_->ApplyToWidgets();
  Report();
}

void SettingsService::RaiseFloatingDocks() {
  for (QDockWidget* dock : parts_.articleDocks->findChildren<QDockWidget*>()) {
    if (!dock->isFloating() || dock->isHidden()) continue;
    dock->raise();
  }
}

void SettingsService::SetPreferences(const TEditorPreferences& prefs) {
  prefs_ = prefs;
  prefsChosen_ = true;
  Save();
}

void SettingsService::Save() {
  layout_->CaptureFromWidgets();
  try {
    app_.SaveSettings();
  } catch (const std::exception& e) {
    Collect(e.what());
  }
  if (const std::string problem = dialogs_->Save(); !problem.empty()) Collect(problem);
  // The preferences are written once the user chose them, as the dialogs'
  // values are once known: settings never touched stay as they were.
  if (prefsChosen_ && !SaveEditorPreferences(prefs_, kApplicationRegistryPath))
    problems_.push_back(TranslatedText("The editor preferences could not be saved."));
  Report();
}

}  // namespace vb::ui
