// The article editor's spelling underline: a short pause after the text
// changes or scrolls, the lines shown (and a few around them) go to a
// spelling worker, and the words the dictionary does not know come back
// underlined with a red squiggle. The editor's context menu on such a word
// offers the dictionary's suggestions (replacing the word is one step of
// the undo history), "Add to dictionary" and "Ignore". A result for text
// that has changed since is dropped; the next pause checks again. The
// worker is joined in the destructor. GUI thread only.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "language/spelling_worker.h"

class QMenu;
class QsciScintilla;

namespace vb::ui {

class SpellingDecorator : public QObject {
  Q_OBJECT
 public:
  explicit SpellingDecorator(QsciScintilla& editor, QObject* parent = nullptr);
  ~SpellingDecorator() override;

  // Null: nothing is underlined (no dictionary for the language).
  void SetChecker(std::shared_ptr<TSpellChecker> checker);
  const std::shared_ptr<TSpellChecker>& Checker() const { return checker_; }
  // Off: the underline goes at once and nothing is checked.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }

  // Sends the lines shown to the worker (the timer does it after a pause;
  // tests call it instead of waiting).
  void CheckShown();
  QTimer& Timer() { return timer_; }
  // Results applied so far (tests wait on it).
  int Results() const { return results_; }

  // The underlined word around a byte position of the editor.
  bool UnknownWordAt(long position, long& start, long& end) const;
  // Puts the spelling items for the word at `position` at the top of
  // `menu`; false when the word there is not underlined.
  bool FillMenu(QMenu& menu, long position);
  // Replaces the text between two byte positions, as one undo step.
  void Replace(long start, long end, const QString& text);

 Q_SIGNALS:
  void checked();
  // A problem to show in the status bar (a word list that cannot be written).
  void problem(const QString& text);

 private:
  void TextChanged();
  void Receive(const TSpellingResult& result);
  void Clear(long start, long end);

  QsciScintilla& editor_;
  QTimer timer_;
  std::shared_ptr<TSpellChecker> checker_;
  std::unique_ptr<TSpellingWorker> worker_;
  bool enabled_ = true;
  uint64_t generation_ = 0;  // counts the text's changes
  long pieceBase_ = -1;      // byte range of the piece last sent
  long pieceEnd_ = 0;
  int results_ = 0;
};

}  // namespace vb::ui
