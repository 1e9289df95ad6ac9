// How the window tells the user that something failed: one critical
// message with an OK button, shown through a message presenter (the
// window's presenter closes progress windows first). GUI thread only.
#pragma once

#include <QString>

#include "config/msg_array.h"

namespace vb::ui {

// The message of a failure: "ErrorBox", the program's caption, the text.
TMsgDialog ErrorDialog(const QString& text);

}  // namespace vb::ui
