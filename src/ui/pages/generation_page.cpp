/*
 * Builds the generation settings page from the GenerationControls table and runs the Multiply
 * command. Each table entry gets one widget, keyed by name in controls_; a change stores that
 * widget's value into TGenerationSettings through the entry's member pointer, then ApplyRules
 * enables and shows controls from the model. ShowSettings writes the model into the widgets with
 * showing_ set, so the load does not write itself back. Multiply checks the run with PrepareRun,
 * takes a job snapshot, runs ExecuteMultiplyJob on a worker under the job guard, keeps the result,
 * and shows statistics, skipped anchors and errors, while a tally shared with the workers feeds a
 * chart in the progress window.
 */
#include "ui/pages/generation_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <variant>

#include "app/run_preparation.h"
#include "ui/dialogs/progress_window.h"
#include "ui/insight/run_tally_chart.h"
#include "ui/jobs/job_guard.h"
#include "ui/platform/background_job.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"
#include "ui/platform/user_dialogs.h"
#include "ui/widgets/checked_combo_box.h"

namespace vb::ui {
namespace {

// The entry's Field variant holds a member pointer of one type; std::get throws
// std::bad_variant_access for any other, so T must match the kind: int32_t for spin and combo
// boxes, bool for check boxes, std::string for edits, TCheckedList for checked lists.
template <class T>
T& FieldOf(TGenerationSettings& s, const TGenControl& c) {
  return s.*std::get<T TGenerationSettings::*>(c.Field);
}

}  // namespace

GenerationPage::GenerationPage(TAppContext& app, JobGuard& jobs, UserDialogs& ask, QWidget* parent)
    : QWidget(parent), app_(app), jobs_(jobs), job_(new BackgroundJob(this)), ask_(ask) {
  // Every control is made before the grid, which looks each one up by name.
  for (const TGenControl& c : GenerationControls()) controls_[std::string(c.Name)] = MakeControl(c);
  QGridLayout* grid = BuildSettingsGrid();
  // Makes btnMultiply_, lblStat_ and lblGenSkipped_, which the column below places.
  BuildRunArea();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnMultiply_);
  buttons->addStretch();
  auto* content = new QWidget;
  content->setObjectName("GenContent");
  auto* column = new QVBoxLayout(content);
  column->addLayout(grid);
  column->addLayout(buttons);
  column->addWidget(lblStat_);
  column->addWidget(lblGenSkipped_);
  column->addStretch(1);
  // Every child was made with the page as parent; the layout moves them.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("GenScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(scroll);
  // Called last, once every control exists; it also applies the rules.
  ShowSettings();
}

// The name must be in the table, since the entry is dereferenced unchecked; the label's buddy is
// the control, so the label's mnemonic moves focus to it.
QLabel* GenerationPage::Labelled(const char* name) {
  const TGenControl* c = FindGenerationControl(name);
  auto* label = new QLabel(ToQt(std::string(c->Caption)), this);
  label->setBuddy(Control(name));
  return label;
}

