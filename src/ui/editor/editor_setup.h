// Applies the editor preferences to an editor: the options, gutter, right
// edge, font (the system's fixed-width font when the stored one is not
// installed; the stored name is kept), colours, and the template
// highlighter's scheme. GUI thread only.
#pragma once

#include <QFont>

#include "config/editor_preferences.h"

class QsciScintilla;

namespace vb::ui {

class TemplateLexer;

// The editors' font: the stored name when installed, else the system's
// fixed-width font; the preferences' size.
QFont EditorFont(const TEditorPreferences& prefs);

// Colours and styles of the scheme on the editor and its template lexer.
void ApplySchemeToEditor(QsciScintilla& editor, TemplateLexer& lexer,
                         const TEditorPreferences& prefs);
// Every option of the preferences on the article editor, then the scheme
// when it has a template lexer.
void ApplyEditorOptions(QsciScintilla& editor, const TEditorPreferences& prefs);

}  // namespace vb::ui
