/*
 * Shows the generated articles of the last run. ResultArticlesModel gives a combo box one row per
 * result item, and a spin box mirrors the combo's index, one-based, so an article can be reached
 * by number. After a run, ShowRun reloads the model, selects the first article and sets the
 * histogram of highest matches and the notes. comboResArticlesChange then fills the read-only
 * editor, the three character counts and the save buttons' states. Each save button offers a menu,
 * one file or a folder a file each, and reports through saved or saveFailed. HTML highlighting is
 * kept in html_, which is published to the form and applied by adding or removing a lexer.
 */
#include "ui/pages/results_page.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <QHBoxLayout>
#include <QListView>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <QMenu>

#include "app/run_summary.h"
#include "generation/result_save.h"
#include "ui/editor/lf_clipboard_editor.h"
#include "ui/insight/match_histogram.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/number_text.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"
#include "ui/platform/user_dialogs.h"

namespace vb::ui {

// Only the row count is cached; data reads each item from the last run, so the view learns of a
// new run only through Reload.
void ResultArticlesModel::Reload() {
  beginResetModel();
  const auto& run = app_.LastRun();
  rows_ = run ? static_cast<int>(run->ResultItems.size()) : 0;
  endResetModel();
}

int ResultArticlesModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: only the invisible root has rows.
  return parent.isValid() ? 0 : rows_;
}

QVariant ResultArticlesModel::data(const QModelIndex& index, int role) const {
  // Only display text is given; other roles, a row at or past the cached count, or no run give an
  // empty variant.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ || !app_.LastRun())
    return {};
  return ToQt(app_.LastRun()->ResultItems[static_cast<size_t>(index.row())]);
}

ResultsPage::ResultsPage(TAppContext& app, UserDialogs& ask, QWidget* parent)
    : QWidget(parent), app_(app), model_(new ResultArticlesModel(app, this)), ask_(ask) {
  comboResArticles_ = new QComboBox(this);
  comboResArticles_->setObjectName("comboResArticles");
  MarkUntranslated(comboResArticles_);  // never translated
  // Sizing to the contents would measure every item.
  comboResArticles_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The width is set by sixteen characters instead of by the items.
  comboResArticles_->setMinimumContentsLength(16);
  auto* popup = new QListView(comboResArticles_);
  // Uniform item sizes spare the popup from measuring every row.
  popup->setUniformItemSizes(true);
  comboResArticles_->setView(popup);
  comboResArticles_->setModel(model_);
  connect(comboResArticles_, &QComboBox::currentIndexChanged, this,
          &ResultsPage::comboResArticlesChange);

  // Thousands of articles are reached by number, not by scrolling a list.
  spnResArticle_ = new QSpinBox(this);
  spnResArticle_->setObjectName("spnResArticle");
  spnResArticle_->setRange(0, 0);
  spnResArticle_->setEnabled(false);
  spnResArticle_->setAccelerated(true);
  connect(spnResArticle_, &QSpinBox::valueChanged, this, [this](int number) {
    // Numbers are one-based: 5 selects combo index 4. Nothing happens when the combo already shows
    // that article, or for 0, the value of the empty 0..0 range.
    if (number >= 1 && number - 1 != comboResArticles_->currentIndex())
      comboResArticles_->setCurrentIndex(number - 1);
  });
  btnResSaveAll_ = MakeSaveButton("btnResSaveAll", "Save all...", true);
  btnResSaveSel_ = MakeSaveButton("btnResSaveSel", "Save selected...", false);

  chkResHTML_ = new QCheckBox("HTML highlighting", this);
  chkResHTML_->setObjectName("chkResHTML");
  // The state goes into html_, whose address PublishSettings gives to the form, and the lexer
  // follows at once.
  connect(chkResHTML_, &QCheckBox::toggled, this, [this](bool on) {
    html_ = on;
    ApplyLexer();
  });

  edtResArticle_ = new LfClipboardEditor(this);  // copies leave with LF
  edtResArticle_->setObjectName("edtResArticle");
  MarkUntranslated(edtResArticle_);
  edtResArticle_->setReadOnly(true);
  edtResArticle_->setWrapMode(QsciScintilla::WrapWord);
  edtResArticle_->setUtf8(true);
  edtResArticle_->setEnabled(false);

  auto* status = new QStatusBar(this);
  status->setObjectName("stsResult");
  status->setSizeGripEnabled(false);
  // Each caption is followed by its value label. values_ keeps these in the same order
  // (characters, without spaces, without CR and LF), and comboResArticlesChange fills them by
  // index.
  for (const char* caption : {"Characters", "W/o spaces", "W/o CR and LF"}) {
    status->addWidget(new QLabel(caption, status));
    auto* value = new QLabel("0", status);
    value->setMinimumWidth(60);
    status->addWidget(value);
    values_.push_back(value);
  }

  auto* top = new QHBoxLayout;
  auto* numberCaption = new QLabel("Article number:", this);
  numberCaption->setObjectName("lblResArticle");
  numberCaption->setBuddy(spnResArticle_);
  top->addWidget(comboResArticles_);
  top->addWidget(numberCaption);
  top->addWidget(spnResArticle_);
  top->addWidget(chkResHTML_);
  top->addStretch();
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  // Under the article, the kept articles' highest matches (when the run
  // tested similarity); the divider lets the writer give it more room.
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName("splResHistogram");
  split->setChildrenCollapsible(false);
  split->addWidget(edtResArticle_);
  histogram_ = new MatchHistogram(split);
  histogram_->setVisible(false);
  split->addWidget(histogram_);
  // The article and the histogram share the height 3 to 1 until the divider is moved.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  page->addWidget(split, 1);
  // What the figures measure and how the run ended, as the command line says.
  lblResMatchNote_ = new QLabel(this);
  lblResMatchNote_->setObjectName("lblResMatchNote");
  lblResMatchNote_->setWordWrap(true);
  lblResMatchNote_->setVisible(false);
  lblResEnded_ = new QLabel(this);
  lblResEnded_->setObjectName("lblResEnded");
  lblResEnded_->setVisible(false);
  page->addWidget(lblResMatchNote_);
  page->addWidget(lblResEnded_);
  // The save buttons sit under the article's figures, on a row of their own.
  page->addWidget(status);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnResSaveSel_);
  bottom->addWidget(btnResSaveAll_);
  bottom->addStretch();
  page->addLayout(bottom);
}