QGridLayout* GenerationPage::BuildSettingsGrid() {
  const auto labelled = [this](const char* name) { return Labelled(name); };
  // Four columns of labels and boxes and a fifth that takes the spare
  // width, so number boxes keep their own size on a wide window; rows are
  // short enough for the window's minimum width, and the page scrolls when
  // a large font or a long translation needs more room than there is.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(4, 1);
  int row = 0;
  // Row moves on through the post-increment on each row's last widget.
  grid->addWidget(labelled("spGenCnt"), row, 0);
  grid->addWidget(Control("spGenCnt"), row, 1);
  grid->addWidget(labelled("spGenMax"), row, 2);
  grid->addWidget(Control("spGenMax"), row++, 3);
  grid->addWidget(labelled("spGenLinks"), row, 0);
  grid->addWidget(Control("spGenLinks"), row, 1);
  grid->addWidget(Control("comboGenLinksOpt"), row++, 2, 1, 3);
  grid->addWidget(labelled("comboGenType"), row, 0);
  grid->addWidget(Control("comboGenType"), row++, 1, 1, 2);

  // Top-aligned so the check box lines up with the group box's first row rather than its middle.
  grid->addWidget(Control("chkGenCompare"), row, 0, Qt::AlignTop);
  gbGenOpt_ = new QGroupBox("Compare options", this);
  gbGenOpt_->setObjectName("gbGenOpt");
  auto* opt = new QGridLayout(gbGenOpt_);
  opt->addWidget(labelled("spGenShingle"), 0, 0);
  opt->addWidget(Control("spGenShingle"), 0, 1);
  opt->addWidget(labelled("spGenMaxMatch"), 1, 0);
  opt->addWidget(Control("spGenMaxMatch"), 1, 1);
  opt->addWidget(Control("chkGenPseudoLemma"), 0, 2, Qt::AlignLeft);
  opt->setColumnStretch(3, 1);
  grid->addWidget(gbGenOpt_, row++, 1, 1, 4);

  grid->addWidget(Control("chkGenCheckSize"), row, 0);
  auto* size = new QHBoxLayout;
  size->addWidget(Control("spGenMinSize"));
  size->addWidget(Control("spGenMaxSize"));
  size->addWidget(Control("chkGenIncCR"));
  size->addStretch();
  grid->addLayout(size, row++, 1, 1, 4);

  grid->addWidget(labelled("comboGenOut"), row, 0);
  grid->addWidget(Control("comboGenOut"), row, 1, 1, 2);
  grid->addWidget(Control("comboGenOutOpt"), row++, 3, 1, 2);

  grid->addWidget(labelled("edtGenTargetFile"), row, 0);
  auto* target = new QHBoxLayout;
  target->addWidget(Control("edtGenTargetFile"), 1);
  target->addWidget(Control("edtGenTargetDir"), 1);
  btnGenTarget_ = new QToolButton(this);
  btnGenTarget_->setObjectName("btnGenTarget");
  btnGenTarget_->setText("...");
  connect(btnGenTarget_, &QToolButton::clicked, this, &GenerationPage::ChooseTarget);
  target->addWidget(btnGenTarget_);
  lblGenExt_ = labelled("edtGenExt");
  lblGenExt_->setObjectName("lblGenExt");
  target->addWidget(lblGenExt_);
  Control("edtGenExt")->setMaximumWidth(60);
  target->addWidget(Control("edtGenExt"));
  grid->addLayout(target, row++, 1, 1, 4);

  grid->addWidget(labelled("edtGenBeg"), row, 0);
  grid->addWidget(Control("edtGenBeg"), row, 1, 1, 2);
  grid->addWidget(Control("edtGenEnd"), row++, 3, 1, 2);
  return grid;
}

// The Multiply button, the run's statistics and the anchors it skipped.
void GenerationPage::BuildRunArea() {
  btnMultiply_ = new QPushButton("Multiply", this);
  btnMultiply_->setObjectName("btnMultiply");
  connect(btnMultiply_, &QPushButton::clicked, this, &GenerationPage::Multiply);
  lblStat_ = new QListWidget(this);
  lblStat_->setObjectName("lblStat");
  MarkUntranslated(lblStat_);  // run statistics: never translated
  // Three columns of lines, as many rows as fit.
  lblStat_->setFlow(QListView::TopToBottom);
  lblStat_->setWrapping(true);
  lblStat_->setResizeMode(QListView::Adjust);
  lblStat_->setSelectionMode(QAbstractItemView::NoSelection);
  lblStat_->setSpacing(2);
  // Room for three lines: each is the font height plus 4, plus the frame on both sides and 6 more;
  // with a 16-pixel font and a 1-pixel frame that gives 3 × 20 + 2 + 6 = 68.
  lblStat_->setFixedHeight(3 * (fontMetrics().height() + 4) + 2 * lblStat_->frameWidth() + 6);

  lblGenSkipped_ = new QLabel(this);
  lblGenSkipped_->setObjectName("lblGenSkipped");
  MarkUntranslated(lblGenSkipped_);  // the user's anchors
  lblGenSkipped_->setWordWrap(true);
  // Plain text and mouse selection, so anchors show exactly as written and can be copied.
  lblGenSkipped_->setTextFormat(Qt::PlainText);
  lblGenSkipped_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblGenSkipped_->hide();
}

