/*
 * Runs one job on a std::thread and reports it to Qt. The worker writes percent and status through
 * a TProgressSink, and a 100 ms timer on the object's thread emits them as progressed. The end of
 * the work is posted back to that thread, which joins the worker and emits finished with whether a
 * stop was asked.
 */
#include "ui/background_job.h"

#include <QMetaObject>
#include <algorithm>

#include "ui/platform/qt_text.h"

namespace vb::ui {

class BackgroundJob::Sink : public TProgressSink {
 public:
  explicit Sink(BackgroundJob& job) : job_(job) {}
  void Progress(int64_t done, int64_t total, const std::string& status) override {
    // With done 50 of total 200 this gives 25; a total of 0 or less gives 0, and done beyond total
    // stays at 100.
    const int64_t percent = total > 0 ? std::clamp<int64_t>(done * 100 / total, 0, 100) : 0;
    job_.percent_ = static_cast<int>(percent);
    std::lock_guard<std::mutex> lock(job_.statusLock_);
    job_.status_ = status;
  }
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
  stop_ = true;
  Join();
}

bool BackgroundJob::Start(std::function<void(TProgressSink&)> work) {
  // A running job refuses a new start; a finished one not yet joined is joined first.
  if (running_) return false;
  Join();
  stop_ = false;
  percent_ = 0;
  {
    std::lock_guard<std::mutex> lock(statusLock_);
    status_.clear();
  }
  running_ = true;
  poll_.start();
  // The destructor joins before this object goes, and Qt drops calls
  // queued for a deleted object.
  thread_ = std::thread([this, work = std::move(work)] {
    work(*sink_);
    QMetaObject::invokeMethod(
        this,
        [this] {
          Join();
          running_ = false;
          poll_.stop();
          Q_EMIT finished(stop_);
        },
        Qt::QueuedConnection);
  });
  return true;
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
