// The article editor "edtArticle": a QsciScintilla with the template
// highlighter that shows and takes Windows-1251 lines, and reports what
// the status bar shows (caret line:column, characters with a line break
// counting 2, insert or overwrite). Copied text leaves with LF line ends,
// pasted text takes CR LF. GUI thread only.
#pragma once

#include <QKeySequence>
#include <QList>

#include <string>
#include <string_view>
#include <vector>

#include "config/editor_preferences.h"
#include "ui/editor/lf_clipboard_editor.h"

namespace vb::ui {

class TemplateLexer;

class ArticleEditor : public LfClipboardEditor {
  Q_OBJECT
 public:
  explicit ArticleEditor(QWidget* parent = nullptr);

  TemplateLexer& Lexer() const { return *lexer_; }

  // The article as Windows-1251 lines; setting it does not count as an edit
  // by the user (no textEdited signal) and starts a fresh undo history.
  std::vector<std::string> Lines() const;
  // The editor's own UTF-8 text, without a copy; good until the next edit.
  std::string_view Utf8Text() const;
  void SetLines(const std::vector<std::string>& lines);
  // Replaces the whole text with Windows-1251 text (any line breaks) as
  // one step of the undo history, an edit like typing.
  void ReplaceTextUndoable(std::string_view cp1251);

  // Status bar texts.
  QString CaretText() const;      // "line:column", 1-based
  qint64 CharacterCount() const;  // a line break counts 2
  bool OverwriteMode() const { return overwriteMode(); }

  void SetRightMouseMovesCaret(bool on) { rightMouseMoves_ = on; }
  // Options the editor component lacks: trailing spaces trimmed from a line
  // when Enter leaves it; every keystroke its own undo step when group undo
  // is off; no drag-and-drop of text when dragging is disabled.
  void SetTrimTrailingSpaces(bool on) { trimSpaces_ = on; }
  void SetGroupUndo(bool on) { groupUndo_ = on; }
  void SetDraggingEnabled(bool on);
  void ApplyPreferences(const TEditorPreferences& prefs);
  // Takes keys out of the editor component's own key map, so that the
  // window's commands advertising them receive them while the editor has
  // the focus (Ctrl+L would otherwise cut the line).
  void ReleaseKeys(const QList<QKeySequence>& keys);

 Q_SIGNALS:
  // The user changed the text (not SetLines).
  void textEdited();
  // Caret, length or insert mode changed: the status bar is due.
  void statusChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TemplateLexer* lexer_;
  bool settingText_ = false;
  bool rightMouseMoves_ = false;
  bool trimSpaces_ = false;
  bool groupUndo_ = true;
  bool dragging_ = true;
};

}  // namespace vb::ui
