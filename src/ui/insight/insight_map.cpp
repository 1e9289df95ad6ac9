/*
 * Keeps passages as byte-range marks over the editor and paints them with one Scintilla indicator
 * whose per-range value carries the fill colour. Show converts line/column places against the
 * current text and paints them. The SCN_MODIFIED handler then shifts marks with insertions and
 * deletions and unpaints a mark once an edit touches it. changed is emitted when marks are shown,
 * forgotten or lose their paint.
 */
#include "ui/insight/insight_map.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/insight/heat_colors.h"

namespace vb::ui {

namespace {

// One indicator whose colour comes with each filled range.
constexpr int kHeatIndicator = 12;
// Scintilla's indicator value bit: with the value-fore flag set in the constructor, a value
// carrying it draws in the colour held in its low 24 bits.
constexpr int kValueBit = 0x1000000;  // a value that carries its own colour
constexpr int kIndicFlagValueFore = 1;
// The fills are opaque: their colours are made for the background.
constexpr long kAlpha = 255;

// Scintilla colours are 0x00BBGGRR: pure red (255,0,0) becomes 0xFF.
long ToBgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Heats are painted in this many steps: neighbouring passages of one step
// share a fill and are filled as one range.
constexpr int kHeatSteps = 32;

int HeatStep(double heat) {
  // Heat 0.5 gives lround(15.5) = 16; heats outside 0..1 take the end steps 0 or 31.
  return static_cast<int>(std::lround(std::clamp(heat, 0.0, 1.0) * (kHeatSteps - 1)));
}

// Fills the painted marks: sorted by position, touching ranges of one colour
// merged, one fill per range, the editor not told of each change on its own.
void PaintMarks(QsciScintilla& editor, const std::vector<InsightMap::Mark>& marks,
                const QColor& background) {
  struct Range {
    long From, To;
    int Step;
  };
  std::vector<Range> ranges;
  ranges.reserve(marks.size());
  for (const InsightMap::Mark& m : marks)
    if (m.Painted && m.To > m.From) ranges.push_back({m.From, m.To, HeatStep(m.Heat)});
  if (ranges.empty()) return;
  std::sort(ranges.begin(), ranges.end(),
            [](const Range& a, const Range& b) { return a.From < b.From; });
  // Merges in place, with merged indexing the last kept range: same-step ranges that overlap or
  // touch join, so [0,10) and [10,20) of step 3 become [0,20); ranges of different steps stay
  // apart.
  size_t merged = 0;
  for (size_t i = 1; i < ranges.size(); ++i) {
    Range& last = ranges[merged];
    if (ranges[i].Step == last.Step && ranges[i].From <= last.To)
      last.To = std::max(last.To, ranges[i].To);
    else
      ranges[++merged] = ranges[i];
  }
  ranges.resize(merged + 1);

  // One colour per step, computed once per paint against the given background rather than once per
  // range.
  std::array<long, kHeatSteps> values{};
  for (int step = 0; step < kHeatSteps; ++step)
    values[static_cast<size_t>(step)] =
        kValueBit | ToBgr(HeatFill(static_cast<double>(step) / (kHeatSteps - 1), background));
  // Indicator changes are masked out while filling, so the editor sends no modification notice per
  // fill; the caller's mask is restored at the end.
  const long mask = editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
  editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                       mask & ~static_cast<long>(QsciScintillaBase::SC_MOD_CHANGEINDICATOR));
  editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kHeatIndicator);
  int current = -1;
  for (const Range& r : ranges) {
    if (r.Step != current) {
      current = r.Step;
      editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE,
                           values[static_cast<size_t>(current)]);
    }
    editor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, r.From, r.To - r.From);
  }
  editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, mask);
}

}  // namespace

InsightMap::InsightMap(QsciScintilla& editor, QObject* parent) : QObject(parent), editor_(editor) {
  // Opaque straight boxes drawn under the text with no outline; the value-fore flag makes each
  // range's value its colour.
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kHeatIndicator,
                        QsciScintillaBase::INDIC_STRAIGHTBOX);
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETFLAGS, kHeatIndicator,
                        static_cast<long>(kIndicFlagValueFore));
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kHeatIndicator, kAlpha);
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, kHeatIndicator, 0L);
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, kHeatIndicator, 1L);
  connect(&editor_, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char* text, int length, int, int, int, int, int,
                 int) { Modified(position, type, text, length); });
}

