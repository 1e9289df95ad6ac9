#include "ui/platform/chunked_copy.h"

#include <algorithm>
#include <utility>

namespace vb::ui {

ChunkedCopy::ChunkedCopy(QObject* parent) : QObject(parent) {
  next_.setSingleShot(true);
  next_.setInterval(0);
  connect(&next_, &QTimer::timeout, this, &ChunkedCopy::Step);
}

void ChunkedCopy::Start(Source source) {
  Abandon();
  source_ = std::move(source);
  length_ = source_.Length();
  copy_ = std::make_shared<std::string>();
  copy_->reserve(length_);
  Step();
}

void ChunkedCopy::Abandon() {
  next_.stop();
  if (!copy_) return;
  copy_.reset();
  Q_EMIT dropped();
}

void ChunkedCopy::Step() {
  if (!copy_) return;
  // A length that moved means an edit the caller has not reported yet: the
  // copy would mix two texts.
  if (source_.Length() != length_) {
    Abandon();
    return;
  }
  const size_t at = copy_->size();
  const size_t take = std::min(kChunkBytes, length_ - at);
  copy_->append(source_.Read(at, take));
  if (copy_->size() < length_) {
    next_.start();
    return;
  }
  Q_EMIT copied(std::exchange(copy_, nullptr));
}

}  // namespace vb::ui
