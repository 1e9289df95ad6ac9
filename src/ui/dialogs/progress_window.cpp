/*
 * Builds and drives the frameless, always-on-top progress window: a word-wrapped status label over
 * a bar and a Cancel button inside one panel, into which a tally chart can be added later. Start
 * sets the text, the bar range and Cancel, then centres and shows the window; SetStatus and
 * SetPosition update it while the job runs. Before a message box, HideProgressWindows (called by
 * ProgressHidingPresenter::Present) hides each visible progress window and marks it, and
 * ShowAgainAfterMessage shows only marked ones again. Cancel writes true into the caller's atomic
 * flag when one is set.
 */
#include "ui/dialogs/progress_window.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/insight/run_tally_chart.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmProgress");
  setWindowTitle("Progress");
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* panel = new QFrame(this);
  // ShowTallyChart finds this panel by its object name, so the name must stay as it is or that
  // lookup finds nothing.
  panel->setObjectName("Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(8, 6, 8, 8);
  lblProgress_ = new QLabel("...", panel);
  lblProgress_->setObjectName("lblProgress");
  MarkUntranslated(lblProgress_);
  lblProgress_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblProgress_->setMinimumHeight(26);
  // A long status ("iteration: 131875 of 1000000, ...") breaks into lines
  // instead of being cut.
  lblProgress_->setWordWrap(true);
  layout->addWidget(lblProgress_);
  auto* row = new QHBoxLayout;
  bar_ = new QProgressBar(panel);
  bar_->setObjectName("ProgressBar");
  MarkUntranslated(bar_);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(17);
  btnCancel_ = new QPushButton("Cancel", panel);
  btnCancel_->setObjectName("btnCancel");
  // Hidden and disabled until Start; after one press CancelJob disables it again.
  btnCancel_->setVisible(false);
  btnCancel_->setEnabled(false);
  row->addWidget(bar_, 1);
  row->addWidget(btnCancel_);
  layout->addLayout(row);
  setMinimumSize(311, 72);
  resize(311, 72);
  btnCancel_->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(btnCancel_, &QPushButton::clicked, this, &ProgressWindow::CancelJob);
  TranslateNewWindow(this);
  CenterOverOwner();
}

RunTallyChart* ProgressWindow::ShowTallyChart() {
  // A second call returns the chart made by the first, so the window never holds two.
  if (tally_) return tally_;
  auto* panel = findChild<QFrame*>("Panel1");
  tally_ = new RunTallyChart(panel);
  // Stretch 1 hands the chart the height that the larger size below adds to the panel.
  static_cast<QVBoxLayout*>(panel->layout())->addWidget(tally_, 1);
  setMinimumSize(420, 260);
  resize(420, 260);
  CenterOverOwner();
  return tally_;
}

void ProgressWindow::CenterOverOwner() {
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  // Before the first layout pass size() can be below the minimum, so the larger of the two is
  // centred. Example: an owner frame at (100, 50) sized 800×600 and a 311×72 window give
  // (100+400−155, 50+300−36) = (345, 314).
  const QSize own = size().expandedTo(minimumSize());
  QRect area;
  if (owner)
    area = owner->frameGeometry();
  else if (QScreen* screen = QApplication::primaryScreen())
    area = screen->availableGeometry();
  move(area.left() + (area.width() / 2 - own.width() / 2),
       area.top() + (area.height() / 2 - own.height() / 2));
}

void ProgressWindow::Start(const QString& status, int64_t maximum) {
  SetStatus(status);
  btnCancel_->setVisible(true);
  btnCancel_->setEnabled(true);
  SetPosition(0, maximum);
  CenterOverOwner();
  show();
  raise();
}

void ProgressWindow::SetStatus(const QString& status) {
  lblProgress_->setText(status);
  // The window grows to the lines the status needs, never shrinks meanwhile.
  const int need =
      layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
  if (need > height()) resize(width(), need);
}

void ProgressWindow::SetPosition(int64_t position, int64_t maximum) {
  // The bar counts in int: scale large totals down.
  scale_ = 1;
  while (maximum / scale_ > 1'000'000'000) scale_ *= 1024;
  bar_->setMinimum(0);
  // A maximum of zero or less gives the range 0..0, and the clamp below then keeps the value at 0.
  bar_->setMaximum(static_cast<int>(maximum > 0 ? maximum / scale_ : 0));
  bar_->setValue(
      static_cast<int>(std::clamp<int64_t>(position, 0, std::max<int64_t>(maximum, 0)) / scale_));
}

void ProgressWindow::HideForMessage() {
  // Only a showing window is marked, so ShowAgainAfterMessage never brings back one that was
  // hidden for another reason.
  if (!isVisible()) return;
  hiddenForMessage_ = true;
  hide();
}

void ProgressWindow::ShowAgainAfterMessage() {
  if (!hiddenForMessage_) return;
  hiddenForMessage_ = false;
  show();
  raise();
}

void HideProgressWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<ProgressWindow*>(w)) progress->HideForMessage();
}

TMsgAnswer ProgressHidingPresenter::Present(const TMsgDialog& dialog) {
  HideProgressWindows();
  // Without a target no dialog is shown and a default-constructed answer is returned.
  return target_ ? target_->Present(dialog) : TMsgAnswer{};
}

TMsgSystemCaptions ProgressHidingPresenter::SystemCaptions() const {
  return target_ ? target_->SystemCaptions() : TMsgSystemCaptions{};
}

void ProgressWindow::CancelJob() {
  btnCancel_->setEnabled(false);
  if (cancelFlag_) cancelFlag_->store(true);
}

}  // namespace vb::ui