QColor InsightMap::HeatColor(double heat) { return HeatHue(heat); }

QColor InsightMap::Background() const {
  // The text style's background as the editor draws it (0x00BBGGRR).
  const long bgr = editor_.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0L);
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

long InsightMap::PositionOf(int line, int column) const {
  const long lines = editor_.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  if (line > lines) return editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const long start =
      editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<long>(line - 1));
  const long end =
      editor_.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<long>(line - 1));
  if (column <= 1) return start;
  const long pos = editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start,
                                         static_cast<long>(column - 1));
  // Past the line's end (its break, or a text changed since): its end.
  return pos <= 0 || pos > end ? end : pos;
}

void InsightMap::Show(const std::vector<Place>& places) {
  Clear();
  marks_.reserve(places.size());
  for (const Place& p : places) {
    Mark m;
    m.From = PositionOf(p.Line, p.Column);
    m.To = PositionOf(p.EndLine, p.EndColumn);
    m.Heat = p.Heat;
    // A place that resolves backwards becomes an empty mark rather than being dropped, so the
    // indexes stay those of the places.
    if (m.To < m.From) m.To = m.From;
    marks_.push_back(m);
  }
  PaintMarks(editor_, marks_, Background());
  Q_EMIT changed();
}

void InsightMap::Clear() {
  const long length = editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  editor_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kHeatIndicator);
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, length);
  const bool had = !marks_.empty();
  marks_.clear();
  if (had) Q_EMIT changed();
}

int InsightMap::PaintedCount() const {
  return static_cast<int>(
      std::count_if(marks_.begin(), marks_.end(), [](const Mark& m) { return m.Painted; }));
}

void InsightMap::Unpaint(const Mark& mark) {
  const long length = editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const long from = std::min(mark.From, length);
  const long to = std::min(mark.To, length);
  if (to <= from) return;
  editor_.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kHeatIndicator);
  editor_.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, from, to - from);
}

// Only insertions and deletions matter; any other notice, or any notice while there are no marks,
// returns at once.
void InsightMap::Modified(int position, int type, const char*, int length) {
  const bool inserted = (type & QsciScintillaBase::SC_MOD_INSERTTEXT) != 0;
  const bool deleted = (type & QsciScintillaBase::SC_MOD_DELETETEXT) != 0;
  if ((!inserted && !deleted) || marks_.empty()) return;
  const long pos = position;
  const long len = length;
  bool any = false;
  for (Mark& m : marks_) {
    bool edited = false;
    // Inserting 3 at 5 moves [10,20) to [13,23); inserting at 20 edits it, giving [10,23);
    // inserting after the end, or into an empty mark, changes nothing.
    if (inserted) {
      // Typing inside a passage or at either end of it edits it.
      if (pos >= m.From && pos <= m.To && m.To > m.From) {
        edited = true;
        m.To += len;
      } else if (pos < m.From) {
        m.From += len;
        m.To += len;
      }
    } else {
      // Deleting 5 at 8 from [10,20) removes 8..13, so the mark becomes [8,15) and counts as
      // edited; a deletion ending at From only shifts the mark, and one starting at To leaves it
      // alone.
      const long end = pos + len;
      if (end <= m.From) {
        m.From -= len;
        m.To -= len;
      } else if (pos < m.To) {
        edited = true;
        m.From = std::min(m.From, pos);
        m.To = m.To <= end ? pos : m.To - len;
        m.To = std::max(m.To, m.From);
      }
    }
    // A mark is unpainted only once: later edits of an unpainted mark still move it but emit
    // nothing.
    if (edited && m.Painted) {
      m.Painted = false;
      any = true;
      Unpaint(m);
    }
  }
  if (any) Q_EMIT changed();
}

void InsightMap::Jump(int index) {
  if (index < 0 || index >= static_cast<int>(marks_.size())) return;
  const Mark& m = marks_[static_cast<size_t>(index)];
  const long length = editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const long from = std::min(m.From, length);
  const long to = std::min(m.To, length);
  // The anchor goes at the end and the caret at the start, both clamped to the document length.
  editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, to, from);
  editor_.SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, from, to);
  editor_.setFocus();
}

}  // namespace vb::ui
