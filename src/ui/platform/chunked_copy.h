// Copies a big text held by a widget a few megabytes per turn of the event
// loop, so that the window goes on answering while a worker's snapshot of
// it is taken. The text is read through `Source`; a change of the text
// while it is copied is reported with Abandon(), and the copy is dropped.
// GUI thread only.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vb::ui {

class ChunkedCopy : public QObject {
  Q_OBJECT
 public:
  struct Source {
    std::function<size_t()> Length;
    // Bytes [from, from + length) of the text, good until it changes.
    std::function<std::string_view(size_t from, size_t length)> Read;
  };
  explicit ChunkedCopy(QObject* parent = nullptr);

  // Starts a copy (dropping one under way); a text of one chunk or less is
  // copied at once and `copied` comes before Start returns.
  void Start(Source source);
  // The text changed or is no longer wanted: the copy under way is dropped.
  void Abandon();
  bool Copying() const { return static_cast<bool>(copy_); }

  // The most copied in one turn of the event loop.
  static constexpr size_t kChunkBytes = size_t{4} << 20;

 Q_SIGNALS:
  void copied(std::shared_ptr<std::string> text);
  // A copy under way was dropped (Abandon, or the text changed).
  void dropped();

 private:
  void Step();

  Source source_;
  std::shared_ptr<std::string> copy_;
  size_t length_ = 0;
  QTimer next_;
};

}  // namespace vb::ui
