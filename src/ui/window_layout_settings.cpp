/*
 * Binds the main window's layout to the application form's settings and moves it between the form
 * and the widgets. The constructor registers fields by address, so the binder reads into and
 * writes from this object's members. CaptureFromWidgets fills them from the window before saving,
 * and ApplyToWidgets puts them back after loading, fitting the stored geometry onto a screen. The
 * older per-bar values are applied first, and then Qt's saved states of the Article docks and the
 * splitter, where present, override them. AddBindingLines makes sure the binder's component list
 * holds the lines for the floating flag and these two states.
 */
#include "ui/window_layout_settings.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

namespace vb::ui {
namespace {

// Indexed by the pages widget's tab index: CaptureFromWidgets stores sheets_[currentIndex], and
// ApplyToWidgets selects the tab at the stored sheet's position.
const char* const kSheetNames[] = {"tsArticle", "tsLinks", "tsGen", "tsResults", "tsCompare"};
// kDockNames and kAreas are parallel, so docks_[i] stands for the area kAreas[i].
const char* const kDockNames[] = {"dockArtTop", "dockArtBottom", "dockArtLeft", "dockArtRight"};
const Qt::DockWidgetArea kAreas[] = {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea,
                                     Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea};

}  // namespace

void WindowLayoutSettings::AddBindingLines(TWreg& binder) {
  // A line is appended only when it is missing, so repeated calls, or a binder that already has
  // the lines, leave no duplicates.
  std::vector<std::string> lines = binder.Components();
  for (const char* line :
       {"tbSyn.Floating,Toolbars\\Syn\\Floating", "ArticleDocks.State,Toolbars\\Docks\\State",
        "splArt.State,Toolbars\\Syn\\Split"})
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  binder.SetComponents(std::move(lines));
}

WindowLayoutSettings::WindowLayoutSettings(TAppForm& root, WindowParts parts)
    : parts_(parts), root_(root) {
  root.AddInt("Left", &left_);
  root.AddInt("Top", &top_);
  root.AddInt("Width", &width_);
  root.AddInt("Height", &height_);
  root.AddEnum("WindowState", &windowState_, {"wsNormal", "wsMinimized", "wsMaximized"});
  for (const char* name : kSheetNames) sheets_.push_back(&root.AddWindowComponent(name));
  // The first sheet is the active page when nothing is stored.
  activePage_ = sheets_.front();
  root.AddWindowComponent("pcPages").AddComponentRef("ActivePage", &activePage_);
  dockTop_ = &root.AddWindowComponent("dockTop");
  for (int i = 0; i < 4; ++i) docks_[i] = &root.AddWindowComponent(kDockNames[i]);

  // Defaults for settings that hold no values: the Synonyms bar at the bottom dock with its size,
  // the article buttons at the top dock, and the menu at the window's top.
  syn_.currentDock = docks_[1];
  syn_.dockPos = -4;
  syn_.height = 97;
  syn_.width = 576;
  art_.currentDock = docks_[0];
  menu_.currentDock = dockTop_;
  menu_.dockPos = 4;
  // Each bar gets a component with its dock, position, row and visibility; only tbSyn also has
  // size and floating fields.
  auto publish = [&root](const char* name, Bar& bar, bool sized, bool floats) {
    TSimpleComponent& c = root.AddWindowComponent(name);
    c.AddComponentRef("CurrentDock", &bar.currentDock);
    c.AddInt("DockPos", &bar.dockPos);
    c.AddInt("DockRow", &bar.dockRow);
    c.AddBool("Visible", &bar.visible);
    if (sized) {
      c.AddInt("Height", &bar.height);
      c.AddInt("Width", &bar.width);
    }
    if (floats) c.AddBool("Floating", &bar.floating);
  };
  publish("tbSyn", syn_, true, true);
  publish("tbArtButtons", art_, false, false);
  publish("tbMenu", menu_, false, false);
  TSimpleComponent& list = root.AddWindowComponent("lbSynWords");
  list.AddInt("Width", &synListWidth_);
  list.AddInt("Height", &synListHeight_);
  // Every dock and toolbar of the Article page, and the split between the
  // Synonyms window's lists, as Qt keeps them.
  root.AddWindowComponent("ArticleDocks").AddString("State", &docksState_);
  root.AddWindowComponent("splArt").AddString("State", &splitState_);
}

TBindable* WindowLayoutSettings::DockComponent(Qt::DockWidgetArea area) const {
  for (int i = 0; i < 4; ++i)
    if (kAreas[i] == area) return docks_[i];
  return nullptr;
}

TBindable* WindowLayoutSettings::ToolbarDockComponent(Qt::ToolBarArea area) const {
  switch (area) {
    case Qt::TopToolBarArea:
      return docks_[0];
    case Qt::BottomToolBarArea:
      return docks_[1];
    case Qt::LeftToolBarArea:
      return docks_[2];
    case Qt::RightToolBarArea:
      return docks_[3];
    default:
      return nullptr;
  }
}

Qt::DockWidgetArea WindowLayoutSettings::AreaOf(TBindable* dock) const {
  for (int i = 0; i < 4; ++i)
    if (docks_[i] == dock) return kAreas[i];
  return Qt::NoDockWidgetArea;
}

void WindowLayoutSettings::CaptureFromWidgets() {
  QMainWindow* w = parts_.window;
  // For a maximized or minimized window the normal geometry is stored, so the window reopens at
  // the size it would return to.
  const QRect normal = w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
  const QRect frame = w->frameGeometry();
  // The offset from the frame's origin to the client area; subtracting it stores the frame's
  // top-left. For example, a client at (108,131) in a frame at (100,100) gives an offset of (8,31)
  // and stores left 100 and top 100.
  const QPoint frameOffset = w->geometry().topLeft() - frame.topLeft();
  left_ = normal.left() - frameOffset.x();
  top_ = normal.top() - frameOffset.y();
  width_ = normal.width();
  height_ = normal.height();
  // 0 is normal, 1 minimized and 2 maximized, in the order of the enum names registered in the
  // constructor.
  windowState_ = w->isMaximized() ? 2 : w->isMinimized() ? 1 : 0;
  const int page = parts_.pages->currentIndex();
  // An index outside the sheets, such as -1, stores the first sheet.
  activePage_ = page >= 0 && page < static_cast<int>(sheets_.size())
                    ? sheets_[static_cast<size_t>(page)]
                    : sheets_.front();
  QDockWidget* syn = parts_.synonyms;
  syn_.visible = !syn->isHidden();
  syn_.floating = syn->isFloating();
  // While the bar floats, dockPos and dockRow hold its x and y. When it is docked they get -4 and
  // 0, and its dock area goes into currentDock.
  if (syn->isFloating()) {
    syn_.dockPos = syn->x();
    syn_.dockRow = syn->y();
  } else {
    syn_.currentDock = DockComponent(parts_.articleDocks->dockWidgetArea(syn));
    syn_.dockPos = -4;
    syn_.dockRow = 0;
  }
  syn_.width = syn->width();
  syn_.height = syn->height();
  art_.currentDock = ToolbarDockComponent(parts_.articleDocks->toolBarArea(parts_.articleToolbar));
  // A toolbar area outside the four falls back to the top dock.
  if (!art_.currentDock) art_.currentDock = docks_[0];
  art_.visible = !parts_.articleToolbar->isHidden();
  menu_.currentDock = dockTop_;
  menu_.visible = w->menuBar() ? !w->menuBar()->isHidden() : true;
  docksState_ = parts_.articleDocks->saveState().toBase64().toStdString();
  splitState_ = parts_.synonymSplitter->saveState().toBase64().toStdString();
  const QList<int> sizes = parts_.synonymSplitter->sizes();
  // Only a positive first size is kept, so a collapsed or not yet laid out splitter leaves the
  // previously stored extent.
  if (!sizes.isEmpty() && sizes.front() > 0) {
    if (parts_.synonymSplitter->orientation() == Qt::Horizontal)
      synListWidth_ = sizes.front();
    else
      synListHeight_ = sizes.front();
  }
}

namespace {

// The available area of the screen that shows most of `wanted`, else of the
// primary screen; empty when there is no screen.
QRect AvailableAreaFor(const QRect& wanted) {
  // bestArea starts below zero so the first screen is taken even with no overlap; on a tie the
  // primary screen wins.
  QRect best;
  qint64 bestArea = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(wanted);
    const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (area > bestArea || (area == bestArea && screen == QGuiApplication::primaryScreen())) {
      bestArea = area;
      best = screen->availableGeometry();
    }
  }
  // When no screen overlaps the rectangle, the primary screen's area is used; with no screen at
  // all the result stays empty.
  if (bestArea <= 0 && QGuiApplication::primaryScreen())
    best = QGuiApplication::primaryScreen()->availableGeometry();
  return best;
}

// `wanted` made to fit into `area`: no larger, and moved inside it.
QRect FitInto(QRect wanted, const QRect& area) {
  // An empty area leaves the rectangle unchanged.
  if (area.isEmpty()) return wanted;
  wanted.setSize(wanted.size().boundedTo(area.size()));
  // The clamp bounds are ordered because the size was already bounded to the area. For example, in
  // an area 1920 wide, a window 800 wide at left 1500 becomes clamp(1500, 0, 1120), which is 1120.
  wanted.moveLeft(std::clamp(wanted.left(), area.left(), area.right() + 1 - wanted.width()));
  wanted.moveTop(std::clamp(wanted.top(), area.top(), area.bottom() + 1 - wanted.height()));
  return wanted;
}

}  // namespace

