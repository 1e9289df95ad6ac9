/*
 * Reads the editor's UTF-8 bytes in place: a clamped range, and a length-and-range source for
 * ChunkedCopy.
 */
#include "ui/editor/scintilla_text.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace vb::ui {

std::string_view Utf8Range(const QsciScintilla& editor, size_t from, size_t length) {
  const auto total = static_cast<size_t>(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  // Out-of-range requests are clamped: with 10 bytes, from 12 gives from 10 and length 0, an empty
  // view.
  from = std::min(from, total);
  length = std::min(length, total - from);
  if (length == 0) return {};
  const auto* bytes = reinterpret_cast<const char*>(
      editor.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from),
                           static_cast<long>(length)));
  return {bytes, length};
}

ChunkedCopy::Source CopySource(const QsciScintilla& editor) {
  // Both lambdas capture the editor by reference; it must outlive the source.
  return {[&editor] {
            return static_cast<size_t>(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
          },
          [&editor](size_t from, size_t length) { return Utf8Range(editor, from, length); }};
}

}  // namespace vb::ui
