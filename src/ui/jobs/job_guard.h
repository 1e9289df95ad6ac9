// JobGuard: the main window's one "busy" state and the one way its long
// work runs. A job (Multiply, Compare, Synonymize, Load, the uniqueness map)
// runs on a BackgroundJob's worker under the guard: meanwhile the window's
// contents and its menus are disabled, so no other run, no project command
// and no edit of what the job reads can start beside it, and the job's
// progress window (a window of its own, in front of the main window) shows
// its figures and cancels it. When the work has returned, the progress
// window goes, the window is enabled again, then the job's own ending step
// runs on the GUI thread (not when the work threw: the job's `failed` goes
// to the window's error path instead).
// GUI thread only.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "threads/progress.h"

class QAction;

namespace vb::ui {

class BackgroundJob;
class ProgressWindow;

class JobGuard : public QObject {
  Q_OBJECT
 public:
  // How a job's progress window shows.
  struct Show {
    QString Status;  // the first status line
    // The status line from the job's figures (null: the job's own status
    // text, when it gives one).
    std::function<QString(const BackgroundJob&)> StatusOf;
    // The window comes up once the job has taken this long, or at once when
    // the job reports a total of at least ShowAtTotal (0: from the start).
    int DelayMs = 0;
    int64_t ShowAtTotal = 0;
    bool BusyCursor = false;  // the wait cursor while the job runs
  };
  // What runs on the GUI thread when the work has returned without
  // throwing; `cancelled`: Cancel (or closing the window) stopped it.
  using Ending = std::function<void(bool cancelled)>;

  explicit JobGuard(QMainWindow& window);
  ~JobGuard() override;

  bool Busy() const { return job_ != nullptr; }
  // Starts `work` on `job` under the guard; false (and nothing runs) while
  // another job runs.
  bool Run(BackgroundJob& job, Show show, std::function<void(TProgressSink&)> work, Ending ending);
  // The job under way's progress window while it is shown, else null.
  ProgressWindow* Progress() const;
  // Stops the job under way; `then` runs on the GUI thread once it has
  // ended, after its ending step (at once when none runs).
  void StopThen(std::function<void()> then);
  // True during an ending step of a job StopThen stopped: the step keeps
  // what the job made but opens nothing more (the window is going).
  bool Stopping() const { return stopping_; }

 Q_SIGNALS:
  void busyChanged(bool busy);

 private:
  void Disable();
  void Enable();
  void ShowProgress();
  void Progressed();
  void Finished(bool cancelled);

  QMainWindow& window_;
  QAction* stop_;  // Escape while a job runs: stops it as Cancel does
  BackgroundJob* job_ = nullptr;
  Show show_;
  Ending ending_;
  std::function<void()> then_;
  bool stopping_ = false;
  QPointer<ProgressWindow> progress_;
  QElapsedTimer started_;
  std::vector<QPointer<QWidget>> disabled_;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace vb::ui
