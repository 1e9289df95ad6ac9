/*
 * A warning bar in tooltip colours, with an icon, a wrapping selectable label and a close button.
 * ShowNotice shows the bar for any non-empty text and hides it for empty text. The close button
 * only hides the bar. Text reports the shown notice, or empty while the bar is hidden.
 */
#include "ui/widgets/notice_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include "ui/platform/translation_marks.h"

namespace vb::ui {

NoticeBar::NoticeBar(QWidget* parent) : QFrame(parent) {
  setObjectName("panNotice");
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette tinted = palette();
  // The tooltip palette roles give the bar its tint; autoFillBackground above makes the Window
  // colour actually paint.
  tinted.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
  tinted.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
  setPalette(tinted);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 4, 4, 4);
  auto* icon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
  layout->addWidget(icon, 0, Qt::AlignTop);
  text_ = new QLabel(this);
  text_->setObjectName("lblNotice");
  MarkUntranslated(text_);  // the notice is given already in the interface language
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(text_, 1);
  close_ = new QToolButton(this);
  close_->setObjectName("btnNoticeClose");
  close_->setAutoRaise(true);
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close_->setToolTip("Close");
  layout->addWidget(close_, 0, Qt::AlignTop);
  connect(close_, &QToolButton::clicked, this, &QWidget::hide);
  // Starts hidden until the first notice arrives.
  hide();
}

void NoticeBar::ShowNotice(const QString& text) {
  text_->setText(text);
  setVisible(!text.isEmpty());
}

// A closed bar reports no text, even though its label still holds the last notice.
QString NoticeBar::Text() const { return isHidden() ? QString() : text_->text(); }

}  // namespace vb::ui
