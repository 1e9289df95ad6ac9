// GenerationPage: the "Clone/Multiply articles" page. Its controls are built
// from the core's table of generation controls (ranges, defaults, items,
// names) and show and change the context's generation settings, which the
// settings binder reads and writes; the enabling rules come from the core.
// btnMultiply starts the run through the context as the command line does,
// with the progress window, and shows the statistics lines; the results go
// to the "Clone results" page. GUI thread only.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/app_context.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vb::ui {

class CheckedComboBox;
class ProgressWindowSink;

class GenerationPage : public QWidget {
  Q_OBJECT
 public:
  // The file and folder dialogs of the target edits: a hook rather than a
  // signal because it answers, and tests answer it in place of the dialogs.
  struct Hooks {
    std::function<std::optional<std::string>(bool folder, const std::string& current)> AskTarget;
  };

  // `progressOwner` is the window the progress window centres over and
  // disables while the run lasts.
  GenerationPage(TAppContext& app, QWidget* progressOwner, Hooks hooks, QWidget* parent = nullptr);

  // Shows the settings model (after it was loaded) and applies the rules.
  void ShowSettings();
  // The enabling rules of the core, applied to the controls.
  void ApplyRules();
  // The Multiply command.
  void btnMultiplyClick();
  // Whether a run started here is under way.
  bool Running() const { return progress_ != nullptr; }
  // Asks the run under way to stop, as its Cancel button does.
  void StopRun();
  // How runs started here are carried out (tests and benchmarks).
  void SetRunOptions(TMultiplyRunOptions options) { runOptions_ = options; }
  // Asks for the target file or folder as the "..." buttons do.
  void btnGenTargetClick();

  QPushButton* MultiplyButton() const { return btnMultiply_; }
  QListWidget* StatisticsList() const { return lblStat_; }
  // The link anchors the last run skipped, with why (hidden when none).
  QLabel* SkippedAnchors() const { return lblGenSkipped_; }
  // Kept and rejected articles as the progress window's chart showed them
  // when the last run ended.
  std::pair<int64_t, int64_t> LastTally() const { return lastTally_; }
  // The control of that component name.
  QWidget* Control(const std::string& name) const;
  Hooks& PageHooks() { return hooks_; }

 signals:
  // A run has ended with articles to show.
  void runEnded();
  // A text for the user: a refused start, or errors of the run and its workers.
  void failed(const QString& text);
  // The Multiply command is over, however it ended.
  void runFinished();

 private:
  QWidget* MakeControl(const TGenControl& control);
  void StoreControl(const TGenControl& control);
  void ShowSkippedAnchors(const std::vector<TSkippedAnchor>& skipped);
  void RunMultiply();

  TAppContext& app_;
  QWidget* progressOwner_;
  Hooks hooks_;
  TMultiplyRunOptions runOptions_;
  std::map<std::string, QWidget*, std::less<>> controls_;
  QGroupBox* gbGenOpt_ = nullptr;
  QLabel* lblGenExt_ = nullptr;
  QToolButton* btnGenTarget_ = nullptr;
  QPushButton* btnMultiply_ = nullptr;
  QListWidget* lblStat_ = nullptr;
  QLabel* lblGenSkipped_ = nullptr;
  bool showing_ = false;
  ProgressWindowSink* progress_ = nullptr;  // of the run under way
  std::pair<int64_t, int64_t> lastTally_{0, 0};
};

}  // namespace vb::ui
