// "Suggest variants": the words of a hot passage that the thesaurus knows,
// each with its synonyms and a check box; OK spins the checked ones. Shows
// and returns the choice only. GUI thread only.
#pragma once

#include <QDialog>
#include <vector>

#include "language/passage_variants.h"

class QListWidget;

namespace vb::ui {

class SuggestVariantsDialog : public QDialog {
  Q_OBJECT
 public:
  SuggestVariantsDialog(const QString& passage, const std::vector<TPassageWord>& words,
                        QWidget* parent = nullptr);

  QListWidget& List() const { return *list_; }
  // The words with Chosen as the check boxes say.
  std::vector<TPassageWord> Chosen() const;

 private:
  std::vector<TPassageWord> words_;
  QListWidget* list_;
};

}  // namespace vb::ui
