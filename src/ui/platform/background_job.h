// BackgroundJob: runs one piece of long work of the core on its own thread,
// with a progress sink whose figures the GUI thread reads (polled, never
// pushed into widgets from the worker) and a stop flag that Cancel sets.
// Whatever the work throws is caught on its thread and reported as `failed`
// on the GUI thread; the work never ends the program. When the work has
// returned, `finished` is emitted on the GUI thread (then `failed`, when it
// threw). The destructor cancels
// and joins. Construct, start and read from the GUI thread only; the work
// itself must touch nothing the GUI thread uses.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "threads/progress.h"

namespace vb::ui {

class BackgroundJob : public QObject {
  Q_OBJECT
 public:
  explicit BackgroundJob(QObject* parent = nullptr);
  ~BackgroundJob() override;

  // Starts `work` on a new thread; false while an earlier one still runs.
  bool Start(std::function<void(TProgressSink&)> work);
  bool Running() const { return running_; }
  void Cancel() { stop_ = true; }
  std::atomic<bool>& StopFlag() { return stop_; }
  // Waits for the work to end (tests, shutdown); `finished` still follows
  // through the event loop.
  void Wait();

  // The last figures the work reported: 0..100, the amounts behind them,
  // and its status text.
  int Percent() const { return percent_; }
  int64_t Done() const { return done_; }
  int64_t Total() const { return total_; }
  QString Status() const;
  // What the last run threw, as text; empty when it ended normally. Set
  // from `finished` on until the next start.
  QString Error() const { return error_; }

 Q_SIGNALS:
  // About every 100 ms while the work runs.
  void progressed(int percent, const QString& status);
  void finished(bool cancelled);
  // The work threw: emitted right after `finished`.
  void failed(const QString& text);

 private:
  class Sink;
  enum class Failure { None, Memory, Thrown, Unknown };
  void Join();
  void Ended(Failure failure, const QString& what);

  std::unique_ptr<Sink> sink_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> percent_{0};
  std::atomic<int64_t> done_{0};
  std::atomic<int64_t> total_{0};
  mutable std::mutex statusLock_;
  std::string status_;
  QString error_;
  bool running_ = false;
  QTimer poll_;
};

}  // namespace vb::ui
