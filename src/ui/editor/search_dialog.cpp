/*
 * Builds the search dialog, or with `replace` the replace dialog with a second combo box, from one
 * constructor. Both modes share the options group, the direction radio buttons and the OK/Cancel
 * box. PushHistory and History keep each combo's drop-down list as a most-recent-first history,
 * independent of the dialog's state.
 */
#include "ui/editor/search_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/platform/ui_translator.h"

namespace vb::ui {

SearchDialog::SearchDialog(bool replace, QWidget* parent) : QDialog(parent), replace_(replace) {
  // Each mode gets its own object name and title.
  setObjectName(replace ? "TTextReplaceDialog" : "TTextSearchDialog");
  setWindowTitle(replace ? "Replace text" : "Search Text");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto makeCombo = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps Enter from adding entries; the list grows only through PushHistory.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The history is offered by the drop-down only: completing "ca" to a
    // remembered "cat" as one types would search for what was not typed.
    box->setCompleter(nullptr);
    box->setMinimumWidth(240);
    return box;
  };
  cbSearchText = makeCombo("cbSearchText");
  auto* label1 = new QLabel("&Search for:", this);
  label1->setObjectName("Label1");
  label1->setBuddy(cbSearchText);
  form->addRow(label1, cbSearchText);
  if (replace) {
    cbReplaceText = makeCombo("cbReplaceText");
    auto* label2 = new QLabel("&Replace with:", this);
    label2->setObjectName("Label2");
    label2->setBuddy(cbReplaceText);
    form->addRow(label2, cbReplaceText);
  }
  layout->addLayout(form);

  auto* row = new QHBoxLayout;
  auto* options = new QGroupBox("Options", this);
  options->setObjectName("gbSearchOptions");
  auto* optionsLayout = new QVBoxLayout(options);
  auto check = [&](const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, options);
    box->setObjectName(name);
    optionsLayout->addWidget(box);
    return box;
  };
  cbSearchCaseSensitive = check("cbSearchCaseSensitive", "C&ase sensitivity");
  cbSearchWholeWords = check("cbSearchWholeWords", "&Whole words only");
  cbSearchFromCursor = check("cbSearchFromCursor", "Search from &caret");
  // "&Search for:" takes S, and the replace dialog's "&Replace with:" R:
  // the boxes use other letters.
  cbSearchSelectedOnly = check("cbSearchSelectedOnly", "Selected &text only");
  // In the replace dialog R is taken by "&Replace with:", so x is the accelerator there.
  cbRegularExpression =
      check("cbRegularExpression", replace ? "Regular e&xpression" : "&Regular expression");
  auto* direction = new QGroupBox("Direction", this);
  direction->setObjectName("rgSearchDirection");
  auto* directionLayout = new QVBoxLayout(direction);
  rbForward = new QRadioButton("&Forward", direction);
  rbBackward = new QRadioButton("&Backward", direction);
  // Forward is the default direction.
  rbForward->setChecked(true);
  directionLayout->addWidget(rbForward);
  directionLayout->addWidget(rbBackward);
  directionLayout->addStretch(1);
  row->addWidget(options);
  row->addWidget(direction);
  layout->addLayout(row);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
  // OK is the default button, so Enter in a combo box accepts the dialog.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Runs last, once every child widget exists.
  TranslateNewWindow(this);
}

void SearchDialog::PushHistory(QComboBox& box) {
  const QString text = box.currentText();
  // Empty text is never recorded.
  if (text.isEmpty()) return;
  // The match is exact and case-sensitive, so "Cat" and "cat" both stay; an existing entry is
  // removed and reinserted at the top, so [dog, cat] with "cat" becomes [cat, dog].
  const int at = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at >= 0) box.removeItem(at);
  box.insertItem(0, text);
  box.setCurrentIndex(0);
}

QStringList SearchDialog::History(const QComboBox& box, int keep) {
  QStringList list;
  // Takes the first `keep` items; a `keep` of 0 or less gives an empty list, and fewer items than
  // `keep` gives them all.
  for (int i = 0; i < box.count() && i < keep; ++i) list << box.itemText(i);
  return list;
}

}  // namespace vb::ui
