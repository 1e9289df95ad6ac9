#include "ui/editor/lf_clipboard_editor.h"

#include <QMimeData>

namespace vb::ui {

QByteArray WithLfLineEnds(QByteArray text) {
  if (!text.contains('\r')) return text;
  qsizetype to = 0;
  for (qsizetype from = 0; from < text.size(); ++from) {
    const char c = text[from];
    if (c == '\r') {
      text[to++] = '\n';
      if (from + 1 < text.size() && text[from + 1] == '\n') ++from;
    } else {
      text[to++] = c;
    }
  }
  text.truncate(to);
  return text;
}

LfClipboardEditor::LfClipboardEditor(QWidget* parent) : QsciScintilla(parent) {
  // The editor component turns pasted and dropped line ends into the
  // document's own; kept on explicitly, since the paste relies on it.
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1L);
}

QMimeData* LfClipboardEditor::toMimeData(const QByteArray& text, bool rectangular) const {
  return QsciScintilla::toMimeData(WithLfLineEnds(text), rectangular);
}

QByteArray LfClipboardEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
  QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
  emit textArriving(text);
  return text;
}

}  // namespace vb::ui