// Returns null for a name that is not in the table.
QWidget* GenerationPage::Control(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

QWidget* GenerationPage::MakeControl(const TGenControl& c) {
  QWidget* w = nullptr;
  // The table lives as long as the program.
  const TGenControl* control = &c;
  // Skipped while showing_ is set, so ShowSettings does not store values half-way through a load;
  // otherwise stores this one control and re-applies the rules.
  auto changed = [this, control] {
    if (showing_) return;
    StoreControl(*control);
    ApplyRules();
  };
  switch (c.Kind) {
    case TGenControlKind::SpinEdit: {
      auto* spin = new QSpinBox(this);
      // A fixed size policy keeps number boxes at their own width on a wide window.
      spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      // The range comes first, because setValue clamps to the current range.
      spin->setRange(c.Min, c.Max);
      spin->setValue(c.Default);
      connect(spin, &QSpinBox::valueChanged, this, changed);
      w = spin;
      break;
    }
    case TGenControlKind::CheckBox: {
      auto* check = new QCheckBox(ToQt(std::string(c.Caption)), this);
      check->setChecked(c.Default != 0);
      connect(check, &QCheckBox::toggled, this, changed);
      w = check;
      break;
    }
    case TGenControlKind::ComboBox: {
      auto* combo = new QComboBox(this);
      for (auto item : c.Items) combo->addItem(ToQt(std::string(item)));
      combo->setCurrentIndex(c.Default);
      connect(combo, &QComboBox::currentIndexChanged, this, changed);
      w = combo;
      break;
    }
    case TGenControlKind::Edit: {
      auto* edit = new QLineEdit(ToQt(std::string(c.DefaultText)), this);
      connect(edit, &QLineEdit::textChanged, this, changed);
      w = edit;
      break;
    }
    // The combo edits the settings' list itself through the pointer, so a change only re-applies
    // the rules and never goes through StoreControl.
    case TGenControlKind::CheckedList: {
      auto* list = new CheckedComboBox(this);
      list->SetList(&FieldOf<TCheckedList>(app_.Generation(), c));
      list->setMinimumWidth(160);
      connect(list, &CheckedComboBox::CheckedChanged, this, [this] { ApplyRules(); });
      w = list;
      break;
    }
  }
  // Every kind sets w above, and the object name is the table name.
  w->setObjectName(ToQt(std::string(c.Name)));
  return w;
}

// One control's value into the settings model.
void GenerationPage::StoreControl(const TGenControl& c) {
  TGenerationSettings& s = app_.Generation();
  // The casts hold because MakeControl made exactly this widget type for the entry's kind.
  QWidget* w = Control(std::string(c.Name));
  switch (c.Kind) {
    case TGenControlKind::SpinEdit:
      FieldOf<int32_t>(s, c) = static_cast<QSpinBox*>(w)->value();
      break;
    case TGenControlKind::CheckBox:
      FieldOf<bool>(s, c) = static_cast<QCheckBox*>(w)->isChecked();
      break;
    case TGenControlKind::ComboBox:
      FieldOf<int32_t>(s, c) = static_cast<QComboBox*>(w)->currentIndex();
      break;
    case TGenControlKind::Edit:
      FieldOf<std::string>(s, c) = FromQt(static_cast<QLineEdit*>(w)->text());
      break;
    case TGenControlKind::CheckedList:
      break;  // the list changes the model itself
  }
}

void GenerationPage::ShowSettings() {
  // Spin, check, combo and edit signals fired by the setters below stop at the changed lambda's
  // showing_ check; the rules are applied once at the end.
  showing_ = true;
  TGenerationSettings& s = app_.Generation();
  for (const TGenControl& c : GenerationControls()) {
    QWidget* w = Control(std::string(c.Name));
    switch (c.Kind) {
      case TGenControlKind::SpinEdit:
        static_cast<QSpinBox*>(w)->setValue(FieldOf<int32_t>(s, c));
        break;
      case TGenControlKind::CheckBox:
        static_cast<QCheckBox*>(w)->setChecked(FieldOf<bool>(s, c));
        break;
      case TGenControlKind::ComboBox:
        static_cast<QComboBox*>(w)->setCurrentIndex(FieldOf<int32_t>(s, c));
        break;
      case TGenControlKind::Edit:
        static_cast<QLineEdit*>(w)->setText(ToQt(FieldOf<std::string>(s, c)));
        break;
      case TGenControlKind::CheckedList:
        static_cast<CheckedComboBox*>(w)->ShowList();
        break;
    }
  }
  showing_ = false;
  ApplyRules();
}

void GenerationPage::ApplyRules() {
  // The state is computed from the settings model alone, so a control's value must be stored
  // before this runs, as the changed lambda does.
  const TGenerationTabState state = GenerationTabState(app_.Generation());
  gbGenOpt_->setEnabled(state.CompareOptionsEnabled);
  for (const char* name : {"spGenMinSize", "spGenMaxSize", "chkGenIncCR"})
    Control(name)->setEnabled(state.SizeControlsEnabled);
  Control("comboGenLinksOpt")->setEnabled(state.LinksOptionsEnabled);
  for (QWidget* w :
       {Control("edtGenTargetDir"), static_cast<QWidget*>(lblGenExt_), Control("edtGenExt")})
    w->setVisible(state.TargetDirVisible);
  Control("edtGenTargetDir")->setEnabled(state.TargetDirEnabled);
  Control("edtGenTargetFile")->setVisible(state.TargetFileVisible);
  Control("edtGenTargetFile")->setEnabled(state.TargetFileEnabled);
  // The "..." button works when either target is enabled.
  btnGenTarget_->setEnabled(state.TargetDirEnabled || state.TargetFileEnabled);
}

void GenerationPage::ChooseTarget() {
  // Files output asks for a folder; any other output asks for a file to save.
  const bool folder = ToOutputType(app_.Generation().OutputType) == TOutputType::Files;
  auto* edit = static_cast<QLineEdit*>(Control(folder ? "edtGenTargetDir" : "edtGenTargetFile"));
  const std::optional<QString> chosen =
      folder ? ask_.Folder("GenTargetDir", edit->text())
             : ask_.SaveFile("GenTargetFile", edit->text(), TextFilter(), QString());
  // A cancelled or empty choice keeps the current path; setText fires textChanged, which stores
  // the new one.
  if (chosen && !chosen->isEmpty()) edit->setText(*chosen);
}

// One line per skipped anchor with its reason; with no skipped anchors the label is emptied and
// hidden.
void GenerationPage::ShowSkippedAnchors(const std::vector<TSkippedAnchor>& skipped) {
  QStringList lines;
  for (const TSkippedAnchor& s : skipped)
    lines << TranslatedText("Link anchor \"%1\" skipped: %2").arg(ToQt(s.Anchor), ToQt(s.Reason));
  lblGenSkipped_->setText(lines.join('\n'));
  lblGenSkipped_->setVisible(!lines.isEmpty());
}

void GenerationPage::Multiply() {
  // Refused while this page's job runs or the guard reports busy.
  if (Running() || jobs_.Busy()) return;
  RunMultiply();
}

bool GenerationPage::Running() const { return job_->Running(); }

void GenerationPage::StopRun() { job_->Cancel(); }

void GenerationPage::RunMultiply() {
  TGenerationSettings& s = app_.Generation();
  // The target and the run's own files are checked before anything starts.
  if (auto refusal = app_.PrepareRun(s, runOptions_)) {
    // A refusal still emits runFinished, so listeners see the command end.
    emit failed(ToQt(refusal->Message));
    emit runFinished();
    return;
  }
  // The snapshot the run reads is taken here; the run goes on a worker.
  std::shared_ptr<TAppContext::TMultiplyJob> run;
  try {
    TMultiplyRunOptions options = runOptions_;
    options.MaxMatches = true;  // for the results page's histogram
    run = app_.PrepareMultiplyJob(s, options);
  } catch (const std::exception& e) {
    emit failed(ToQt(e.what()));
    emit runFinished();
    return;
  }
  // The workers count the articles; the chart takes the figures from here
  // as the progress window refreshes.
  struct Tally {
    // Atomic because the workers write the counts while the GUI thread reads them; drawn is
    // touched only on the GUI thread, and -1 means no point drawn yet.
    std::atomic<int64_t> iterations{0}, kept{0};
    int64_t drawn = -1;
  };
  auto tally = std::make_shared<Tally>();
  // Called by the workers with running totals; it only stores them, and the chart reads them on
  // the GUI thread.
  run->Options.Tally = [tally](int64_t iterations, int64_t kept) {
    tally->kept = kept;
    tally->iterations = iterations;
  };
  auto result = std::make_shared<TMultiplyResult>();
  const bool started = jobs_.Run(
      *job_, JobGuard::Show{},
      [this, run, result](TProgressSink& sink) { *result = app_.ExecuteMultiplyJob(*run, &sink); },
      [this, result](bool) {
        // The result is kept even when the window is stopping.
        app_.KeepRun(*result);
        // Articles kept, then the other iterations, never below zero: 120 iterations with 100
        // articles give {100, 20}; 90 iterations with 100 articles give {100, 0}.
        lastTally_ = {result->Articles,
                      std::max<int64_t>(result->Iterations - result->Articles, 0)};
        // Closing the window stopped it: nothing more is shown.
        if (!jobs_.Stopping()) RunEnded(*result);
      });
  // When the guard refuses to start, no chart is shown and runFinished is not emitted.
  if (!started) return;
  if (ProgressWindow* progress = jobs_.Progress()) {
    RunTallyChart* chart = progress->ShowTallyChart();
    // On each progress refresh a point is added only if the iteration count moved since the last
    // one drawn; the first point is flagged because drawn is still -1.
    connect(job_, &BackgroundJob::progressed, chart, [chart, tally] {
      const int64_t iterations = tally->iterations;
      if (iterations == tally->drawn) return;
      chart->Add(iterations, tally->kept, tally->drawn < 0);
      tally->drawn = iterations;
    });
  }
  // Single-shot, so runFinished fires once for this run.
  connect(job_, &BackgroundJob::finished, this, &GenerationPage::runFinished,
          Qt::SingleShotConnection);
}

void GenerationPage::RunEnded(const TMultiplyResult& result) {
  // A run that never started leaves the earlier statistics and anchors on screen.
  if (result.Outcome == TRunOutcome::NotStarted) return;

  lblStat_->clear();
  // The statistics of the previous run are replaced line by line.
  for (const auto& line : result.StatisticsLines) lblStat_->addItem(ToQt(line));
  ShowSkippedAnchors(result.Problems.SkippedAnchors);
  emit runEnded();

  // Each error gets its own line, and write failures add only the first one's description however
  // many there were; trimmed drops the final newline, and failed is emitted only when there is
  // text.
  std::string problems;
  for (const auto& e : result.Problems.Errors) problems += e + "\n";
  if (result.Problems.WriteFailures > 0)
    problems += result.Problems.FirstWriteFailure.Describe() + "\n";
  if (!problems.empty()) emit failed(ToQt(problems).trimmed());
}

}  // namespace vb::ui
