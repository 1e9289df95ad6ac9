// ResultsPage: the "Clone results" page. comboResArticles is a view over a
// model that reads the last run's result items on demand (no widget item
// per article), edtResArticle shows the chosen article (with HTML
// highlighting when chkResHTML is checked) and stsResult its lengths; under
// the article a histogram shows the kept articles' highest matches, a line
// says what the match figures measure, and another how the run ended.
// GUI thread only.
#pragma once

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.h"

class QsciScintilla;
class QsciLexerHTML;

namespace vb::ui {

class UserDialogs;

class MatchHistogram;

// The items "Article: 1", ... of the last run, read when a view asks.
class ResultArticlesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ResultArticlesModel(TAppContext& app, QObject* parent = nullptr)
      : QAbstractListModel(parent), app_(app) {}
  // The context's last run changed.
  void Reload();
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  TAppContext& app_;
  int rows_ = 0;
};

class ResultsPage : public QWidget {
  Q_OBJECT
 public:
  // The save commands ask through `ask`, which must outlive the page.
  ResultsPage(TAppContext& app, UserDialogs& ask, QWidget* parent = nullptr);

  // Publishes "chkResHTML.Checked" on the root (before the settings load).
  void PublishSettings();
  // Shows the stored check state (after the settings load).
  void ShowSettings();
  // A run ended: the list from its items, the first chosen and shown.
  void ShowRun();
  // Shows the article chosen in comboResArticles.
  void comboResArticlesChange();

  // "Save all..." / "Save selected...": every article, or the one shown,
  // into a folder or a file the user chooses.
  void SaveResults(bool all, bool folder);

  QComboBox* Articles() const { return comboResArticles_; }
  // The article by its number (1-based), beside the list.
  QSpinBox* Number() const { return spnResArticle_; }
  QsciScintilla* Editor() const { return edtResArticle_; }
  // The editor font of the preferences, kept across the HTML switch.
  void SetEditorFont(const QFont& font);
  QCheckBox* HtmlHighlighting() const { return chkResHTML_; }
  // The kept articles' highest matches of the last run, with its
  // maximum-match setting; hidden when the run did not test similarity.
  MatchHistogram* Histogram() const { return histogram_; }
  // The three values of stsResult: characters, without spaces, without CR/LF.
  QString StatusValue(int index) const { return values_[static_cast<size_t>(index)]->text(); }
  // "Ended: <how> (<n> iterations, <w> workers)" of the last run.
  QLabel* EndedLine() const { return lblResEnded_; }
  // What the match figures of the run measure.
  QLabel* MatchNote() const { return lblResMatchNote_; }

 signals:
  // The articles were written: how many, and where.
  void saved(const QString& text);
  // Writing failed: the file and the reason.
  void saveFailed(const QString& text);

 private:
  void ApplyLexer();
  QToolButton* MakeSaveButton(const char* name, const char* caption, bool all);

  TAppContext& app_;
  ResultArticlesModel* model_;
  QComboBox* comboResArticles_;
  QSpinBox* spnResArticle_;
  QToolButton* btnResSaveAll_;
  QToolButton* btnResSaveSel_;
  UserDialogs& ask_;
  QsciScintilla* edtResArticle_;
  QsciLexerHTML* lexer_ = nullptr;
  MatchHistogram* histogram_;
  QLabel* lblResMatchNote_;
  QLabel* lblResEnded_;
  QCheckBox* chkResHTML_;
  std::vector<QLabel*> values_;
  bool html_ = false;
  QFont font_;
};

}  // namespace vb::ui
