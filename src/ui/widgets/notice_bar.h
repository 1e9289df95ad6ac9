// A bar above the window's pages for a notice the user should read once
// (a settings file that was not read): its text wraps, can be selected and
// copied, and stays until the user closes the bar. Hidden while it has
// nothing to say. GUI thread only.
#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace vb::ui {

class NoticeBar : public QFrame {
  Q_OBJECT
 public:
  explicit NoticeBar(QWidget* parent = nullptr);

  void ShowNotice(const QString& text);
  QString Text() const;
  QToolButton& CloseButton() const { return *close_; }

 private:
  QLabel* text_;
  QToolButton* close_;
};

}  // namespace vb::ui
