// LfClipboardEditor: a QsciScintilla that trades text with other programs
// the desktop way. Text copied, cut or dragged out carries LF line ends,
// whatever the document keeps; text pasted or dropped in (CR LF, LF or a
// lone CR) takes the document's own line ends, as one undo step, and is
// announced (textArriving) before it goes in.
// GUI thread only.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QByteArray>

class QMimeData;

namespace vb::ui {

// `text` with every CR LF and lone CR turned into LF.
QByteArray WithLfLineEnds(QByteArray text);

class LfClipboardEditor : public QsciScintilla {
  Q_OBJECT
 public:
  explicit LfClipboardEditor(QWidget* parent = nullptr);

 signals:
  // Text pasted or dropped in, as UTF-8, just before it is inserted.
  void textArriving(const QByteArray& utf8) const;

 protected:
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
  QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
};

}  // namespace vb::ui
