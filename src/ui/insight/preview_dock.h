// The "Preview" dock of the Article page: one article made from the
// template as it stands, re-made 300 ms after typing stops and drawn anew
// by "Another article" (F9). The article is made on a worker over a snapshot (the
// prepared run: template, synonyms, clean-up, language), so typing never
// waits for it (nor for the copy of a big template, taken a few megabytes
// at a time); words that came from a choice are underlined, and the dock
// shows the article's character counts and its match with the preview
// before it. A big article is shown by its first kShownBytes, with a note:
// the text, its marks and its rich text are all made on the worker, so the
// window only lays out that bounded part. Only shows. GUI thread only.
#pragma once

#include <QDockWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/run_preparation.h"
#include "insight/article_preview.h"
#include "similarity/shingles.h"
#include "ui/platform/chunked_copy.h"

class QAction;
class QLabel;
class QTextBrowser;
class QToolButton;

namespace vb::ui {

class BackgroundJob;

class PreviewDock : public QDockWidget {
  Q_OBJECT
 public:
  // The snapshot a preview is made from: the prepared run and the word
  // lists it points to.
  struct Snapshot {
    std::unique_ptr<TPreparedMultiply> Run;
    std::shared_ptr<const TLanguageWordLists> Languages;
    // The editor's text, when the run's template is still to be made from
    // it: copied a few megabytes per turn of the event loop and converted
    // on the worker, so a big text never holds the window up.
    std::optional<ChunkedCopy::Source> Article;
    // That text as UTF-8, once copied.
    std::shared_ptr<const std::string> ArticleUtf8;
  };
  // `prepare` takes the snapshot (GUI thread); it may throw.
  using Prepare = std::function<Snapshot()>;
  PreviewDock(Prepare prepare, QWidget* parent = nullptr);
  ~PreviewDock() override;

  // The template changed: re-make after 300 ms of quiet (when shown).
  void TemplateEdited();
  // Makes an article now: the same draw again, or the next one.
  void Refresh(bool another);
  // The editor's text changed: a copy of it under way is dropped and made
  // again after 300 ms of quiet.
  void ArticleChanged();
  // Another project is shown: the article and figures of the one before
  // go, and a shown preview is made anew from the first draw.
  void ProjectReplaced();

  QAction& AnotherAction() const { return *another_; }
  QTextBrowser& Article() const { return *text_; }
  QLabel& Figures() const { return *figures_; }
  QTimer& Timer() { return timer_; }
  // The worker the articles are made on; what it throws is its `failed`.
  BackgroundJob& Job() const { return *job_; }
  const TArticlePreview& Shown() const { return shown_; }
  // Articles shown so far (tests wait on it).
  int Made() const { return made_; }

  // The article as rich text: chosen words underlined, line breaks kept.
  static QString ArticleHtml(const TArticlePreview& preview);

  // The most of an article the dock shows.
  static constexpr size_t kShownBytes = 16 * 1024;
  // The first `bytes` of the preview, its spans cut there.
  static TArticlePreview FirstPart(const TArticlePreview& preview, size_t bytes);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Result;
  void Make(const std::shared_ptr<Snapshot>& snapshot);
  void Receive(const std::shared_ptr<Result>& made);

  Prepare prepare_;
  QTimer timer_;
  BackgroundJob* job_;
  ChunkedCopy* copy_;
  std::shared_ptr<Snapshot> waiting_;  // for its text, while copy_ copies it
  QTextBrowser* text_;
  QLabel* figures_;
  QToolButton* anotherButton_;
  QAction* another_;
  uint32_t draw_ = 1;  // seed of the article shown
  bool pending_ = false;
  bool pendingAnother_ = false;
  TArticlePreview shown_;                         // the part shown
  std::shared_ptr<const TShingleList> previous_;  // the last article's shingles
  int made_ = 0;
  int generation_ = 0;  // raised when another project is shown
};

}  // namespace vb::ui
