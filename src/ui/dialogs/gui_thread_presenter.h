// GuiThreadPresenter: the message catalogue's presenter for every thread.
// Called on the GUI thread it hands the dialog straight to its target;
// called from a worker (a job whose core step asks or tells something) it
// queues the dialog to the GUI thread and waits there for the answer, so a
// dialog is only ever shown by the GUI thread. Abort() ends every wait with
// no answer and answers later calls from workers at once (the window is
// going). Construct, set the target and abort on the GUI thread.
#pragma once

#include <QObject>
#include <condition_variable>
#include <mutex>

#include "config/msg_array.h"

namespace vb::ui {

class GuiThreadPresenter : public TMsgPresenter {
 public:
  // `gui` lives on the GUI thread and outlives every call.
  GuiThreadPresenter(QObject& gui, TMsgPresenter* target) : gui_(gui), target_(target) {}

  TMsgAnswer Present(const TMsgDialog& dialog) override;
  TMsgSystemCaptions SystemCaptions() const override;
  void Abort();

 private:
  struct Call;

  QObject& gui_;
  TMsgPresenter* target_;
  std::mutex lock_;
  std::condition_variable answered_;
  bool aborted_ = false;
};

}  // namespace vb::ui
