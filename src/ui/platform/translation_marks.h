// The marks the interface translator reads from a widget's "tag" property:
// a widget that shows the user's own texts (or names, paths, figures) is
// never translated; a window whose own caption stays translates only what
// it holds. Any thread that owns the object.
#pragma once

#include <QObject>

#include "config/interface_translator.h"

namespace vb::ui {

inline void MarkUntranslated(QObject* object) { object->setProperty("tag", kTagNeverTranslate); }
inline void MarkChildrenOnly(QObject* object) { object->setProperty("tag", kTagChildrenOnly); }

}  // namespace vb::ui
