#include "ui/editor/template_lexer.h"

#include <gtest/gtest.h>

#include "ui/editor/article_editor.h"
#include "ui/platform/qt_text.h"

namespace vb::ui {
namespace {

using S = TemplateLexer::Style;

// The style of every character of the editor's text, styled from scratch.
std::vector<int> Styles(ArticleEditor& editor) {
  editor.Lexer().Restyle();
  // What painting the whole text would ask for.
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
  const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  std::vector<int> styles;
  for (long i = 0; i < length; ++i)
    styles.push_back(static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i)));
  return styles;
}

struct LexCase {
  const char* text;
  // One letter per byte: t text, b [ ], p [% %], h [# #], c { }, v |, n <<< >>>,
  // u ((( ))), s synonym, S selected synonym.
  const char* styles;
};

int StyleOf(char letter) {
  switch (letter) {
    case 'b':
      return S::Brackets;
    case 'p':
      return S::PercentBrackets;
    case 'h':
      return S::HashBrackets;
    case 'c':
      return S::Braces;
    case 'v':
      return S::Bar;
    case 'n':
      return S::NoLinks;
    case 'u':
      return S::Unchanged;
    case 's':
      return S::Synonyms;
    case 'S':
      return S::SelectedSynonym;
    default:
      return S::Text;
  }
}

TEST(TemplateLexer, StylesEveryTokenKindOfTheTemplate) {
  ArticleEditor editor;
  editor.Lexer().SetSynonymWords({"garden", "green thumbs", "tools"});
  editor.Lexer().SetSelectedSynonym("tools");
  const LexCase cases[] = {
      {"{a|b}", "ctvtc"},
      {"[x|y]", "btvtb"},
      {"[%a|b%]", "pptvtpp"},
      {"[#,|2|a#]", "hhtvtvthh"},
      {"<<<no>>>", "nnnttnnn"},
      {"(((a|{b})))", "uuuuuuuuuuu"},
      {"my garden", "tttssssss"},
      {"Garden tools", "sssssstSSSSS"},
      {"green  thumbs!", "ssssssssssssst"},
      {"gardens", "ttttttt"},
      {"x_garden", "tttttttt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    editor.SetLines({c.text});
    const std::vector<int> got = Styles(editor);
    ASSERT_EQ(got.size(), std::strlen(c.styles));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], StyleOf(c.styles[i])) << "at " << i;
  }
}

TEST(TemplateLexer, UnchangedRangeRunsAcrossLinesAndEndsWhereItCloses) {
  ArticleEditor editor;
  editor.SetLines({"a (((one", "two|", "three))) {x}"});
  const std::vector<int> s = Styles(editor);
  // "a " is text, then everything up to ")))" is unchanged, then braces again.
  EXPECT_EQ(s[0], S::Text);
  EXPECT_EQ(s[2], S::Unchanged);
  const int secondLine = static_cast<int>(editor.positionFromLineIndex(1, 0));
  EXPECT_EQ(s[static_cast<size_t>(secondLine + 3)], S::Unchanged);  // the bar is not a bar inside
  const int third = static_cast<int>(editor.positionFromLineIndex(2, 0));
  EXPECT_EQ(s[static_cast<size_t>(third + 7)], S::Unchanged);  // last ")"
  EXPECT_EQ(s[static_cast<size_t>(third + 9)], S::Braces);

  // Typing the opening fence away restyles the following lines.
  editor.setSelection(0, 2, 0, 5);
  editor.removeSelectedText();
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                 static_cast<long>(editor.positionFromLineIndex(1, 3))),
            S::Bar);
}

TEST(TemplateLexer, CyrillicWordsMatchWithoutRegardToCase) {
  ArticleEditor editor;
  // "сад" (garden) in Windows-1251.
  editor.Lexer().SetSynonymWords({"\xF1\xE0\xE4"});
  editor.SetLines({"\xD1\xC0\xC4 x"});  // "САД x"
  const std::vector<int> s = Styles(editor);
  EXPECT_EQ(s.front(), S::Synonyms);
  EXPECT_EQ(s.back(), S::Text);
}

TEST(TemplateLexer, HighlightingOffStylesPlainText) {
  ArticleEditor editor;
  editor.Lexer().SetHighlighting(false);
  editor.SetLines({"{a|b}"});
  for (int style : Styles(editor)) EXPECT_EQ(style, S::Text);
}

}  // namespace
}  // namespace vb::ui
