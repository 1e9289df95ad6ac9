#include "ui/editor/article_editor.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/editor/editor_setup.h"
#include "ui/editor/template_lexer.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"

namespace vb::ui {

ArticleEditor::ArticleEditor(QWidget* parent) : LfClipboardEditor(parent) {
  setObjectName("edtArticle");
  MarkUntranslated(this);
  setUtf8(true);
  setEolMode(EolWindows);
  setWrapMode(WrapNone);
  setCaretLineVisible(false);
  setBraceMatching(NoBraceMatch);
  SendScintilla(SCI_ALLOCATELINECHARACTERINDEX,
                static_cast<unsigned long>(SC_LINECHARACTERINDEX_UTF32));
  lexer_ = new TemplateLexer(this);
  setLexer(lexer_);
  connect(this, &QsciScintilla::textChanged, this, [this] {
    if (!settingText_) Q_EMIT textEdited();
    Q_EMIT statusChanged();
  });
  connect(this, &QsciScintilla::cursorPositionChanged, this,
          [this](int, int) { Q_EMIT statusChanged(); });
}

std::string_view ArticleEditor::Utf8Text() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
  return {bytes, static_cast<size_t>(length)};
}

std::vector<std::string> ArticleEditor::Lines() const {
  // Straight from the editor's own UTF-8 bytes, without a QString between.
  const long length = SendScintilla(SCI_GETLENGTH);
  const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
  return SplitLines(Utf8ToCp1251(std::string_view(bytes, static_cast<size_t>(length))));
}

namespace {

// Windows-1251 lines joined with CR LF, as the editor's UTF-8.
std::string JoinedUtf8(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string joined;
  joined.reserve(size + size / 8);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += "\r\n";
    AppendCp1251AsUtf8(joined, lines[i]);
  }
  return joined;
}

}  // namespace

void ArticleEditor::SetLines(const std::vector<std::string>& lines) {
  settingText_ = true;
  // A load is no step of the undo history: not collected at all, so a big
  // template is not copied into it only to be dropped. Wrapping is off while
  // the text goes in: with it on the editor would measure every line of the
  // text at once (21 s for 20 MB) instead of those on screen first and the
  // rest while idle.
  const long wrap = SendScintilla(SCI_GETWRAPMODE);
  SendScintilla(SCI_SETWRAPMODE, 0L);
  SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
  // The old text goes as any deletion does, announced to every listener.
  SendScintilla(SCI_CLEARALL);
  // The new pieces are not announced one by one (each announcement updates
  // the status bar); textChanged follows once, below.
  const long events = SendScintilla(SCI_GETMODEVENTMASK);
  SendScintilla(SCI_SETMODEVENTMASK,
                static_cast<unsigned long>(events & ~(SC_MOD_INSERTTEXT | SC_MOD_BEFOREINSERT)));
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(size + size / 8));
  // Converted and handed over a piece at a time, straight into the editor's
  // own buffer, without a copy of the whole text between (the component's
  // accessibility bridge also makes a QString of every inserted text). The
  // pieces go in from the last, each at the start: the bridge counts the
  // characters before an insertion, nothing at the start, where pieces
  // appended at the end would count the whole text each time.
  constexpr size_t kPiece = size_t{1} << 20;
  std::string piece;
  piece.reserve(kPiece + kPiece / 2);
  for (size_t end = lines.size(); end > 0;) {
    size_t begin = end, bytes = 0;
    while (begin > 0 && bytes < kPiece) bytes += lines[--begin].size() + 2;
    piece.clear();
    for (size_t i = begin; i < end; ++i) {
      AppendCp1251AsUtf8(piece, lines[i]);
      if (i + 1 < lines.size()) piece += "\r\n";
    }
    SendScintilla(SCI_SETTARGETRANGE, 0UL, 0L);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(piece.size()), piece.data());
    end = begin;
  }
  piece = std::string();
  SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(events));
  SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
  SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(wrap));
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  Q_EMIT textChanged();
  settingText_ = false;
  setModified(false);
  Q_EMIT statusChanged();
}

void ArticleEditor::ReplaceTextUndoable(std::string_view cp1251) {
  const std::string utf8 = JoinedUtf8(SplitLines(cp1251));
  const long wrap = SendScintilla(SCI_GETWRAPMODE);
  SendScintilla(SCI_SETWRAPMODE, 0L);
  beginUndoAction();
  SendScintilla(SCI_SETTARGETRANGE, 0L, SendScintilla(SCI_GETLENGTH));
  SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.c_str());
  endUndoAction();
  SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(wrap));
  SendScintilla(SCI_GOTOPOS, 0L);
}

