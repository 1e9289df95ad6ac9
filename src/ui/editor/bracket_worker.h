// The article editor's bracket marks: 300 ms after the caret comes to rest
// the GUI thread takes a snapshot of the text and caret and queues it on a
// background worker (TProcessDataThread), which runs MatchBrackets and hands
// both records back to the GUI thread together; there they are painted as
// indicators in the "Matched brackets" / "Invalid brackets" colours. The
// worker is stopped and joined in the destructor. Construct and call from
// the GUI thread only.
#pragma once

#include <QColor>
#include <QObject>
#include <QTimer>
#include <memory>

#include "engine/bracket_match.h"

class QsciScintilla;

namespace vb {
class TProcessDataThread;
}

namespace vb::ui {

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
  // The timer fired (tests call it instead of waiting): snapshot and queue.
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
  void Receive(const TBracketMarks& marks);
  void Paint();

  QsciScintilla& editor_;
  QTimer timer_;
  std::unique_ptr<TProcessDataThread> worker_;
  TBracketMarks marks_;
  QColor fore_[2];
  QColor back_[2];
  bool enabled_ = true;
  int results_ = 0;
};

}  // namespace vb::ui
