// ComparePage: the "Compare" page. Its controls fill the core's compare tab
// record (TCompareTab) and btnCompare runs the core's Compare command: the
// comparison as a job on a worker under the window's job guard (the window
// disabled, the progress window up), then its messages and questions on
// the GUI thread; the results of several texts open in the compare results
// window. The stored controls (shingle length, pseudo-lemmatisation,
// visible text, the text file) show and change the context's window
// settings; a line under them points to "Visible text" when the texts just
// compared held HTML markup. GUI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "compare/compare_command.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;

namespace vb::ui {

class BackgroundJob;
class JobGuard;
class UserDialogs;

class ComparePage : public QWidget {
  Q_OBJECT
 public:
  // Comparisons go through `jobs`, which disables the window while they
  // last; "Add files" and the text file's "..." ask through `ask`. Both
  // must outlive the page.
  ComparePage(TAppContext& app, JobGuard& jobs, UserDialogs& ask, QWidget* parent = nullptr);

  // Shows the stored controls (after the settings were loaded).
  void ShowSettings();
  // Starts the comparison, which ends on its own later (`runFinished`).
  void Compare();
  // Whether a comparison started here is under way.
  bool Running() const;
  // Asks the comparison under way to stop, as its Cancel button does.
  void StopRun();
  void AddFiles();
  void ClearList();
  void ChooseTextFile();

  TCompareTab& Tab() { return tab_; }
  QComboBox* CompareType() const { return comboCompType_; }
  QPushButton* CompareButton() const { return btnCompare_; }
  QStandardItemModel* Files() const { return filesModel_; }
  const TCompareOutcome& LastOutcome() const { return outcome_; }
  QCheckBox* VisibleText() const { return chkCompVisible_; }
  // Shown when the last comparison counted HTML markup as words.
  QLabel* MarkupHint() const { return lblCompMarkup_; }

 signals:
  // A comparison has results to show in detail (LastOutcome's statistics
  // and matches); the compare results window opens over them.
  void resultsReady();
  // The Compare command is over, however it ended.
  void runFinished();

 private:
  QWidget* MakeFilesPage();
  QWidget* MakeTextFilePage();
  void ReadControls();
  void ShowFiles();
  void CompareEnded();

  TAppContext& app_;
  JobGuard& jobs_;
  BackgroundJob* job_;
  UserDialogs& ask_;
  TCompareTab tab_;
  TCompareOutcome outcome_;
  QComboBox* comboCompType_;
  QSpinBox* spCompShingle_;
  QCheckBox* chkPseudoLemma_;
  QCheckBox* chkCompVisible_;
  QLabel* lblCompMarkup_;
  QStackedWidget* nbComp_;
  QPlainTextEdit* edtCompText1_;
  QPlainTextEdit* edtCompText2_;
  QTreeView* lvCompFiles_;
  QStandardItemModel* filesModel_;
  QPlainTextEdit* edtCompArticles_;
  QLineEdit* edtCompFile_;
  QPushButton* btnCompare_;
};

}  // namespace vb::ui
