// What the window tests share: a private settings folder, a presenter that
// answers the catalogue's questions from a script, a demo project copy, and
// one program run (a context and its main window).
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tuple>
#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/wreg_test_support.h"
#include "similarity/compare_stat.h"
#include "ui/jobs/job_guard.h"
#include "ui/main_window.h"
#include "ui/platform/qt_text.h"

namespace vb::testing {

// The shared scripted presenter, with what the window tests look at: the
// identifiers in the order shown and the window's error texts.
class ScriptedPresenter : public TScriptedMsgPresenter {
 public:
  // The answers for one identifier, in order; later questions take the
  // default button.
  void Answer(const std::string& id, int modalResult) { AnswerFor(id, modalResult); }
  TMsgAnswer Present(const TMsgDialog& dialog) override {
    shown.push_back(dialog.Identifier);
    if (onPresent) onPresent(dialog);
    if (dialog.Identifier == "ErrorBox") {
      errors.push_back(ui::ToQt(dialog.Text));
      if (onError) onError(errors.back());
    }
    return TScriptedMsgPresenter::Present(dialog);
  }
  // Looks in `shown`, which a test may clear to look at what comes next.
  bool WasShown(const std::string& id) const {
    return std::find(shown.begin(), shown.end(), id) != shown.end();
  }
  std::vector<std::string> shown;
  // Runs as each message is shown (tests look at the screen then).
  std::function<void(const TMsgDialog&)> onPresent;
  // The texts of the window's error messages; onError runs as each comes.
  std::vector<QString> errors;
  std::function<void(const QString&)> onError;
};

inline std::string DemoProjectCopy(const TempDir& dir, const std::string& name = "garden.velproj") {
  const std::string target = dir.File(name);
  std::filesystem::copy_file(std::string(VELBROOK_SOURCE_DIR) + "/data/demo/garden.velproj", target,
                             std::filesystem::copy_options::overwrite_existing);
  return target;
}

// Pair matches given as a table, in place of a comparison: records each in
// both rows' statistics and answers the rows' matches.
class PairTable : public TRowMatchSource {
 public:
  void Add(size_t i, size_t j, int32_t percent, std::vector<TCompareStat>& stats) {
    pairs_.push_back({i, j, percent});
    stats[i].AddResult(percent);
    stats[j].AddResult(percent);
  }
  void MatchesOf(size_t row, std::vector<TRowMatch>& out) const override {
    out.clear();
    for (const auto& [i, j, p] : pairs_)
      if (i == row || j == row) out.push_back({static_cast<int32_t>((i == row ? j : i) + 1), p});
  }

 private:
  std::vector<std::tuple<size_t, size_t, int32_t>> pairs_;
};

// Lets the window's long job (a run, a comparison, a load, a search) end:
// the event loop runs until the window is no longer busy, and once more for
// what the ending queued.
inline void AwaitJobs(ui::MainWindow& window, int timeoutMs = 300000) {
  QElapsedTimer waited;
  waited.start();
  while (window.Jobs().Busy() && waited.elapsed() < timeoutMs) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  QCoreApplication::processEvents();
}

// A script of the window's questions: file and folder dialogs are answered
// with `answer(id)` (empty: cancelled), everything else is cancelled.
inline ui::UserDialogs::Script FileAnswers(
    std::function<std::optional<std::string>(const char* id)> answer) {
  return [answer](const ui::UserDialogs::Request& r) -> std::optional<ui::UserDialogs::Answer> {
    using Kind = ui::UserDialogs::Kind;
    if (r.What != Kind::OpenFile && r.What != Kind::OpenFiles && r.What != Kind::SaveFile &&
        r.What != Kind::Folder)
      return std::nullopt;
    const std::optional<std::string> file = answer(r.Id.toUtf8().constData());
    if (!file) return std::nullopt;
    ui::UserDialogs::Answer given;
    given.Files = {ui::PathToQt(*file)};
    return given;
  };
}

// A script that fills the program's own dialog of type D with `fill` (its
// result: accepted or not) and cancels every other question.
template <class D>
ui::UserDialogs::Script DialogAnswer(std::function<bool(D&)> fill) {
  return [fill](const ui::UserDialogs::Request& r) -> std::optional<ui::UserDialogs::Answer> {
    auto* dialog = r.What == ui::UserDialogs::Kind::Dialog ? dynamic_cast<D*>(r.Dialog) : nullptr;
    if (!dialog) return std::nullopt;
    ui::UserDialogs::Answer given;
    given.Accepted = fill(*dialog);
    return given;
  };
}

inline std::string DataFolder() { return std::string(VELBROOK_SOURCE_DIR) + "/data"; }

// One program run: a context and its window, with scripted answers and the
// errors the window would have shown.
struct WindowRun {
  explicit WindowRun(std::vector<std::string> args = {},
                     std::vector<std::string> dataFolders = {DataFolder()}) {
    TAppOptions appOptions;
    appOptions.DataFolders = std::move(dataFolders);
    app = std::make_unique<TAppContext>(appOptions);
    ui::MainWindowOptions options;
    options.Arguments = std::move(args);
    options.Presenter = &presenter;
    window = std::make_unique<ui::MainWindow>(*app, options);
  }
  // Closes as the close box does; true when the window accepted.
  bool Close() {
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    return event.isAccepted();
  }
  ScriptedPresenter presenter;
  std::vector<QString>& errors = presenter.errors;
  std::function<void(const QString&)>& onError = presenter.onError;
  std::unique_ptr<TAppContext> app;
  std::unique_ptr<ui::MainWindow> window;
};

}  // namespace vb::testing
