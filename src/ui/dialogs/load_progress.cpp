#include "ui/dialogs/load_progress.h"

#include <QApplication>

namespace vb::ui {

namespace {

QString Megabytes(int64_t bytes) {
  return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + " MB";
}

}  // namespace

QString BytesReadText(int64_t done, int64_t total) {
  return QString("%1 of %2 read").arg(Megabytes(done), Megabytes(total));
}

LoadProgress::LoadProgress(QWidget* mainWindow, TProjectCommands& commands)
    : mainWindow_(mainWindow), commands_(commands), previous_(commands.LoadProgress()) {
  commands_.SetLoadProgress(this);
}

LoadProgress::~LoadProgress() {
  commands_.SetLoadProgress(previous_);
  if (window_) {
    window_.reset();
    QApplication::restoreOverrideCursor();
  }
}

void LoadProgress::Progress(int64_t done, int64_t total, const std::string&) {
  if (!started_.isValid()) started_.start();
  if (!window_ && (total >= kBigFileBytes || started_.elapsed() >= kDelayMs)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window_ = std::make_unique<ProgressWindowSink>(mainWindow_.data(), BytesReadText(done, total),
                                                   std::max<int64_t>(total, 1));
  }
  if (!window_) return;
  window_->Window().SetStatus(BytesReadText(done, total));
  window_->Progress(done, std::max<int64_t>(total, 1), std::string());
}

bool LoadProgress::Cancelled() { return window_ && window_->Cancelled(); }

}  // namespace vb::ui
