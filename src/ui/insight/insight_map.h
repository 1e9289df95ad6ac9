// The uniqueness map in the article editor: each passage of the template
// painted as a background box whose colour runs from cool (little of the
// articles' likeness) to hot (much of it). The map follows the editor's
// edits: passages after an edit shift with the text, and the marks of a
// passage go as soon as the writer edits inside it (the passage is kept so
// the list can still jump to it). GUI thread only.
#pragma once

#include <QColor>
#include <QObject>
#include <vector>

class QsciScintilla;

namespace vb::ui {

class InsightMap : public QObject {
  Q_OBJECT
 public:
  // Where a passage stands in the editor: 1-based line and column (in
  // characters) of its first character and of the character after it.
  struct Place {
    int Line = 1, Column = 1;
    int EndLine = 1, EndColumn = 1;
    double Heat = 0;  // 0 cool .. 1 hot
  };
  struct Mark {
    long From = 0, To = 0;  // editor positions (bytes)
    double Heat = 0;
    bool Painted = true;  // false once the passage was edited
  };

  explicit InsightMap(QsciScintilla& editor, QObject* parent = nullptr);

  // Replaces the map with these passages (in the editor as it is now).
  void Show(const std::vector<Place>& places);
  // Removes every mark and forgets the passages.
  void Clear();

  const std::vector<Mark>& Marks() const { return marks_; }
  // How many passages are still painted.
  int PaintedCount() const;
  // Selects passage `index` and scrolls it into view.
  void Jump(int index);

  // The hue of a heat at full strength: blue through green and yellow to red.
  static QColor HeatColor(double heat);
  // The background the marks lie on (the editor's text style); the marks'
  // fills are chosen for it (HeatFill), so they stay legible on a light and
  // on a dark scheme.
  QColor Background() const;

 Q_SIGNALS:
  void changed();

 private:
  void Modified(int position, int type, const char* text, int length);
  void Unpaint(const Mark& mark);
  long PositionOf(int line, int column) const;

  QsciScintilla& editor_;
  std::vector<Mark> marks_;
};

}  // namespace vb::ui
