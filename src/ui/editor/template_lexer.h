// TemplateLexer: the article template's highlighter — spin brackets, the
// variant bar, the no-link fences, the no-change range "((( … )))", the
// project's synonym words and phrases and the selected one, each in the
// colour scheme's style. Styles only the lines it is asked for (and the
// following ones while the no-change state changes); keyword look-up is by
// hashing, so a store of 50,000 words costs nothing per keystroke.
// GUI thread only.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <QFont>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/editor_preferences.h"

namespace vb::ui {

class TemplateLexer : public QsciLexerCustom {
  Q_OBJECT
 public:
  // Style numbers are the scheme's item indices.
  enum Style {
    Text = static_cast<int>(TSchemeItem::Text),
    Brackets = static_cast<int>(TSchemeItem::Brackets),
    PercentBrackets = static_cast<int>(TSchemeItem::PercentBrackets),
    HashBrackets = static_cast<int>(TSchemeItem::HashBrackets),
    Braces = static_cast<int>(TSchemeItem::Braces),
    Bar = static_cast<int>(TSchemeItem::Bar),
    NoLinks = static_cast<int>(TSchemeItem::NoLinks),
    Unchanged = static_cast<int>(TSchemeItem::Unchanged),
    Synonyms = static_cast<int>(TSchemeItem::Synonyms),
    SelectedSynonym = static_cast<int>(TSchemeItem::SelectedSynonym),
  };

  explicit TemplateLexer(QObject* parent = nullptr);

  const char* language() const override { return "Velbrook template"; }
  QString description(int style) const override;
  void styleText(int start, int end) override;
  bool caseSensitive() const override { return false; }

  // The colours and font styles of the scheme (keyword lists "Keywords2" …
  // "Keywords10", the range "Unchanged").
  void ApplyScheme(const TEditorPreferences& prefs, const QFont& font);
  // Keyword list "Keywords9": every synonym word or phrase (Windows-1251).
  void SetSynonymWords(const std::vector<std::string>& words);
  // Keyword list "Keywords10": the selected word, or none.
  void SetSelectedSynonym(const std::string& word);
  // After the keyword lists or the scheme changed: the whole document is
  // due again, and is styled as it is shown (a 50 MB template costs only
  // the lines on screen).
  void Restyle();
  // Whether highlighting is on; off styles everything as plain text.
  void SetHighlighting(bool on);
  // While the uniqueness map's fills lie under the text, synonyms are shown
  // in the text's colour, underlined.
  void SetUnderMap(bool on);
  bool UnderMap() const { return underMap_; }

 private:
  struct PhraseSet {
    std::unordered_set<std::string> phrases;          // lower case, words joined by one space
    std::unordered_map<std::string, int> firstWords;  // first word -> most words of a phrase
    void Clear() {
      phrases.clear();
      firstWords.clear();
    }
    void Add(const std::string& phrase);
  };
  // A run of text with one style.
  struct Token {
    int length;
    int style;
  };
  // Styles one line from the state at its start; returns the state at its end.
  int StyleLine(const QByteArray& text, int state);
  // The markup at `pos` (brackets, bar, fences, the no-change opening) or a
  // word break; a length of 0 when a word starts there.
  static Token MarkupAt(const QByteArray& text, int pos, int to);
  // The word at `pos`, or the longest synonym phrase starting with it.
  Token WordAt(const QByteArray& text, int pos, int to) const;
  int MatchPhrase(const QByteArray& text, int to, const std::string& firstWord, int wordEnd,
                  const PhraseSet& set) const;

  std::string lineStyles_;  // the styles of the line being styled
  PhraseSet synonyms_;
  PhraseSet selected_;
  bool highlighting_ = true;
  bool underMap_ = false;
  TEditorPreferences prefs_;  // the scheme last applied
  QFont font_;
};

// Lower-cases a word for keyword look-up (UTF-8 in, Windows-1251 out).
std::string KeywordKey(const char* utf8, int length);

}  // namespace vb::ui
