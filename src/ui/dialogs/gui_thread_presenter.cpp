/*
 * Routes message dialogs to the target presenter on the GUI thread. A call made on that thread
 * passes straight through. A worker's call queues a lambda to the GUI object and blocks on the
 * condition variable until the lambda stores the answer or Abort is called. A shared Call keeps
 * the dialog and the answer alive for both sides.
 */
#include "ui/dialogs/gui_thread_presenter.h"

#include <QMetaObject>
#include <QThread>
#include <memory>

namespace vb::ui {

struct GuiThreadPresenter::Call {
  TMsgDialog Dialog;
  TMsgAnswer Answer;
  bool Done = false;
};

TMsgAnswer GuiThreadPresenter::Present(const TMsgDialog& dialog) {
  if (QThread::currentThread() == gui_.thread())
    return target_ ? target_->Present(dialog) : TMsgAnswer{};
  auto call = std::make_shared<Call>();
  call->Dialog = dialog;  // the worker may stop waiting before the GUI thread shows it
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (aborted_) return {};
  }
  QMetaObject::invokeMethod(
      &gui_,
      [this, call] {
        {
          std::lock_guard<std::mutex> hold(lock_);
          // When Abort came first, the queued dialog is never shown.
          if (aborted_) return;
        }
        const TMsgAnswer answer = target_ ? target_->Present(call->Dialog) : TMsgAnswer{};
        std::lock_guard<std::mutex> hold(lock_);
        call->Answer = answer;
        call->Done = true;
        answered_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> hold(lock_);
  answered_.wait(hold, [&] { return call->Done || aborted_; });
  // After Abort, the caller gets an empty answer.
  return call->Done ? call->Answer : TMsgAnswer{};
}

TMsgSystemCaptions GuiThreadPresenter::SystemCaptions() const {
  return target_ ? target_->SystemCaptions() : TMsgSystemCaptions{};
}

void GuiThreadPresenter::Abort() {
  std::lock_guard<std::mutex> hold(lock_);
  aborted_ = true;
  answered_.notify_all();
}

}  // namespace vb::ui