void ResultsPage::PublishSettings() {
  // The form gets the address of html_, so it reads and writes the field itself; ShowSettings then
  // puts the loaded value on the checkbox.
  app_.Form().AddWindowComponent("chkResHTML").AddBool("Checked", &html_);
}

void ResultsPage::ShowSettings() {
  const bool stored = html_;
  // setChecked emits toggled only on a change, so ApplyLexer is called directly to cover a value
  // equal to the box's current state.
  chkResHTML_->setChecked(stored);
  ApplyLexer();
}

void ResultsPage::SetEditorFont(const QFont& font) {
  font_ = font;
  edtResArticle_->setFont(font_);
  // The lexer draws with its own font, so it has to be told too.
  if (lexer_) lexer_->setFont(font_);
}

void ResultsPage::ApplyLexer() {
  // The lexer is created only when turned on, with the page font. Turning it off deletes it and
  // sets the page font on the editor again.
  if (html_ && !lexer_) {
    lexer_ = new QsciLexerHTML(edtResArticle_);
    lexer_->setFont(font_);
    edtResArticle_->setLexer(lexer_);
  } else if (!html_ && lexer_) {
    edtResArticle_->setLexer(nullptr);
    delete lexer_;
    lexer_ = nullptr;
    edtResArticle_->setFont(font_);
  }
}

void ResultsPage::ShowRun() {
  // The combo's signal is blocked while the model resets; comboResArticlesChange is then called
  // once by hand, after the first row is chosen, or index -1 when there are no rows.
  const QSignalBlocker block(comboResArticles_);
  model_->Reload();
  comboResArticles_->setCurrentIndex(model_->rowCount() > 0 ? 0 : -1);
  comboResArticlesChange();
  const auto& run = app_.LastRun();
  const bool measured = run && !run->MaxMatches.empty();
  // MaxMatches is copied as ints; with no measurements the histogram gets an empty list and -1,
  // and is hidden.
  histogram_->SetMatches(measured ? std::vector<int>(run->MaxMatches.begin(), run->MaxMatches.end())
                                  : std::vector<int>{},
                         measured ? run->MaxMatch : -1);
  histogram_->setVisible(measured);
  histogram_->setToolTip(ToQt(RunHistogramNote()));
  lblResMatchNote_->setText(ToQt("Histogram: " + RunHistogramNote() +
                                 " \"Max match\" in the statistics: " + RunStatisticNote(2) +
                                 " Both " + RunMatchNote()));
  lblResMatchNote_->setVisible(measured);
  // A run that never started shows no end line.
  const bool ran = run && run->Outcome != TRunOutcome::NotStarted;
  lblResEnded_->setText(ran ? ToQt(RunEndedLine(app_.Messages(), *run)) : QString());
  lblResEnded_->setVisible(ran);
}

