/*
 * Builds the Compare page and runs one comparison at a time on a worker. The constructor makes the
 * controls and a stack of four pages added in the same order as the type combo's items, so the
 * combo's index picks the page directly; the shingle length, pseudo-lemmatisation, visible text
 * and text file controls write each change straight into the context's compare settings. Compare
 * copies the controls into tab_, hands a snapshot of it to ComputeCompare through the job guard,
 * and on completion moves the outcome into outcome_; unless the window is stopping, CompareEnded
 * then lets FinishCompare update tab_ and refreshes the hint, the file list and the results
 * signal.
 */
#include "ui/pages/compare_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "text/strings.h"
#include "ui/jobs/job_guard.h"
#include "ui/platform/background_job.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/user_dialogs.h"

namespace vb::ui {
namespace {

// Makes a named plain-text editor for the user's own text, parented to `parent`, and marks it so
// the translation layer leaves its contents alone.
QPlainTextEdit* TextEdit(const char* name, QWidget* parent) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setObjectName(name);
  MarkUntranslated(edit);  // the user's texts are never translated
  return edit;
}

// Makes a push button with a caption and an object name, parented to `parent`.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// job_ is parented to the page, so Qt deletes it with the page; app_, jobs_ and ask_ are
// references and are not owned.
ComparePage::ComparePage(TAppContext& app, JobGuard& jobs, UserDialogs& ask, QWidget* parent)
    : QWidget(parent), app_(app), jobs_(jobs), job_(new BackgroundJob(this)), ask_(ask) {
  comboCompType_ = new QComboBox(this);
  comboCompType_->setObjectName("comboCompType");
  // The four items stay in step with the four stack pages added below: index 0 is two texts, 1 the
  // file group, 2 the article rows, 3 the text file.
  comboCompType_->addItems({"Two texts", "Group of files", "Several articles (one per row)",
                            "Several articles in file (one per row)"});
  spCompShingle_ = new QSpinBox(this);
  spCompShingle_->setObjectName("spCompShingle");
  // The range is set before the value, because QSpinBox clamps setValue to its current range,
  // which starts at 0–99.
  spCompShingle_->setRange(kCompareShingleMin, kCompareShingleMax);
  spCompShingle_->setValue(kCompareShingleDefault);
  chkPseudoLemma_ = new QCheckBox("Pseudo-lemmatization", this);
  chkPseudoLemma_->setObjectName("chkPseudoLemma");
  chkCompVisible_ = new QCheckBox("Visible text", this);
  chkCompVisible_->setObjectName("chkCompVisible");
  chkCompVisible_->setToolTip(
      "Compare the texts as a reader of their HTML sees them: tags and their attributes left "
      "out, character references decoded. Multiply measures each article before its links and "
      "prefix, so check the articles it wrote with this on.");
  lblCompMarkup_ = new QLabel(
      "These texts hold HTML markup, counted as words. Check \"Visible text\" to compare "
      "what a reader sees.",
      this);
  lblCompMarkup_->setObjectName("lblCompMarkup");
  lblCompMarkup_->setWordWrap(true);
  // Hidden until CompareEnded finds that the last outcome counted markup.
  lblCompMarkup_->setVisible(false);
  btnCompare_ = Button("btnCompare", "Compare", this);

  nbComp_ = new QStackedWidget(this);
  nbComp_->setObjectName("nbComp");
  // The texts to compare are the user's and never translated (each editor
  // is marked); the buttons, labels and columns around them are.
  MarkChildrenOnly(nbComp_);
  // 0: two texts side by side.
  auto* two = new QWidget;
  auto* twoLayout = new QHBoxLayout(two);
  twoLayout->setContentsMargins(0, 0, 0, 0);
  edtCompText1_ = TextEdit("edtCompText1", two);
  edtCompText2_ = TextEdit("edtCompText2", two);
  twoLayout->addWidget(edtCompText1_);
  twoLayout->addWidget(edtCompText2_);
  nbComp_->addWidget(two);
  // 1: a group of files.
  nbComp_->addWidget(MakeFilesPage());
  // 2: articles, one per row.
  edtCompArticles_ = TextEdit("edtCompArticles", this);
  // Wrapping is off so each visible line is exactly one row, that is, one article, however long it
  // is.
  edtCompArticles_->setLineWrapMode(QPlainTextEdit::NoWrap);
  nbComp_->addWidget(edtCompArticles_);
  // 3: a text file of articles, one per row.
  nbComp_->addWidget(MakeTextFilePage());

  // This works only because the combo's items and the stack's pages share their order.
  connect(comboCompType_, &QComboBox::currentIndexChanged, nbComp_,
          &QStackedWidget::setCurrentIndex);
  connect(btnCompare_, &QPushButton::clicked, this, &ComparePage::Compare);
  // The lambdas below hold a reference into the context's settings; with the page as their context
  // they are dropped when the page goes, so the context must live at least that long.
  TCompareSettings& stored = app_.WindowSettings().Compare;
  connect(spCompShingle_, &QSpinBox::valueChanged, this,
          [&stored](int v) { stored.ShingleLength = v; });
  connect(chkPseudoLemma_, &QCheckBox::toggled, this,
          [&stored](bool on) { stored.PseudoLemma = on; });
  // Turning "Visible text" on hides the markup hint at once; turning it off does not bring it
  // back, only the next comparison can.
  connect(chkCompVisible_, &QCheckBox::toggled, this, [this, &stored](bool on) {
    stored.VisibleText = on;
    if (on) lblCompMarkup_->setVisible(false);
  });
  // edtCompFile_ exists only after MakeTextFilePage ran above, so this connection has to come
  // after the stack is filled.
  connect(edtCompFile_, &QLineEdit::textChanged, this,
          [&stored](const QString& text) { stored.CompareFile = PathFromQt(text); });

  auto* top = new QGridLayout;
  auto* typeLabel = new QLabel("Compare type:", this);
  typeLabel->setBuddy(comboCompType_);
  auto* shingleLabel = new QLabel("Shingle length:", this);
  shingleLabel->setBuddy(spCompShingle_);
  // Two rows, so that every caption keeps its length at the window's
  // narrowest and in longer translations: what to compare and the button,
  // then how.
  top->addWidget(typeLabel, 0, 0);
  top->addWidget(comboCompType_, 0, 1, 1, 3, Qt::AlignLeft);
  top->addWidget(btnCompare_, 0, 5);
  top->addWidget(shingleLabel, 1, 0);
  top->addWidget(spCompShingle_, 1, 1, Qt::AlignLeft);
  top->addWidget(chkPseudoLemma_, 1, 2);
  top->addWidget(chkCompVisible_, 1, 3);
  // Column 4 takes all spare width, so the Compare button sits at the right edge and the boxes
  // keep their own size.
  top->setColumnStretch(4, 1);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addWidget(lblCompMarkup_);
  // Stretch 1 gives the stack all the height left under the settings rows and the hint.
  page->addWidget(nbComp_, 1);
}

// The list of files with its "Add files" and "Clear list" buttons.
QWidget* ComparePage::MakeFilesPage() {
  auto* files = new QWidget;
  auto* filesLayout = new QVBoxLayout(files);
  filesLayout->setContentsMargins(0, 0, 0, 0);
  // Three columns and no rows to start; the page owns the model and ShowFiles refills it from
  // tab_.Files.
  filesModel_ = new QStandardItemModel(0, 3, this);
  filesModel_->setHorizontalHeaderLabels({"File", "Max match", "Min match"});
  lvCompFiles_ = new QTreeView(files);
  lvCompFiles_->setObjectName("lvCompFiles");
  lvCompFiles_->setRootIsDecorated(false);
  lvCompFiles_->setUniformRowHeights(true);
  // The view is read-only: its rows change only through ShowFiles.
  lvCompFiles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvCompFiles_->setModel(filesModel_);
  // Only the file-name column stretches; the two match columns keep their width.
  lvCompFiles_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lvCompFiles_->header()->setStretchLastSection(false);
  auto* fileButtons = new QHBoxLayout;
  QPushButton* add = Button("btnAddFiles", "Add files", files);
  QPushButton* clear = Button("btnClearList", "Clear list", files);
  connect(add, &QPushButton::clicked, this, &ComparePage::AddFiles);
  connect(clear, &QPushButton::clicked, this, &ComparePage::ClearList);
  fileButtons->addWidget(add);
  fileButtons->addWidget(clear);
  fileButtons->addStretch();
  filesLayout->addWidget(lvCompFiles_, 1);
  filesLayout->addLayout(fileButtons);
  return files;
}

// The text file's edit and its "..." button, at the top of the page.
QWidget* ComparePage::MakeTextFilePage() {
  auto* file = new QWidget;
  auto* fileLayout = new QHBoxLayout(file);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  edtCompFile_ = new QLineEdit(file);
  edtCompFile_->setObjectName("edtCompFile");
  MarkUntranslated(edtCompFile_);
  auto* browse = new QToolButton(file);
  browse->setObjectName("btnCompFile");
  browse->setText("...");
  connect(browse, &QToolButton::clicked, this, &ComparePage::ChooseTextFile);
  auto* fileLabel = new QLabel("Text file:", file);
  fileLabel->setBuddy(edtCompFile_);
  fileLayout->addWidget(fileLabel);
  fileLayout->addWidget(edtCompFile_, 1);
  fileLayout->addWidget(browse);
  // The row sits in a column whose stretch takes the rest of the height, so it stays at the top of
  // the stack page.
  auto* fileColumn = new QWidget;
  auto* fileColumnLayout = new QVBoxLayout(fileColumn);
  fileColumnLayout->setContentsMargins(0, 0, 0, 0);
  fileColumnLayout->addWidget(file);
  fileColumnLayout->addStretch();
  return fileColumn;
}

void ComparePage::ShowSettings() {
  // Copied first, because each setter below fires a connection that writes back into these same
  // settings; reading from the copy keeps every control on the values as loaded.
  const TCompareSettings stored = app_.WindowSettings().Compare;
  spCompShingle_->setValue(stored.ShingleLength);
  chkPseudoLemma_->setChecked(stored.PseudoLemma);
  chkCompVisible_->setChecked(stored.VisibleText);
  edtCompFile_->setText(PathToQt(stored.CompareFile));
}

// A cancelled dialog gives an empty list, which is still handed to AddCompareFiles; the view is
// redrawn either way.
void ComparePage::AddFiles() {
  std::vector<std::string> files;
  for (const QString& f : ask_.OpenFiles("CompareFiles", QString(), TextFilter()))
    files.push_back(PathFromQt(f));
  AddCompareFiles(tab_, files);
  ShowFiles();
}

void ComparePage::ClearList() {
  // The view is redrawn only when ClearCompareFiles reports true; otherwise the list on screen
  // stays as it was.
  if (ClearCompareFiles(tab_, app_.Messages())) ShowFiles();
}

// A cancelled or empty choice keeps the current path; setText fires textChanged, which also stores
// the new path in the settings.
void ComparePage::ChooseTextFile() {
  if (const std::optional<QString> chosen =
          ask_.OpenFile("CompareTextFile", QString(), TextFilter());
      chosen && !chosen->isEmpty())
    edtCompFile_->setText(*chosen);
}

// Rebuilds every row from tab_.Files: the count is reset to zero, then one row of name, max match
// and min match is appended per file, the model taking ownership of the items.
void ComparePage::ShowFiles() {
  filesModel_->setRowCount(0);
  for (const TCompareFileRow& row : tab_.Files)
    filesModel_->appendRow({new QStandardItem(PathToQt(row.FileName)),
                            new QStandardItem(ToQt(row.MaxMatch)),
                            new QStandardItem(ToQt(row.MinMatch))});
}

// Copies every control into tab_; the type index is -1 when the combo has no current item, which
// Compare treats as nothing to do.
void ComparePage::ReadControls() {
  tab_.CompareType = comboCompType_->currentIndex();
  tab_.ShingleLength = spCompShingle_->value();
  tab_.PseudoLemma = chkPseudoLemma_->isChecked();
  tab_.VisibleText = chkCompVisible_->isChecked();
  tab_.Text1 = FromQt(edtCompText1_->toPlainText());
  tab_.Text2 = FromQt(edtCompText2_->toPlainText());
  tab_.Articles = FromQt(edtCompArticles_->toPlainText());
  tab_.ArticlesFile = PathFromQt(edtCompFile_->text());
}

// Covers only this page's job; other work under the guard shows through jobs_.Busy().
bool ComparePage::Running() const { return job_->Running(); }

void ComparePage::StopRun() { job_->Cancel(); }

// Refused while this page's job runs or the guard reports busy.
void ComparePage::Compare() {
  if (Running() || jobs_.Busy()) return;
  ReadControls();
  // With no compare type chosen, runFinished is still emitted, so anything waiting for the
  // command's end is not left waiting.
  if (tab_.CompareType < 0) {
    emit runFinished();
    return;
  }
  // The worker reads a copy of the tab and the language's lists; the page's
  // own tab takes the results afterwards.
  auto tab = std::make_shared<const TCompareTab>(tab_);
  std::shared_ptr<const TLanguageWordLists> lists = app_.WordLists();
  // When the context has no word lists the worker gets an empty set, so it never dereferences a
  // null pointer.
  if (!lists) lists = std::make_shared<const TLanguageWordLists>();
  auto outcome = std::make_shared<TCompareOutcome>();
  // Captured by reference, so the context's messages must outlive the run.
  const TMsgArray& messages = app_.Messages();
  const bool started = jobs_.Run(
      *job_, JobGuard::Show{},
      [tab, lists, outcome, &messages](TProgressSink& sink) {
        *outcome = ComputeCompare(*tab, *lists, messages, &sink);
      },
      [this, outcome](bool) {
        // The outcome is kept even when the window is stopping, so LastOutcome always holds what
        // the last finished run computed.
        outcome_ = std::move(*outcome);
        // Closing the window stopped it: nothing more is shown.
        if (!jobs_.Stopping()) CompareEnded();
      });
  // Connected only for a run that started, and single-shot, so runFinished fires once per run;
  // when the guard refuses to start, runFinished is not emitted.
  if (started)
    connect(job_, &BackgroundJob::finished, this, &ComparePage::runFinished,
            Qt::SingleShotConnection);
}

// FinishCompare brings the outcome into tab_ with the context's messages; the hint follows
// MarkupCounted, the file rows are redrawn for the file-group type, whose rows show the match
// columns, and resultsReady fires only when the outcome asks for it.
void ComparePage::CompareEnded() {
  FinishCompare(tab_, outcome_, app_.Messages());
  lblCompMarkup_->setVisible(outcome_.MarkupCounted);
  if (ToCompareType(tab_.CompareType) == TCompareType::FileGroup) ShowFiles();
  if (outcome_.ShowResults) emit resultsReady();
}

}  // namespace vb::ui
