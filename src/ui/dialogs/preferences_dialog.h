// TdlgProperties "Editor properties": the five pages of editor preferences
// (Editor, Display, Color scheme, Files, Additional) over a copy of the
// preferences, with the scheme's sample editor. OK hands the edited copy
// back (Result()); Cancel drops it. GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "config/editor_preferences.h"

class QsciScintilla;

namespace vb::ui {

class UserDialogs;

class TemplateLexer;

// A colour box: swatches of the common colours, the default entry and
// "Custom..." (a colour dialog). Values are stored colour values.
class ColorBox : public QComboBox {
  Q_OBJECT
 public:
  ColorBox(TColorValue defaultValue, QWidget* parent = nullptr);
  TColorValue Value() const;
  void SetValue(TColorValue value);
  // Where "Custom..." asks for a colour; none: a colour dialog of its own.
  void SetAsk(UserDialogs* ask) { ask_ = ask; }

 Q_SIGNALS:
  void valueChanged();

 private:
  int Add(const QString& name, TColorValue value);
  int previous_ = 0;
  UserDialogs* ask_ = nullptr;
};

class PreferencesDialog : public QDialog {
  Q_OBJECT
 public:
  // The colour boxes' "Custom..." asks through `ask`, which must outlive
  // the dialog.
  PreferencesDialog(const TEditorPreferences& prefs, UserDialogs& ask, QWidget* parent = nullptr);

  // The preferences as the controls show them (the scheme as edited).
  TEditorPreferences Result() const;

  QTabWidget& Pages() { return *pcProp_; }
  QListWidget& SchemeItems() { return *lbAttri_; }
  QListWidget& Attributes() { return *chkAttr_; }
  ColorBox& Foreground() { return *cbFGColor_; }
  ColorBox& Background() { return *cbBGColor_; }
  QComboBox& FontSize() { return *edtFontSize_; }
  QsciScintilla& Sample() { return *SynEditSamp_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildEditorPage();
  QWidget* BuildDisplayPage();
  QWidget* BuildColorPage();
  QWidget* BuildFilesPage();
  QWidget* BuildAdditionalPage();
  void ShowSchemeItem();
  void SchemeItemEdited(bool backgroundChanged);
  void UpdateSample();
  QCheckBox* Check(QWidget* page, const char* name, const char* caption, bool on);

  TEditorPreferences prefs_;
  std::vector<std::string> scheme_;
  bool guard_ = false;
  QTabWidget* pcProp_ = nullptr;
  std::vector<std::pair<QCheckBox*, bool TEditorPreferences::*>> checks_;
  QSpinBox* edtTabStops_ = nullptr;
  QSpinBox* edtUndoLimit_ = nullptr;
  QComboBox* cbEOLSymbol_ = nullptr;
  QCheckBox* chbGutter_ = nullptr;
  ColorBox* cbGutterColor_ = nullptr;
  QSpinBox* edtGutterWidth_ = nullptr;
  QCheckBox* chbMargin_ = nullptr;
  QSpinBox* edtMarginPos_ = nullptr;
  ColorBox* cbMarginColor_ = nullptr;
  QFontComboBox* cbEditorFont_ = nullptr;
  ColorBox* cbEditorColor_ = nullptr;
  QComboBox* edtFontSize_ = nullptr;
  QLabel* lblSample_ = nullptr;
  QListWidget* lbAttri_ = nullptr;
  QListWidget* chkAttr_ = nullptr;
  ColorBox* cbFGColor_ = nullptr;
  ColorBox* cbBGColor_ = nullptr;
  QsciScintilla* SynEditSamp_ = nullptr;
  TemplateLexer* synHL_ = nullptr;
  QLineEdit* edtDefFolder_ = nullptr;
};

}  // namespace vb::ui
