/*
 * Builds a "Synonyms of …" submenu for the word or short selection at a context-menu position, and
 * turns a chosen synonym into a spin block in the editor. FillMenu finds the target with TargetAt
 * and looks it up in the shared thesaurus. It adds one action for all spinnable synonyms and one
 * for each distinct term of each meaning; every action captures the target's byte range and calls
 * Spin. Spin either hands the word and synonyms to storeSink_ when toStore_ is set, or replaces
 * the range with SpinBlock's text as one undo step.
 */
#include "ui/editor/thesaurus_menu.h"

#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <unordered_set>

#include "language/spin_text.h"
#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

namespace {

// A longer selection is ignored, and the word at the position is used instead.
constexpr long kMaxPhraseBytes = 200;

}  // namespace

ThesaurusMenu::ThesaurusMenu(QsciScintilla& editor, QObject* parent)
    : QObject(parent), editor_(editor) {}

void ThesaurusMenu::SetThesaurus(std::shared_ptr<const TThesaurus> thesaurus) {
  thesaurus_ = std::move(thesaurus);
}

bool ThesaurusMenu::TargetAt(long position, long& start, long& end, std::string& text) const {
  const long from = editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long to = editor_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  // The selection counts only if it is non-empty, within the length limit, and contains the
  // position, both ends included.
  if (to > from && position >= from && position <= to && to - from <= kMaxPhraseBytes) {
    start = from;
    end = to;
  } else {
    start = editor_.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION,
                                  static_cast<unsigned long>(position), 1L);
    end = editor_.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION,
                                static_cast<unsigned long>(position), 1L);
  }
  if (end <= start) return false;
  const auto* bytes = reinterpret_cast<const char*>(editor_.SendScintilla(
      QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
  text = Utf8ToCp1251(std::string_view(bytes, static_cast<size_t>(end - start)));
  // A selection with blanks around the phrase: the blanks stay in the text.
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
    --end;
  }
  while (!text.empty() && text.front() == ' ') {
    text.erase(0, 1);
    ++start;
  }
  return !text.empty();
}

void ThesaurusMenu::Spin(long start, long end, const std::string& word,
                         const std::vector<std::string>& synonyms) {
  // When toStore_ is set and no sink is set, the menu action does nothing.
  if (toStore_) {
    if (storeSink_) storeSink_(word, synonyms);
    return;
  }
  const QByteArray utf8 = ToQt(SpinBlock(word, synonyms)).toUtf8();
  // Unlike the spelling replacement, the caret is not moved afterwards.
  editor_.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  editor_.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start),
                        end);
  editor_.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<long>(utf8.size()),
                        utf8.constData());
  editor_.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

bool ThesaurusMenu::FillMenu(QMenu& menu, long position) {
  long start = 0, end = 0;
  std::string word;
  if (!thesaurus_ || !TargetAt(position, start, end, word)) return false;
  const std::optional<TThesaurusEntry> entry = thesaurus_->Lookup(word);
  // A word without an entry adds nothing to the menu.
  if (!entry) return false;
  QAction* before = menu.actions().isEmpty() ? nullptr : menu.actions().front();
  auto* sub = new QMenu(TranslatedText("Synonyms of \"%1\"").arg(ToQt(word)), &menu);
  sub->setObjectName("popupSynonyms");
  const std::vector<std::string> all = SpinnableSynonyms(*entry);
  if (!all.empty()) {
    QAction* every = sub->addAction(TranslatedText("Spin with all synonyms"));
    every->setObjectName("mSpinAll");
    connect(every, &QAction::triggered, this,
            [this, start, end, word, all] { Spin(start, end, word, all); });
  }
  for (const TThesaurusMeaning& meaning : entry->Meanings) {
    sub->addSection(ToQt(meaning.PartOfSpeech));
    // Duplicates are skipped within one meaning only, so a term may appear again under another
    // meaning.
    std::unordered_set<std::string> shown;
    for (const std::string& term : meaning.Terms) {
      const std::string plain(TermWithoutNote(term));
      // Terms that are empty once their note is removed, or that equal the word itself ignoring
      // case, are skipped.
      if (plain.empty() || AnsiSameText(plain, word) || !shown.insert(AnsiLowerCase(plain)).second)
        continue;
      QAction* action = sub->addAction(
          TranslatedText("Spin with \"%1\"").arg(ToQt(MatchLetterCase(word, plain))));
      action->setObjectName("mSpinWith");
      // A term with a note shows the full term as its tooltip, while the action's text and the
      // spin use the plain term.
      if (!TermNote(term).empty()) action->setToolTip(ToQt(term));
      const std::vector<std::string> one{plain};
      connect(action, &QAction::triggered, this,
              [this, start, end, word, one] { Spin(start, end, word, one); });
    }
  }
  // The submenu and a separator go before the menu's first action, at its top.
  menu.insertMenu(before, sub);
  menu.insertSeparator(before);
  return true;
}

}  // namespace vb::ui
