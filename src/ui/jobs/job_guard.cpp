/*
 * Runs one BackgroundJob at a time over a main window. Run disables the window's contents, enables
 * an Escape action and may set a busy cursor. It opens a ProgressWindow at once, or later from
 * Progressed when DelayMs has passed or the job's total reaches ShowAtTotal. Finished undoes all
 * of this, then calls the ending (only when there is no error), then the continuation left by
 * StopThen. connections_ holds the two job connections so they can be cut on finish or
 * destruction.
 */
#include "ui/jobs/job_guard.h"

#include <QAction>
#include <QApplication>
#include <utility>

#include "ui/dialogs/progress_window.h"
#include "ui/platform/background_job.h"

namespace vb::ui {

JobGuard::JobGuard(QMainWindow& window)
    : QObject(&window), window_(window), stop_(new QAction(this)) {
  // The window's contents are disabled while a job runs; Escape, taken by
  // the window itself, still reaches the job.
  stop_->setObjectName("actStopJob");
  stop_->setShortcut(QKeySequence(Qt::Key_Escape));
  stop_->setEnabled(false);
  // Added to the window itself, so the shortcut still works while the window's contents are
  // disabled.
  window_.addAction(stop_);
  connect(stop_, &QAction::triggered, this, [this] {
    // When the progress window's Cancel is available, Escape clicks it, so both take the same
    // path. Otherwise the job is cancelled directly.
    if (progress_ && progress_->CancelButton()->isEnabled())
      progress_->CancelButton()->click();
    else if (job_)
      job_->Cancel();
  });
}

JobGuard::~JobGuard() {
  for (const auto& c : connections_) disconnect(c);
  // Restores the cursor only for a job still running, balancing the one override set in Run.
  if (show_.BusyCursor && job_) QApplication::restoreOverrideCursor();
}

bool JobGuard::Run(BackgroundJob& job, Show show, std::function<void(TProgressSink&)> work,
                   Ending ending) {
  // Returns false and changes nothing when a job is already guarded or this job is busy.
  if (job_ || job.Running()) return false;
  job_ = &job;
  show_ = std::move(show);
  ending_ = std::move(ending);
  // A continuation left for an earlier job must not run after this one.
  then_ = nullptr;
  connections_.push_back(connect(&job, &BackgroundJob::progressed, this, &JobGuard::Progressed));
  connections_.push_back(connect(&job, &BackgroundJob::finished, this, &JobGuard::Finished));
  Disable();
  stop_->setEnabled(true);
  if (show_.BusyCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  started_.start();
  // With both thresholds at zero or below, the progress window opens at once.
  if (show_.DelayMs <= 0 && show_.ShowAtTotal <= 0) ShowProgress();
  Q_EMIT busyChanged(true);
  job.Start(std::move(work));
  return true;
}

ProgressWindow* JobGuard::Progress() const { return progress_; }

void JobGuard::StopThen(std::function<void()> then) {
  // With no job, the continuation runs at once.
  if (!job_) {
    if (then) then();
    return;
  }
  // Replaces any continuation waiting already. It runs from Finished, after the cleanup.
  then_ = std::move(then);
  job_->Cancel();
}

// Disabling the top-level window would disable its child windows too (the
// progress window, a question), so its contents are disabled instead:
// the central widget, the menu bar, the status bar, toolbars and docks.
void JobGuard::Disable() {
  for (QObject* child : window_.children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w->isEnabled()) {
      disabled_.emplace_back(w);
      w->setEnabled(false);
    }
}

void JobGuard::Enable() {
  for (auto& w : disabled_)
    if (w) w->setEnabled(true);
  disabled_.clear();
}

void JobGuard::ShowProgress() {
  if (progress_ || !job_) return;
  progress_ = new ProgressWindow(&window_);
  progress_->SetCancelFlag(&job_->StopFlag());
  progress_->Start(show_.Status, 100);
}

void JobGuard::Progressed() {
  if (!job_) return;
  // With DelayMs 500, the first report after 500 ms from Run opens the window.
  if (!progress_ && (started_.elapsed() >= show_.DelayMs ||
                     (show_.ShowAtTotal > 0 && job_->Total() >= show_.ShowAtTotal)))
    ShowProgress();
  if (!progress_) return;
  // Hidden for a question the job asked: back once the question is answered.
  if (!QApplication::activeModalWidget()) progress_->ShowAgainAfterMessage();
  progress_->SetPosition(job_->Percent(), 100);
  const QString status = show_.StatusOf ? show_.StatusOf(*job_) : job_->Status();
  if (!status.isEmpty()) progress_->SetStatus(status);
}

void JobGuard::Finished(bool cancelled) {
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  // The error is read before job_ is cleared.
  const QString error = job_->Error();
  job_ = nullptr;
  stop_->setEnabled(false);
  delete progress_.data();
  Enable();
  if (show_.BusyCursor) QApplication::restoreOverrideCursor();
  Q_EMIT busyChanged(false);
  const Ending ending = std::exchange(ending_, nullptr);
  const auto then = std::exchange(then_, nullptr);
  // stopping_ is true during the ending only when a continuation follows it.
  stopping_ = static_cast<bool>(then);
  if (error.isEmpty() && ending) ending(cancelled);
  stopping_ = false;
  // Runs last, with the guard idle, so it can start another Run.
  if (then) then();
}

}  // namespace vb::ui
