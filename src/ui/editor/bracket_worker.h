// The article editor's bracket marks: 300 ms after the caret comes to rest
// the GUI thread takes the caret and a copy of the text (a few megabytes per
// turn of the event loop) and queues them on a background worker, which
// runs MatchBrackets and hands both records back to the GUI thread together;
// there they are painted as indicators in the "Matched brackets" / "Invalid
// brackets" colours. The worker is stopped and joined in the destructor.
// Construct and call from the GUI thread only.
#pragma once

#include <QColor>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "engine/bracket_match.h"

class QsciScintilla;

namespace vb {
class TProcessDataThread;
}

namespace vb::ui {

class ChunkedCopy;

class BracketWorker : public QObject {
  Q_OBJECT
 public:
  explicit BracketWorker(QsciScintilla& editor, QObject* parent = nullptr);
  ~BracketWorker() override;

  // Colour pairs: index 0 matched, 1 invalid.
  void SetColors(int index, const QColor& foreground, const QColor& background);
  // Off: the marks disappear at once and caret moves queue nothing.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }

  // The caret moved: restart the 300 ms timer (when enabled).
  void CaretMoved();
  // The timer fired (tests call it instead of waiting): snapshot and queue;
  // a text of a few megabytes or less is queued at once.
  void QueueJob();
  // Stops and joins the worker; later jobs are dropped.
  void Stop();

  QTimer& Timer() { return timer_; }
  const TBracketMarks& Marks() const { return marks_; }
  // How many results have come back (tests wait on it).
  int Results() const { return results_; }

 Q_SIGNALS:
  void marksChanged();

 private:
  void Copied(std::shared_ptr<std::string> utf8);
  void Receive(const TBracketMarks& marks);
  void Paint();

  QsciScintilla& editor_;
  QTimer timer_;
  ChunkedCopy* copy_;
  int caretLine_ = 1, caretColumn_ = 1;  // of the copy under way
  std::unique_ptr<TProcessDataThread> worker_;
  TBracketMarks marks_;
  QColor fore_[2];
  QColor back_[2];
  bool enabled_ = true;
  int results_ = 0;
};

}  // namespace vb::ui
