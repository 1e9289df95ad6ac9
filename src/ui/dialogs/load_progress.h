// LoadProgress: what the window shows while a project file loads. For the
// life of one load command it is the commands' load progress; once the load
// has gone on for a moment (or the file is big enough to take that long) it
// puts up the busy cursor and a progress window with the bytes read so far,
// whose Cancel stops the read. Everything is put back when it goes.
// GUI thread only.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "project/project_commands.h"
#include "threads/progress.h"
#include "ui/dialogs/progress_window.h"

namespace vb::ui {

class LoadProgress : public TProgressSink {
 public:
  // A file at least this big shows the window from its first report; a
  // smaller one once the load has taken kDelayMs.
  static constexpr int64_t kBigFileBytes = 4 << 20;
  static constexpr int kDelayMs = 300;

  LoadProgress(QWidget* mainWindow, TProjectCommands& commands);
  ~LoadProgress() override;
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;

  void Progress(int64_t done, int64_t total, const std::string& status) override;
  bool Cancelled() override;

  // The progress window while it is shown, otherwise null.
  ProgressWindowSink* Window() const { return window_.get(); }

 private:
  QPointer<QWidget> mainWindow_;
  TProjectCommands& commands_;
  TProgressSink* previous_;
  QElapsedTimer started_;
  std::unique_ptr<ProgressWindowSink> window_;
};

// "12.3 MB of 50.6 MB read" for the progress window's status line.
QString BytesReadText(int64_t done, int64_t total);

}  // namespace vb::ui
