// What only the window stores with the application settings: its place and
// size, the active page, where the menu bar, the article toolbar and the
// Synonyms window stand (dock, position, size, visibility, floating), and
// Qt's own state of every dock and toolbar of the Article page (Problems,
// map and Preview too) and of the Synonyms window's split. The
// values are published on the application's root component under the
// window's component names, so the one settings binder reads and writes
// them with everything else. Restored sizes and places are kept inside the
// available area of a screen. GUI thread only.
#pragma once

#include <QPointer>
#include <string>
#include <vector>

#include "app/app_form.h"
#include "config/wreg.h"

class QDockWidget;
class QMainWindow;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace vb::ui {

struct WindowParts {
  QMainWindow* window;
  QTabWidget* pages;
  QMainWindow* articleDocks;
  QToolBar* articleToolbar;
  QDockWidget* synonyms;
  QSplitter* synonymSplitter;
};

class WindowLayoutSettings {
 public:
  WindowLayoutSettings(TAppForm& root, WindowParts parts);

  // Adds the binding line beyond the shared list, whether the Synonyms
  // window floats, to the application's settings binder (once).
  static void AddBindingLines(TWreg& binder);

  // Takes the widgets' state into the published values (before a save).
  void CaptureFromWidgets();
  // Puts the published values onto the widgets (after a load).
  void ApplyToWidgets();

 private:
  TBindable* DockComponent(Qt::DockWidgetArea area) const;
  TBindable* ToolbarDockComponent(Qt::ToolBarArea area) const;
  Qt::DockWidgetArea AreaOf(TBindable* dock) const;

  WindowParts parts_;
  TAppForm& root_;
  int left_ = 276, top_ = 264, width_ = 610, height_ = 435;
  int windowState_ = 0;  // wsNormal, wsMinimized, wsMaximized
  TBindable* activePage_ = nullptr;
  std::vector<TBindable*> sheets_;
  TBindable* dockTop_ = nullptr;
  TBindable* docks_[4] = {};  // top, bottom, left, right around the editor

  struct Bar {
    TBindable* currentDock = nullptr;
    int dockPos = 0, dockRow = 0;
    bool visible = true;
    int height = 0, width = 0;
    bool floating = false;
  };
  Bar syn_, art_, menu_;
  int synListWidth_ = 193, synListHeight_ = 97;
  std::string docksState_, splitState_;  // Qt's saveState, in Base64
};

}  // namespace vb::ui
