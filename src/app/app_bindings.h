// The application settings binder's binding list ("Wreg1"): every setting
// of the main window with its key under "\Software\Tesselin\Velbrook", in the
// order the binder reads them. Lines whose component a front end does not
// publish bind nothing and leave their stored values alone.
#pragma once

#include <string>
#include <vector>

namespace vb {

const std::vector<std::string>& ApplicationBindingLines();

}  // namespace vb