QString ArticleEditor::CaretText() const {
  int line = 0, index = 0;
  getCursorPosition(&line, &index);
  // The column counts characters, not bytes.
  const long pos = SendScintilla(SCI_GETCURRENTPOS);
  const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long column = SendScintilla(SCI_COUNTCHARACTERS, lineStart, pos) +
                      SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L);
  (void)index;
  return QString("%1:%2").arg(line + 1).arg(column + 1);
}

qint64 ArticleEditor::CharacterCount() const {
  // The editor keeps a character index of its lines: the count costs the
  // last line only, whatever the size of the template.
  const long length = SendScintilla(SCI_GETLENGTH);
  const long lastLine = SendScintilla(SCI_GETLINECOUNT) - 1;
  const long lastStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine));
  qint64 count = SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(lastLine),
                               static_cast<long>(SC_LINECHARACTERINDEX_UTF32)) +
                 SendScintilla(SCI_COUNTCHARACTERS, lastStart, length);
  // Line breaks are CR LF here already; a lone LF pasted in counts 2 as well.
  if (eolMode() != EolWindows) count += lines() - 1;
  return count;
}

void ArticleEditor::keyPressEvent(QKeyEvent* event) {
  const bool enter =
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isReadOnly();
  if (enter && trimSpaces_ && !hasSelectedText()) {
    // Trailing blanks of the line being left, when the caret is behind them.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    if (pos == lineEnd) {
      long from = lineEnd;
      while (from > lineStart) {
        const long c = SendScintilla(SCI_GETCHARAT, from - 1);
        if (c != ' ' && c != '\t') break;
        --from;
      }
      if (from < lineEnd) {
        SendScintilla(SCI_BEGINUNDOACTION);
        SendScintilla(SCI_DELETERANGE, from, lineEnd - from);
        QsciScintilla::keyPressEvent(event);
        SendScintilla(SCI_ENDUNDOACTION);
        return;
      }
    }
  }
  if (!groupUndo_ && !event->text().isEmpty()) {
    // A boundary around each keystroke keeps typing from merging into one step.
    SendScintilla(SCI_BEGINUNDOACTION);
    QsciScintilla::keyPressEvent(event);
    SendScintilla(SCI_ENDUNDOACTION);
    return;
  }
  QsciScintilla::keyPressEvent(event);
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier)
    Q_EMIT statusChanged();
}

void ArticleEditor::SetDraggingEnabled(bool on) {
  dragging_ = on;
  viewport()->setAcceptDrops(on);
}

void ArticleEditor::mousePressEvent(QMouseEvent* event) {
  if (!dragging_ && event->button() == Qt::LeftButton && hasSelectedText() &&
      !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    // A press inside the selection would start dragging it: drop the
    // selection first, so the press only places the caret.
    const long pos =
        SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(event->position().x()),
                      static_cast<long>(event->position().y()));
    const long from = SendScintilla(SCI_GETSELECTIONSTART), to = SendScintilla(SCI_GETSELECTIONEND);
    if (pos >= from && pos < to)
      SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
  }
  if (event->button() == Qt::RightButton && rightMouseMoves_ && !hasSelectedText()) {
    const long pos =
        SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(event->position().x()),
                      static_cast<long>(event->position().y()));
    if (pos >= 0) SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(pos));
  }
  QsciScintilla::mousePressEvent(event);
}

void ArticleEditor::ReleaseKeys(const QList<QKeySequence>& keys) {
  QList<int> codes;
  for (const QKeySequence& key : keys)
    if (key.count() == 1) codes.push_back(key[0].toCombined());
  for (QsciCommand* command : standardCommands()->commands()) {
    if (command->key() != 0 && codes.contains(command->key())) command->setKey(0);
    if (command->alternateKey() != 0 && codes.contains(command->alternateKey()))
      command->setAlternateKey(0);
  }
}

void ArticleEditor::ApplyPreferences(const TEditorPreferences& prefs) {
  SetRightMouseMovesCaret(prefs.RightMouseMovesCursor);
  SetTrimTrailingSpaces(prefs.TrimTrailingSpaces);
  SetGroupUndo(prefs.GroupUndo);
  SetDraggingEnabled(!prefs.DisableDragging);
  ApplyEditorOptions(*this, prefs);
}

}  // namespace vb::ui
