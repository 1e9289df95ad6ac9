// The "Problems" tool window: what a check of the template finds (blocks by
// kind, how many articles each multiply type can produce, every bracket
// that pairs with nothing), as a list; double-clicking a problem puts the
// editor's caret on it. The check runs on a worker thread over a snapshot
// of the text and synonyms; the list is filled on the GUI thread. The worker
// is stopped and joined in the destructor. GUI thread only.
#pragma once

#include <QDockWidget>
#include <QListWidget>
#include <functional>
#include <memory>
#include <string>

#include "engine/synonym_source.h"
#include "engine/template_report.h"
#include "language/template_spelling.h"

class QsciScintilla;

namespace vb {
class TProcessDataThread;
}

namespace vb::ui {

class ProblemsPanel : public QDockWidget {
  Q_OBJECT
 public:
  ProblemsPanel(QsciScintilla& editor, QWidget* parent = nullptr);
  ~ProblemsPanel() override;

  // Queues a check of `text` (Windows-1251) with `synonyms`; the list
  // follows when it is done (checkDone). With a spell checker set, the
  // words it does not know (of the text and the store lines) are listed
  // too.
  void Check(std::string text, TSynonymSource synonyms);
  void SetSpellChecker(std::shared_ptr<TSpellChecker> checker) { checker_ = std::move(checker); }
  // Shows a report (the worker's result arrives here).
  void Show(const TTemplateReport& report, const TSpellingReport* spelling = nullptr);
  // Puts the caret on the problem of row `row`; false when the row is none.
  bool JumpTo(int row);

  QListWidget& List() const { return *list_; }
  int Checks() const { return checks_; }

 Q_SIGNALS:
  void checkDone();

 private:
  // A problem the caret can be put on.
  void AddPlace(const QString& text, const TTextPlace& place);

  QsciScintilla& editor_;
  QListWidget* list_;
  std::unique_ptr<TProcessDataThread> worker_;
  std::shared_ptr<TSpellChecker> checker_;
  int checks_ = 0;
};

}  // namespace vb::ui
