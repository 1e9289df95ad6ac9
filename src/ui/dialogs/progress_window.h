// ProgressWindow: the small borderless window a long job shows over the main
// window — a status line, a bar and Cancel, which sets the caller's stop
// flag (never owned here), and for a Multiply run a chart of the articles
// kept and rejected. The job runs on a worker; the window only shows the
// figures the GUI thread hands it. GUI thread only; the stop flag may be
// read by the caller's workers.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <atomic>

#include "config/msg_array.h"

namespace vb::ui {

class RunTallyChart;

class ProgressWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* owner);

  // The caller's stop flag; Cancel sets it to true. Null: Cancel only
  // disables the button.
  void SetCancelFlag(std::atomic<bool>* flag) { cancelFlag_ = flag; }
  // Starts a long job: text, Cancel shown, bar 0..maximum, shown on top.
  void Start(const QString& status, int64_t maximum);
  void SetStatus(const QString& status);
  void SetPosition(int64_t position, int64_t maximum);
  // Out of the way of a message box; shown again when the job reports
  // further progress.
  void HideForMessage();
  void ShowAgainAfterMessage();

  // Adds the chart of kept and rejected articles under the bar (once) and
  // makes room for it; the window owns it.
  RunTallyChart* ShowTallyChart();

  QLabel* Label() const { return lblProgress_; }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* CancelButton() const { return btnCancel_; }

 private:
  void CenterOverOwner();
  void CancelJob();

  QLabel* lblProgress_;
  QProgressBar* bar_;
  QPushButton* btnCancel_;
  RunTallyChart* tally_ = nullptr;
  std::atomic<bool>* cancelFlag_ = nullptr;
  int scale_ = 1;
  bool hiddenForMessage_ = false;
};

// Hides every progress window that is shown: a message box never sits
// under an always-on-top progress window.
void HideProgressWindows();

// Forwards every message to `target` after the progress windows are out of
// the way.
class ProgressHidingPresenter : public TMsgPresenter {
 public:
  explicit ProgressHidingPresenter(TMsgPresenter* target = nullptr) : target_(target) {}
  void SetTarget(TMsgPresenter* target) { target_ = target; }
  TMsgAnswer Present(const TMsgDialog& dialog) override;
  TMsgSystemCaptions SystemCaptions() const override;

 private:
  TMsgPresenter* target_;
};

}  // namespace vb::ui