void WindowLayoutSettings::ApplyToWidgets() {
  QMainWindow* w = parts_.window;
  // Stored values may be anything: the window opens inside the available
  // area of a screen, never larger than it (a huge stored size would ask
  // for gigabytes of window memory).
  constexpr int kFar = 1'000'000;  // keeps the arithmetic below in range
  const QRect stored(std::clamp(left_, -kFar, kFar), std::clamp(top_, -kFar, kFar),
                     std::clamp(width_, 1, kFar), std::clamp(height_, 1, kFar));
  const QRect screenArea = AvailableAreaFor(stored);
  // The minimum size is lowered to the screen's size, so that growing to the minimum below cannot
  // push the window past the screen.
  if (!screenArea.isEmpty()) w->setMinimumSize(w->minimumSize().boundedTo(screenArea.size()));
  const QSize minimum = w->minimumSize();
  // A stored size below the minimum is grown to it, and then the rectangle is fitted into the
  // screen's area.
  const QRect placed =
      FitInto(QRect(stored.topLeft(), stored.size().expandedTo(minimum)), screenArea);
  w->resize(placed.size());
  w->move(placed.topLeft());
  // Only the maximized state is restored, so a stored minimized state opens the window normal.
  if (windowState_ == 2) w->setWindowState(Qt::WindowMaximized);
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i] == activePage_) parts_.pages->setCurrentIndex(static_cast<int>(i));

  QDockWidget* syn = parts_.synonyms;
  Qt::DockWidgetArea area = AreaOf(syn_.currentDock);
  // An unknown or missing dock component puts the Synonyms window at the bottom.
  if (area == Qt::NoDockWidgetArea) area = Qt::BottomDockWidgetArea;
  // The window is added to a dock area before it is made floating, so it has an area to dock back
  // into.
  parts_.articleDocks->addDockWidget(area, syn);
  if (syn_.floating) {
    syn->setFloating(true);
    // dockPos and dockRow are read as the floating window's x and y, as CaptureFromWidgets stored
    // them; a stored size that is not positive keeps the current size.
    QRect place(std::clamp(syn_.dockPos, -kFar, kFar), std::clamp(syn_.dockRow, -kFar, kFar),
                syn_.width > 0 ? std::min(syn_.width, kFar) : syn->width(),
                syn_.height > 0 ? std::min(syn_.height, kFar) : syn->height());
    place = FitInto(place, AvailableAreaFor(place));
    syn->resize(place.size());
    syn->move(place.topLeft());
  } else {
    // Top and bottom docks are sized by height, side docks by width.
    const bool across = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    const int extent = across ? syn_.height : syn_.width;
    if (extent > 0)
      parts_.articleDocks->resizeDocks({syn}, {extent}, across ? Qt::Vertical : Qt::Horizontal);
  }
  syn->setVisible(syn_.visible);

  Qt::ToolBarArea barArea = Qt::TopToolBarArea;
  const Qt::DockWidgetArea artArea = AreaOf(art_.currentDock);
  if (artArea == Qt::BottomDockWidgetArea)
    barArea = Qt::BottomToolBarArea;
  else if (artArea == Qt::LeftDockWidgetArea)
    barArea = Qt::LeftToolBarArea;
  else if (artArea == Qt::RightDockWidgetArea)
    barArea = Qt::RightToolBarArea;
  // The toolbar goes to the area of its stored dock component, and to the top for anything else.
  parts_.articleDocks->addToolBar(barArea, parts_.articleToolbar);
  parts_.articleToolbar->setVisible(art_.visible);
  if (w->menuBar()) w->menuBar()->setVisible(menu_.visible);

  QSplitter* split = parts_.synonymSplitter;
  const int total = split->orientation() == Qt::Horizontal ? split->width() : split->height();
  const int first = split->orientation() == Qt::Horizontal ? synListWidth_ : synListHeight_;
  // The second pane gets the rest of the splitter's extent, but never less than 100 pixels.
  if (first > 0) split->setSizes({first, std::max(total - first, 100)});

  // What Qt kept of the docks, toolbars and split, where it was stored,
  // stands over the older values above.
  if (!docksState_.empty() &&
      parts_.articleDocks->restoreState(
          QByteArray::fromBase64(QByteArray::fromStdString(docksState_))) &&
      syn->isFloating())
    syn->setGeometry(FitInto(syn->geometry(), AvailableAreaFor(syn->geometry())));
  // A stored splitter state, when present, replaces the sizes set above.
  if (!splitState_.empty())
    split->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(splitState_)));
}

}  // namespace vb::ui
