/*
 * Shows the articles of the last run. ResultArticlesModel exposes the last run's result items to
 * the combo box, and picking one fills the read-only editor and the three character counts below
 * it. ShowRun must be called after each run to reload the model and show the first article. The
 * HTML check box switches a lexer on and off, and its state reaches the form settings through
 * html_.
 */
#include "ui/results_page.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QHBoxLayout>
#include <QListView>
#include <QStatusBar>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/translation_marks.h"

namespace vb::ui {

void ResultArticlesModel::Reload() {
  // The reset brackets the change of the row count so the combo and its popup drop cached rows;
  // with no last run the model has no rows.
  beginResetModel();
  const auto& run = app_.LastRun();
  rows_ = run ? static_cast<int>(run->ResultItems.size()) : 0;
  endResetModel();
}

int ResultArticlesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant ResultArticlesModel::data(const QModelIndex& index, int role) const {
  // Rows at or beyond rows_ are refused, since only Reload updates the count; only the display
  // role has data.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ || !app_.LastRun())
    return {};
  return ToQt(app_.LastRun()->ResultItems[static_cast<size_t>(index.row())]);
}

ResultsPage::ResultsPage(TAppContext& app, QWidget* parent)
    : QWidget(parent), app_(app), model_(new ResultArticlesModel(app, this)) {
  comboResArticles_ = new QComboBox(this);
  comboResArticles_->setObjectName("comboResArticles");
  MarkUntranslated(comboResArticles_);  // never translated
  // Sizing to the contents would measure every item.
  comboResArticles_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  comboResArticles_->setMinimumContentsLength(16);
  auto* popup = new QListView(comboResArticles_);
  // Uniform item sizes let the popup skip measuring each row, for the same reason as the size
  // policy above.
  popup->setUniformItemSizes(true);
  comboResArticles_->setView(popup);
  comboResArticles_->setModel(model_);
  connect(comboResArticles_, &QComboBox::currentIndexChanged, this,
          &ResultsPage::comboResArticlesChange);

  chkResHTML_ = new QCheckBox("HTML highlighting", this);
  chkResHTML_->setObjectName("chkResHTML");
  connect(chkResHTML_, &QCheckBox::toggled, this, [this](bool on) {
    html_ = on;
    ApplyLexer();
  });

  edtResArticle_ = new QsciScintilla(this);
  edtResArticle_->setObjectName("edtResArticle");
  MarkUntranslated(edtResArticle_);
  edtResArticle_->setReadOnly(true);
  edtResArticle_->setWrapMode(QsciScintilla::WrapWord);
  edtResArticle_->setUtf8(true);
  edtResArticle_->setEnabled(false);

  auto* status = new QStatusBar(this);
  status->setObjectName("stsResult");
  status->setSizeGripEnabled(false);
  for (const char* caption : {"Characters", "W/o spaces", "W/o CR and LF"}) {
    status->addWidget(new QLabel(caption, status));
    auto* value = new QLabel("0", status);
    value->setMinimumWidth(60);
    status->addWidget(value);
    values_.push_back(value);
  }

  auto* top = new QHBoxLayout;
  top->addWidget(comboResArticles_);
  top->addWidget(chkResHTML_);
  top->addStretch();
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addWidget(edtResArticle_, 1);
  page->addWidget(status);
}

void ResultsPage::PublishSettings() {
  // html_ is bound by address, so reading the settings writes into it, and ShowSettings must then
  // push it onto the check box.
  app_.Form().AddWindowComponent("chkResHTML").AddBool("Checked", &html_);
}

void ResultsPage::ShowSettings() {
  const bool stored = html_;
  chkResHTML_->setChecked(stored);
  // setChecked emits toggled only when the state changes, so the lexer is applied here for a box
  // that already matched the stored value.
  ApplyLexer();
}

void ResultsPage::SetEditorFont(const QFont& font) {
  font_ = font;
  edtResArticle_->setFont(font_);
  // The lexer's styles carry their own font, so it is updated too while HTML highlighting is on.
  if (lexer_) lexer_->setFont(font_);
}

void ResultsPage::ApplyLexer() {
  if (html_ && !lexer_) {
    // Created at most once and parented to the editor; turning highlighting off deletes it.
    lexer_ = new QsciLexerHTML(edtResArticle_);
    lexer_->setFont(font_);
    edtResArticle_->setLexer(lexer_);
  } else if (!html_ && lexer_) {
    // The lexer is detached before it is deleted so the editor keeps no pointer to it, and the
    // plain font is set back because the lexer's font no longer applies.
    edtResArticle_->setLexer(nullptr);
    delete lexer_;
    lexer_ = nullptr;
    edtResArticle_->setFont(font_);
  }
}

void ResultsPage::ShowRun() {
  // Signals stay blocked while the model resets and the index is set, so comboResArticlesChange
  // runs exactly once, called below, even when the index did not change; with no rows the index is
  // -1.
  const QSignalBlocker block(comboResArticles_);
  model_->Reload();
  comboResArticles_->setCurrentIndex(model_->rowCount() > 0 ? 0 : -1);
  comboResArticlesChange();
}

void ResultsPage::comboResArticlesChange() {
  // The view is built from the generated articles and the combo's index, which may be -1; its
  // Enabled flag also disables the editor.
  const TResultArticleView view =
      ResultArticleView(app_.GeneratedArticles(), comboResArticles_->currentIndex());
  edtResArticle_->setText(ToQt(view.Text));
  edtResArticle_->setEnabled(view.Enabled);
  values_[0]->setText(QString::number(view.Characters));
  values_[1]->setText(QString::number(view.NoSpaceCharacters));
  values_[2]->setText(QString::number(view.NoCrLfCharacters));
}

}  // namespace vb::ui