QToolButton* ResultsPage::MakeSaveButton(const char* name, const char* caption, bool all) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(caption);
  // A click opens the menu at once, since the button has no action of its own; it stays disabled
  // until comboResArticlesChange finds articles.
  button->setPopupMode(QToolButton::InstantPopup);
  button->setEnabled(false);
  auto* menu = new QMenu(button);
  menu->setObjectName(QString(name) + "Menu");
  QAction* file = menu->addAction("To one file...");
  file->setObjectName(QString(name) + "File");
  QAction* folder = menu->addAction("To a folder, a file each...");
  folder->setObjectName(QString(name) + "Folder");
  connect(file, &QAction::triggered, this, [this, all] { SaveResults(all, false); });
  connect(folder, &QAction::triggered, this, [this, all] { SaveResults(all, true); });
  button->setMenu(menu);
  return button;
}

void ResultsPage::SaveResults(bool all, bool folder) {
  const int current = comboResArticles_->currentIndex();
  // When there is nothing to save, or Save selected has no current article, this returns before
  // any dialog opens.
  if (model_->rowCount() == 0 || (!all && current < 0)) return;
  TDialogFolders& folders = app_.WindowSettings().Folders;
  const std::optional<QString> chosen =
      folder
          ? ask_.Folder("ResultsSaveFolder", PathToQt(folders.OpenFolder))
          : ask_.SaveFile("ResultsSaveFile", PathToQt(folders.ArticlesOpen), TextFilter(), "txt");
  // A cancelled or empty choice saves nothing.
  if (!chosen || chosen->isEmpty()) return;
  const std::optional<std::string> target = PathFromQt(*chosen);
  TResultSaveRequest request;
  // Only Save selected names a position: the combo's current index.
  if (!all) request.Positions = {current};
  request.ToFolder = folder;
  request.Target = *target;
  // An empty extension setting falls back to "txt".
  request.FileExtension = app_.Generation().FileExtension.empty() ? std::string("txt")
                                                                  : app_.Generation().FileExtension;
  const TResultSaveOutcome outcome = SaveResultArticles(app_.GeneratedArticles(), request);
  if (outcome.Failure) {
    emit saveFailed(PathToQt(outcome.Failure->Describe()));
    return;
  }
  emit saved(
      TranslatedText("%1 article(s) written to %2").arg(outcome.Written).arg(PathToQt(*target)));
}

void ResultsPage::comboResArticlesChange() {
  const int rows = model_->rowCount();
  {
    const QSignalBlocker block(spnResArticle_);
    // With rows the range is 1..rows; with none it is 0..0, and index -1 plus one shows 0.
    spnResArticle_->setRange(rows > 0 ? 1 : 0, rows);
    spnResArticle_->setValue(comboResArticles_->currentIndex() + 1);
    spnResArticle_->setEnabled(rows > 0);
  }
  btnResSaveAll_->setEnabled(rows > 0);
  // Save selected needs a current article, while Save all needs only rows.
  btnResSaveSel_->setEnabled(comboResArticles_->currentIndex() >= 0);
  const TResultArticleView view =
      ResultArticleView(app_.GeneratedArticles(), comboResArticles_->currentIndex());
  edtResArticle_->setText(ToQt(view.Text));
  edtResArticle_->setEnabled(view.Enabled);
  values_[0]->setText(CountText(view.Characters));
  values_[1]->setText(CountText(view.NoSpaceCharacters));
  values_[2]->setText(CountText(view.NoCrLfCharacters));
}

}  // namespace vb::ui
