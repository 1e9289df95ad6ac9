/*
 * Builds the editor font from the preferences and pushes options, gutter, right edge, font,
 * colours and the template lexer's scheme onto a QsciScintilla. ApplyEditorOptions sets the plain
 * options first, then hands over to ApplySchemeToEditor, but only when the editor's lexer is a
 * TemplateLexer. Both ask EditorFont for the same font, so the margins, the editor and the lexer's
 * styles share one face and size.
 */
#include "ui/editor/editor_setup.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "ui/editor/template_lexer.h"
#include "ui/platform/colors.h"
#include "ui/platform/qt_text.h"

namespace vb::ui {

QFont EditorFont(const TEditorPreferences& prefs) {
  const QString family = ToQt(prefs.FontName);
  QFont font;
  // An empty or uninstalled name falls back to the system's fixed-width font; the preferences
  // themselves are left untouched.
  if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
    font = QFont(family);
  } else {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  // Fixed pitch and the typewriter hint are requested on either branch, so they also apply to an
  // installed family.
  font.setFixedPitch(true);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(prefs.FontSize());
  return font;
}

void ApplySchemeToEditor(QsciScintilla& editor, TemplateLexer& lexer,
                         const TEditorPreferences& prefs) {
  const QFont font = EditorFont(prefs);
  lexer.ApplyScheme(prefs, font);
  const TSchemeStyle selection = prefs.Scheme(TSchemeItem::Selection);
  QColor back = ToQColor(selection.Background);
  // A selection background equal to the editor's paper would hide the selection, so the system
  // highlight colour is used instead.
  if (selection.Background == prefs.EditorColor) back = ToQColor(clHighlight);
  editor.setSelectionForegroundColor(ToQColor(selection.Foreground));
  editor.setSelectionBackgroundColor(back);
  editor.setPaper(ToQColor(prefs.EditorColor));
  editor.setCaretForegroundColor(ToQColor(prefs.Scheme(TSchemeItem::Text).Foreground));
  lexer.Restyle();
}

void ApplyEditorOptions(QsciScintilla& editor, const TEditorPreferences& prefs) {
  editor.setAutoIndent(prefs.AutoIndent);
  editor.setTabIndents(prefs.SmartTab);
  editor.setBackspaceUnindents(prefs.BackspaceUnindents);
  editor.setIndentationsUseTabs(prefs.UseTabChar);
  editor.setTabWidth(prefs.TabStops);
  // SCI_SETENDATLASTLINE 1 stops scrolling at the last line, hence the inverted mapping of
  // CursorBeyondEof.
  editor.SendScintilla(QsciScintillaBase::SCI_SETENDATLASTLINE, prefs.CursorBeyondEof ? 0L : 1L);
  // User-accessible virtual space lets the caret go past a line's end.
  editor.SendScintilla(
      QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
      prefs.CursorBeyondEol ? static_cast<long>(QsciScintillaBase::SCVS_USERACCESSIBLE) : 0L);
  // The gutter: margin 0, with or without line numbers.
  const QFont font = EditorFont(prefs);
  editor.setMarginsFont(font);
  editor.setMarginType(
      0, prefs.ShowLineNumbers ? QsciScintilla::NumberMargin : QsciScintilla::SymbolMargin);
  editor.setMarginLineNumbers(0, prefs.ShowLineNumbers);
  editor.setMarginWidth(0, prefs.GutterVisible ? prefs.GutterWidth : 0);
  // Margin 1 is always hidden; margin 0 alone forms the gutter.
  editor.setMarginWidth(1, 0);
  editor.setMarginsBackgroundColor(ToQColor(prefs.GutterColor));
  editor.setMarginsForegroundColor(ToQColor(clWindowText));
  if (prefs.MarginVisible) {
    editor.setEdgeMode(QsciScintilla::EdgeLine);
    editor.setEdgeColumn(prefs.MarginPosition);
    editor.setEdgeColor(ToQColor(prefs.MarginColor));
  } else {
    editor.setEdgeMode(QsciScintilla::EdgeNone);
  }
  editor.setFont(font);
  editor.setPaper(ToQColor(prefs.EditorColor));
  // With any other lexer the scheme is not applied at all.
  if (auto* lexer = qobject_cast<TemplateLexer*>(editor.lexer())) {
    lexer->SetHighlighting(prefs.UseHighlighting);
    ApplySchemeToEditor(editor, *lexer, prefs);
  }
}

}  // namespace vb::ui
