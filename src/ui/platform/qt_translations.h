// Qt's own texts (the standard buttons of message boxes, the file, colour
// and font dialogs, input boxes) in the interface language: installs the
// translation Qt ships for it, when there is one. GUI thread only.
#pragma once

#include <string>

namespace vb::ui {

// `language`: the interface language's code ("RU"); empty or "EN" removes
// an installed translation. True when a translation for the language is
// installed. `folder` empty: the folder of Qt's installed translations.
bool InstallQtTranslations(const std::string& language, const std::string& folder = {});

}  // namespace vb::ui
