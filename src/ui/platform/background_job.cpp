/*
 * Runs one function on a std::thread and reports it back to the GUI thread. The nested Sink
 * receives the work's progress into atomic figures and a status string under a mutex; a 100 ms
 * timer on the GUI thread reads them and emits progressed. When the work returns or throws, the
 * worker queues Ended onto the GUI thread, which joins the thread, stops polling, turns the
 * failure kind into text and emits finished, then failed. running_ stays true from Start until
 * Ended, and Start refuses to begin while it is set.
 */
#include "ui/platform/background_job.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>

#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

class BackgroundJob::Sink : public TProgressSink {
 public:
  explicit Sink(BackgroundJob& job) : job_(job) {}
  void Progress(int64_t done, int64_t total, const std::string& status) override {
    // For example, 250 of 1000 gives 25; a total of 0 gives 0, and a done past the total is held
    // at 100.
    const int64_t percent = total > 0 ? std::clamp<int64_t>(done * 100 / total, 0, 100) : 0;
    job_.percent_ = static_cast<int>(percent);
    job_.done_ = done;
    job_.total_ = total;
    std::lock_guard<std::mutex> lock(job_.statusLock_);
    job_.status_ = status;
  }
  // The work has to poll this itself; nothing else interrupts it.
  bool Cancelled() override { return job_.stop_; }

 private:
  BackgroundJob& job_;
};

BackgroundJob::BackgroundJob(QObject* parent)
    : QObject(parent), sink_(std::make_unique<Sink>(*this)) {
  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, [this] { Q_EMIT progressed(percent_, Status()); });
}

BackgroundJob::~BackgroundJob() {
  // Setting the flag before joining lets work that checks Cancelled return, so the join does not
  // wait for the whole run.
  stop_ = true;
  Join();
}

bool BackgroundJob::Start(std::function<void(TProgressSink&)> work) {
  if (running_) return false;
  // A thread object that still holds an ended worker must be joined before it is assigned again,
  // or std::thread terminates the program.
  Join();
  stop_ = false;
  percent_ = 0;
  done_ = 0;
  total_ = 0;
  error_.clear();
  {
    std::lock_guard<std::mutex> lock(statusLock_);
    status_.clear();
  }
  running_ = true;
  poll_.start();
  // The destructor joins before this object goes, and Qt drops calls
  // queued for a deleted object.
  thread_ = std::thread([this, work = std::move(work)] {
    // Texts are translated on the GUI thread; the worker only says which.
    Failure failure = Failure::None;
    QString what;
    try {
      work(*sink_);
    } catch (const std::bad_alloc&) {
      failure = Failure::Memory;
    } catch (const std::exception& e) {
      failure = Failure::Thrown;
      what = ToQt(e.what());
    } catch (...) {
      failure = Failure::Unknown;
    }
    // Queued to this object, Ended runs on the GUI thread's event loop rather than on the worker.
    QMetaObject::invokeMethod(
        this, [this, failure, what] { Ended(failure, what); }, Qt::QueuedConnection);
  });
  return true;
}

void BackgroundJob::Ended(Failure failure, const QString& what) {
  // The worker has queued this call and is about to return, so the join is short.
  Join();
  running_ = false;
  poll_.stop();
  switch (failure) {
    case Failure::None:
      break;
    case Failure::Memory:
      error_ = TranslatedText("There was not enough memory to finish the work.");
      break;
    case Failure::Thrown:
      error_ = what.isEmpty() ? TranslatedText("The work stopped on an error.") : what;
      break;
    case Failure::Unknown:
      error_ = TranslatedText("The work stopped on an error.");
      break;
  }
  // The text is copied first, so a finished handler that starts a new run, and so clears error_,
  // does not change what failed reports.
  const QString error = error_;
  // The argument is whether a stop was asked for, even if the work ran to its end.
  Q_EMIT finished(stop_);
  if (!error.isEmpty()) Q_EMIT failed(error);
}

void BackgroundJob::Wait() { Join(); }

void BackgroundJob::Join() {
  if (thread_.joinable()) thread_.join();
}

QString BackgroundJob::Status() const {
  std::lock_guard<std::mutex> lock(statusLock_);
  return ToQt(status_);
}

}  // namespace vb::ui
