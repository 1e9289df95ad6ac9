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
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"
#include "ui/widgets/checked_combo_box.h"

namespace vb::ui {
namespace {

template <class T>
T& FieldOf(TGenerationSettings& s, const TGenControl& c) {
  return s.*std::get<T TGenerationSettings::*>(c.Field);
}

}  // namespace

GenerationPage::GenerationPage(TAppContext& app, QWidget* progressOwner, Hooks hooks,
                               QWidget* parent)
    : QWidget(parent), app_(app), progressOwner_(progressOwner), hooks_(std::move(hooks)) {
  for (const TGenControl& c : GenerationControls()) controls_[std::string(c.Name)] = MakeControl(c);
  auto labelled = [this](const char* name) {
    const TGenControl* c = FindGenerationControl(name);
    auto* label = new QLabel(ToQt(std::string(c->Caption)), this);
    label->setBuddy(Control(name));
    return label;
  };

  // Four columns of labels and boxes and a fifth that takes the spare
  // width, so number boxes keep their own size on a wide window; rows are
  // short enough for the window's minimum width, and the page scrolls when
  // a large font or a long translation needs more room than there is.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(4, 1);
  int row = 0;
  grid->addWidget(labelled("spGenCnt"), row, 0);
  grid->addWidget(Control("spGenCnt"), row, 1);
  grid->addWidget(labelled("spGenMax"), row, 2);
  grid->addWidget(Control("spGenMax"), row++, 3);
  grid->addWidget(labelled("spGenLinks"), row, 0);
  grid->addWidget(Control("spGenLinks"), row, 1);
  grid->addWidget(Control("comboGenLinksOpt"), row++, 2, 1, 3);
  grid->addWidget(labelled("comboGenType"), row, 0);
  grid->addWidget(Control("comboGenType"), row++, 1, 1, 2);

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
  connect(btnGenTarget_, &QToolButton::clicked, this, &GenerationPage::btnGenTargetClick);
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

  btnMultiply_ = new QPushButton("Multiply", this);
  btnMultiply_->setObjectName("btnMultiply");
  connect(btnMultiply_, &QPushButton::clicked, this, &GenerationPage::btnMultiplyClick);
  lblStat_ = new QListWidget(this);
  lblStat_->setObjectName("lblStat");
  MarkUntranslated(lblStat_);  // run statistics: never translated
  // Three columns of lines, as many rows as fit.
  lblStat_->setFlow(QListView::TopToBottom);
  lblStat_->setWrapping(true);
  lblStat_->setResizeMode(QListView::Adjust);
  lblStat_->setSelectionMode(QAbstractItemView::NoSelection);
  lblStat_->setSpacing(2);
  lblStat_->setFixedHeight(3 * (fontMetrics().height() + 4) + 2 * lblStat_->frameWidth() + 6);

  lblGenSkipped_ = new QLabel(this);
  lblGenSkipped_->setObjectName("lblGenSkipped");
  MarkUntranslated(lblGenSkipped_);  // the user's anchors
  lblGenSkipped_->setWordWrap(true);
  lblGenSkipped_->setTextFormat(Qt::PlainText);
  lblGenSkipped_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblGenSkipped_->hide();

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
  ShowSettings();
}

QWidget* GenerationPage::Control(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

QWidget* GenerationPage::MakeControl(const TGenControl& c) {
  QWidget* w = nullptr;
  // The table lives as long as the program.
  const TGenControl* control = &c;
  auto changed = [this, control] {
    if (showing_) return;
    StoreControl(*control);
    ApplyRules();
  };
  switch (c.Kind) {
    case TGenControlKind::SpinEdit: {
      auto* spin = new QSpinBox(this);
      spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    case TGenControlKind::CheckedList: {
      auto* list = new CheckedComboBox(this);
      list->SetList(&FieldOf<TCheckedList>(app_.Generation(), c));
      list->setMinimumWidth(160);
      connect(list, &CheckedComboBox::CheckedChanged, this, [this] { ApplyRules(); });
      w = list;
      break;
    }
  }
  w->setObjectName(ToQt(std::string(c.Name)));
  return w;
}

// One control's value into the settings model.
void GenerationPage::StoreControl(const TGenControl& c) {
  TGenerationSettings& s = app_.Generation();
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
  btnGenTarget_->setEnabled(state.TargetDirEnabled || state.TargetFileEnabled);
}

void GenerationPage::btnGenTargetClick() {
  if (!hooks_.AskTarget) return;
  const bool folder = ToOutputType(app_.Generation().OutputType) == TOutputType::Files;
  auto* edit = static_cast<QLineEdit*>(Control(folder ? "edtGenTargetDir" : "edtGenTargetFile"));
  if (auto chosen = hooks_.AskTarget(folder, FromQt(edit->text()))) edit->setText(ToQt(*chosen));
}

void GenerationPage::ShowSkippedAnchors(const std::vector<TSkippedAnchor>& skipped) {
  QStringList lines;
  for (const TSkippedAnchor& s : skipped)
    lines << TranslatedText("Link anchor \"%1\" skipped: %2").arg(ToQt(s.Anchor), ToQt(s.Reason));
  lblGenSkipped_->setText(lines.join('\n'));
  lblGenSkipped_->setVisible(!lines.isEmpty());
}

void GenerationPage::btnMultiplyClick() {
  if (Running()) return;
  RunMultiply();
  emit runFinished();
}

void GenerationPage::StopRun() {
  if (progress_) progress_->StopFlag().store(true);
}

void GenerationPage::RunMultiply() {
  btnMultiply_->setEnabled(false);
  struct Enable {
    QPushButton* b;
    ~Enable() { b->setEnabled(true); }
  } enableAgain{btnMultiply_};
  TGenerationSettings& s = app_.Generation();
  // The target and the run's own files are checked before anything starts.
  if (auto refusal = app_.PrepareRun(s, runOptions_)) {
    emit failed(ToQt(refusal->Message));
    return;
  }
  std::optional<TMultiplyResult> result;
  {
    ProgressWindowSink progress(progressOwner_, QString(), std::max(s.MaxIterations, 1));
    progress_ = &progress;
    RunTallyChart* chart = progress.Window().ShowTallyChart();
    TMultiplyRunOptions options = runOptions_;
    options.MaxMatches = true;  // for the results page's histogram
    // Reports arrive on this thread; the chart draws a point now and then.
    int64_t reported = 0;
    options.Tally = [chart, &reported](int64_t iterations, int64_t kept) {
      chart->Add(iterations, kept, reported++ == 0);
    };
    try {
      result = app_.RunMultiply(s, &progress, options);
    } catch (const std::exception& e) {
      progress_ = nullptr;
      emit failed(ToQt(e.what()));
      return;
    }
    progress_ = nullptr;
    // The run's last report: its final figures, always drawn.
    chart->Add(result->Iterations, result->Articles, true);
    lastTally_ = {chart->Kept(), chart->Rejected()};
  }
  if (result->Outcome == TRunOutcome::NotStarted) return;

  lblStat_->clear();
  for (const auto& line : result->StatisticsLines) lblStat_->addItem(ToQt(line));
  ShowSkippedAnchors(result->Problems.SkippedAnchors);
  emit runEnded();

  std::string problems;
  for (const auto& e : result->Problems.Errors) problems += e + "\n";
  if (result->Problems.WriteFailures > 0)
    problems += result->Problems.FirstWriteFailure.Describe() + "\n";
  if (!problems.empty()) emit failed(ToQt(problems).trimmed());
}

}  // namespace vb::ui
