/*
 * Formats load progress in mebibytes with one decimal; for example, 5242880 of 10485760 bytes
 * gives "5.0 MB of 10.0 MB read".
 */
#include "ui/dialogs/load_progress.h"

namespace vb::ui {

namespace {

QString Megabytes(int64_t bytes) {
  return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + " MB";
}

}  // namespace

QString BytesReadText(int64_t done, int64_t total) {
  return QString("%1 of %2 read").arg(Megabytes(done), Megabytes(total));
}

}  // namespace vb::ui
