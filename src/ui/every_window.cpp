/*
 * Builds each dialog on the stack beside the main window and passes it to the optional visitor.
 * Each block destroys its dialog before the next one is built, except the save-condition dialog,
 * which lives as long as its compare-results parent.
 */
#include "ui/every_window.h"

#include <vector>

#include "similarity/compare_rows.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/compare_results_window.h"
#include "ui/dialogs/preferences_dialog.h"
#include "ui/dialogs/progress_window.h"
#include "ui/editor/search_dialog.h"
#include "ui/main_window.h"

namespace vb::ui {

void CreateEveryWindow(MainWindow& window, const std::function<void(QWidget&)>& visit) {
  // Wrapping the visitor lets an empty std::function be passed without calling it, which would
  // throw bad_function_call.
  auto seen = [&visit](QWidget& w) {
    if (visit) visit(w);
  };
  seen(window);
  {
    PreferencesDialog prefs(window.Preferences(), window.Ask(), &window);
    seen(prefs);
  }
  for (bool replace : {false, true}) {
    SearchDialog search(replace, &window);
    seen(search);
  }
  {
    AboutDialog about(&window);
    seen(about);
    ReadMeViewer readMe(QString(), &window);
    seen(readMe);
  }
  {
    ProgressWindow progress(&window);
    seen(progress);
  }
  {
    // Empty statistics and matches are enough, since the window is never shown.
    const std::vector<TCompareStat> stats;
    const TRowMatches matches;
    CompareWindowPlace place;
    CompareResultsWindow results(stats, matches, window.App().Messages(), place, {}, &window);
    seen(results);
    SaveConditionValues values;
    SaveConditionDialog condition(values, &results);
    seen(condition);
  }
}

}  // namespace vb::ui
