// TTextSearchDialog "Search Text" and TTextReplaceDialog "Replace text": the
// search (and replacement) text with their drop-down histories, the options
// and the direction. The caller fills them and reads them back after OK.
// GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QStringList>

namespace vb::ui {

class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  SearchDialog(bool replace, QWidget* parent = nullptr);

  bool Replace() const { return replace_; }
  QComboBox& SearchText() { return *cbSearchText; }
  QComboBox* ReplaceText() { return cbReplaceText; }
  QCheckBox& CaseSensitive() { return *cbSearchCaseSensitive; }
  QCheckBox& WholeWords() { return *cbSearchWholeWords; }
  QCheckBox& FromCursor() { return *cbSearchFromCursor; }
  QCheckBox& SelectedOnly() { return *cbSearchSelectedOnly; }
  QCheckBox& RegularExpression() { return *cbRegularExpression; }
  bool Backward() const { return rbBackward->isChecked(); }
  void SetBackward(bool on) { (on ? rbBackward : rbForward)->setChecked(true); }

  // Moves a non-empty text to the top of its list (at most `keep` entries
  // survive when the caller reads the list back).
  static void PushHistory(QComboBox& box);
  static QStringList History(const QComboBox& box, int keep = 10);

 private:
  bool replace_;
  QComboBox* cbSearchText;
  QComboBox* cbReplaceText = nullptr;
  QCheckBox* cbSearchCaseSensitive;
  QCheckBox* cbSearchWholeWords;
  QCheckBox* cbSearchFromCursor;
  QCheckBox* cbSearchSelectedOnly;
  QCheckBox* cbRegularExpression;
  QRadioButton* rbForward;
  QRadioButton* rbBackward;
};

}  // namespace vb::ui
