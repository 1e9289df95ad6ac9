/*
 * Shows each TPassageWord as a checkable row, "word → synonyms", checked as its Chosen says. Rows
 * are added in the order of words_, so row i stands for words_[i]. Chosen() copies the words and
 * sets each one's Chosen from its row's check box.
 */
#include "ui/insight/suggest_variants_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "language/spin_text.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

SuggestVariantsDialog::SuggestVariantsDialog(const QString& passage,
                                             const std::vector<TPassageWord>& words,
                                             QWidget* parent)
    : QDialog(parent), words_(words) {
  setObjectName("dlgSuggestVariants");
  setWindowTitle(TranslatedText("Suggest variants"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(TranslatedText("Spin these words of \"%1\":").arg(passage), this);
  label->setWordWrap(true);
  layout->addWidget(label);
  list_ = new QListWidget(this);
  list_->setObjectName("lbSuggestedWords");
  MarkUntranslated(list_);  // words and synonyms
  for (const TPassageWord& word : words_) {
    QStringList synonyms;
    // Each synonym is passed through MatchLetterCase with its word before it is shown.
    for (const std::string& s : word.Synonyms) synonyms << ToQt(MatchLetterCase(word.Word, s));
    auto* item = new QListWidgetItem(ToQt(word.Word) + "  \u2192  " + synonyms.join(", "), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(word.Chosen ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(520, 320);
}

std::vector<TPassageWord> SuggestVariantsDialog::Chosen() const {
  std::vector<TPassageWord> result = words_;
  // The loop is bounded by both counts, so a list and a vector of different lengths never index
  // past either.
  for (int i = 0; i < list_->count() && i < static_cast<int>(result.size()); ++i)
    result[static_cast<size_t>(i)].Chosen = list_->item(i)->checkState() == Qt::Checked;
  return result;
}

}  // namespace vb::ui
