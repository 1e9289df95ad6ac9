// GenerationPage: the "Clone/Multiply articles" page. Its controls are built
// from the core's table of generation controls (ranges, defaults, items,
// names) and show and change the context's generation settings, which the
// settings binder reads and writes; the enabling rules come from the core.
// btnMultiply starts the run through the context as the command line does,
// as a job on a worker under the window's job guard (the progress window
// with its chart of kept and rejected articles), and shows the statistics
// lines; the results go to the "Clone results" page. GUI thread only.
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

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vb::ui {

class BackgroundJob;
class CheckedComboBox;
class JobGuard;
class UserDialogs;

class GenerationPage : public QWidget {
  Q_OBJECT
 public:
  // Runs go through `jobs`, which disables the window while they last; the
  // target's "..." asks through `ask`. Both must outlive the page.
  GenerationPage(TAppContext& app, JobGuard& jobs, UserDialogs& ask, QWidget* parent = nullptr);

  // Shows the settings model (after it was loaded) and applies the rules.
  void ShowSettings();
  // The enabling rules of the core, applied to the controls.
  void ApplyRules();
  // The Multiply command: starts the run, which ends on its own later
  // (`runFinished`).
  void Multiply();
  // Whether a run started here is under way.
  bool Running() const;
  // Asks the run under way to stop, as its Cancel button does.
  void StopRun();
  // How runs started here are carried out (tests and benchmarks).
  void SetRunOptions(TMultiplyRunOptions options) { runOptions_ = options; }
  // Asks for the target file or folder as the "..." buttons do.
  void ChooseTarget();

  QPushButton* MultiplyButton() const { return btnMultiply_; }
  QListWidget* StatisticsList() const { return lblStat_; }
  // The link anchors the last run skipped, with why (hidden when none).
  QLabel* SkippedAnchors() const { return lblGenSkipped_; }
  // Kept and rejected articles as the progress window's chart showed them
  // when the last run ended.
  std::pair<int64_t, int64_t> LastTally() const { return lastTally_; }
  // The control of that component name.
  QWidget* Control(const std::string& name) const;

 signals:
  // A run has ended with articles to show.
  void runEnded();
  // A text for the user: a refused start, or errors of the run and its workers.
  void failed(const QString& text);
  // The Multiply command is over, however it ended.
  void runFinished();

 private:
  QWidget* MakeControl(const TGenControl& control);
  // A control's caption, as the label of its buddy.
  QLabel* Labelled(const char* name);
  // The settings in a grid: counts, links, comparison, size, output,
  // target, prefix and suffix.
  QGridLayout* BuildSettingsGrid();
  void BuildRunArea();
  void StoreControl(const TGenControl& control);
  void ShowSkippedAnchors(const std::vector<TSkippedAnchor>& skipped);
  void RunMultiply();
  void RunEnded(const TMultiplyResult& result);

  TAppContext& app_;
  JobGuard& jobs_;
  BackgroundJob* job_;
  UserDialogs& ask_;
  TMultiplyRunOptions runOptions_;
  std::map<std::string, QWidget*, std::less<>> controls_;
  QGroupBox* gbGenOpt_ = nullptr;
  QLabel* lblGenExt_ = nullptr;
  QToolButton* btnGenTarget_ = nullptr;
  QPushButton* btnMultiply_ = nullptr;
  QListWidget* lblStat_ = nullptr;
  QLabel* lblGenSkipped_ = nullptr;
  bool showing_ = false;
  std::pair<int64_t, int64_t> lastTally_{0, 0};
};

}  // namespace vb::ui
