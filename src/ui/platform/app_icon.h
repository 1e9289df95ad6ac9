// The program's icon and desktop identity for its windows: the icons built
// into the velbrook executable, else the installed icon theme's "velbrook".
// Call once on the GUI thread after the QApplication is made.
#pragma once

namespace vb::ui {

void SetApplicationIcon();

}  // namespace vb::ui
