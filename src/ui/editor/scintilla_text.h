// Reading an editor component's own UTF-8 bytes without a copy of the whole
// text: a range of them, and the source a chunked copy takes them from.
// GUI thread only; what they return is good until the next edit.
#pragma once

#include <cstddef>
#include <string_view>

#include "ui/platform/chunked_copy.h"

class QsciScintilla;

namespace vb::ui {

// Bytes [from, from + length) of the text, cut at its end.
std::string_view Utf8Range(const QsciScintilla& editor, size_t from, size_t length);

// The whole text, for ChunkedCopy to take a few megabytes per turn.
ChunkedCopy::Source CopySource(const QsciScintilla& editor);

}  // namespace vb::ui
