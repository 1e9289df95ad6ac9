// The main window's side of the writer's language tools: the "Check
// spelling" switch and the "Spin with" preference (both remembered), the
// dictionary and thesaurus of the article language loaded on a worker when
// the language changes (a missing one is said once in the status bar), the
// spelling and thesaurus items of the editor's context menu, and
// Synonymize from the system thesaurus.
#include <QMenu>
#include <QMetaObject>
#include <QStatusBar>
#include <algorithm>

#include <Qsci/qsciscintilla.h>

#include "app/language_tools.h"
#include "language/language_files.h"
#include "language/spin_text.h"
#include "language/thesaurus.h"
#include "language/thesaurus_search.h"
#include "ui/command_table.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/spelling_decorator.h"
#include "ui/editor/thesaurus_menu.h"
#include "ui/insight/insight_map.h"
#include "ui/insight/suggest_variants_dialog.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui/pages/synonyms_panel.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

namespace {

QAction* NewAction(QObject* owner, const char* name, const char* caption) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(name);
  return action;
}

}  // namespace

void MainWindow::BuildLanguageTools() {
  spelling_ = new SpellingDecorator(*edtArticle_, this);
  connect(spelling_, &SpellingDecorator::problem, this,
          [this](const QString& text) { statusBar()->showMessage(text, 10000); });
  thesaurusMenu_ = new ThesaurusMenu(*edtArticle_, this);
  thesaurusMenu_->SetStoreSink(
      [this](const std::string& word, const std::vector<std::string>& synonyms) {
        // The Synonyms window follows the list's change.
        SpinIntoStore(app_.Project().Synonyms(), word, synonyms);
      });

  mSpelling_ = NewAction(this, "mSpelling", "Check spelling");
  mSpelling_->setCheckable(true);
  mSpelling_->setChecked(app_.WindowSettings().CheckSpelling);
  connect(mSpelling_, &QAction::toggled, this, [this](bool on) {
    app_.WindowSettings().CheckSpelling = on;
    spelling_->SetEnabled(on);
  });
  commands_->Take(*mSpelling_);
  mSpinToStore_ = NewAction(this, "mSpinToStore", "Spin with synonyms into the synonym list");
  mSpinToStore_->setCheckable(true);
  connect(mSpinToStore_, &QAction::toggled, this, [this](bool on) {
    app_.WindowSettings().SpinToStore = on;
    thesaurusMenu_->SetSpinToStore(on);
  });
  commands_->Take(*mSpinToStore_);

  commands_->Add({"mSearchSynThes", "Synonymize article from the system thesaurus", {}, [this] {
                    SynonymizeFromThesaurus(TDictionarySearchKind::Synonymize);
                  }});
}

void MainWindow::FollowArticleLanguage() {
  // The remembered switches, once the settings are read.
  mSpelling_->setChecked(app_.WindowSettings().CheckSpelling);
  spelling_->SetEnabled(app_.WindowSettings().CheckSpelling);
  mSpinToStore_->setChecked(app_.WindowSettings().SpinToStore);
  thesaurusMenu_->SetSpinToStore(app_.WindowSettings().SpinToStore);

  const std::string language = ArticleLanguageCaption(app_);
  if (language == toolsLanguage_ && (spelling_->Checker() || toolsLoader_.valid())) return;
  toolsLanguage_ = language;
  if (toolsLoader_.valid()) toolsLoader_.wait();
  // Loading a dictionary takes a moment: a worker does it, and hands the
  // result to the window with a queued call (the destructor waits for it).
  toolsLoader_ = std::async(std::launch::async, [this, language] {
    std::shared_ptr<TSpellChecker> checker;
    std::shared_ptr<const TThesaurus> thesaurus;
    std::string problems;
    try {
      std::string missing;
      checker = SpellCheckerFor(language, missing);
      problems = missing;
    } catch (const std::exception& e) {
      problems = e.what();
    }
    try {
      if (auto files = FindThesaurusFiles(language, ThesaurusFolders()))
        thesaurus = std::make_shared<const TThesaurus>(*files);
    } catch (const std::exception& e) {
      problems += (problems.empty() ? "" : "; ") + std::string(e.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this, language, checker, thesaurus, problems] {
          if (language != toolsLanguage_) return;  // the language changed again
          spelling_->SetChecker(checker);
          thesaurusMenu_->SetThesaurus(thesaurus);
          // A missing or unusable dictionary is said once, never in a box.
          if (!problems.empty() && std::find(told_.begin(), told_.end(), language) == told_.end()) {
            told_.push_back(language);
            statusBar()->showMessage(ToQt(problems), 15000);
          }
          Q_EMIT languageToolsLoaded();
        },
        Qt::QueuedConnection);
  });
}

void MainWindow::FillLanguageContextMenu(QMenu& menu, const QPoint& at) {
  long position = edtArticle_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                             static_cast<unsigned long>(at.x()), at.y());
  if (position < 0) position = edtArticle_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  // Thesaurus first, so that the spelling items stand at the very top.
  thesaurusMenu_->FillMenu(menu, position);
  spelling_->FillMenu(menu, position);
}

void MainWindow::SynonymizeFromThesaurus(TDictionarySearchKind kind) {
  if (jobs_->Busy()) return;
  const std::string language = ArticleLanguageCaption(app_);
  const auto files = FindThesaurusFiles(language, ThesaurusFolders());
  if (!files) {
    statusBar()->showMessage(ToQt(MissingThesaurusText(language)), 15000);
    return;
  }
  TDictionarySearchOptions options;
  options.Kind = kind;
  RunSynonymSearch([files = *files, options](TSynonymList& list, const TLanguageWordLists& lists,
                                             std::string_view article, TProgressSink& sink,
                                             const std::string& status) {
    return ReadThesaurus(list, lists, article, files, options, &sink, status);
  });
}

bool MainWindow::SuggestVariants(int index) {
  const auto& marks = insightMap_->Marks();
  if (index < 0 || static_cast<size_t>(index) >= marks.size()) return false;
  const InsightMap::Mark mark = marks[static_cast<size_t>(index)];
  const std::shared_ptr<const TThesaurus> thesaurus = thesaurusMenu_->Thesaurus();
  if (!mark.Painted || !thesaurus) return false;
  // The editor counts bytes of UTF-8, the template one byte a character.
  const std::string text = FromQt(edtArticle_->text());
  const auto from = static_cast<size_t>(
      edtArticle_->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, mark.From));
  const auto to = static_cast<size_t>(
      edtArticle_->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, mark.To));
  if (!IsPlainPassage(text, from, to)) return false;
  const std::string passage = text.substr(from, to - from);
  std::vector<TPassageWord> words = PassageWords(*thesaurus, passage);
  if (words.empty()) return false;
  SuggestVariantsDialog dialog(ToQt(passage), words, this);
  if (!ask_.Run("SuggestVariantsDialog", dialog)) return true;
  words = dialog.Chosen();
  const QByteArray spun = ToQt(SpinPassage(passage, words)).toUtf8();
  edtArticle_->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  edtArticle_->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE,
                             static_cast<unsigned long>(mark.From), mark.To);
  edtArticle_->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<long>(spun.size()),
                             spun.constData());
  edtArticle_->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  // The map and the estimate again, so the writer sees the passage cool.
  MakeUniquenessMap();
  return true;
}

}  // namespace vb::ui
