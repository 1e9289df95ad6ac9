// Creates every window of the program once, beside a main window, so that
// each translates itself (or has its texts collected): preferences, find,
// replace, progress, compare results and the save-condition dialog. None is
// shown. GUI thread only.
#pragma once

#include <QWidget>
#include <functional>

namespace vb::ui {

class MainWindow;

// Calls `visit` with each window while it exists (may be empty).
void CreateEveryWindow(MainWindow& window, const std::function<void(QWidget&)>& visit = {});

}  // namespace vb::ui
