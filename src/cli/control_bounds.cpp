/*
 * Reads an integer option, defaulting to the current setting, bounded by the named generation
 * control's minimum and maximum.
 */
#include "cli/control_bounds.h"

#include "generation/clone_options.h"

namespace vb::cli {

int32_t ControlBoundedOption(const TArgs& args, const char* option, std::string_view control,
                             int32_t current) {
  const TGenControl* c = FindGenerationControl(control);
  return static_cast<int32_t>(args.IntOr(option, current, c->Min, c->Max));
}

}  // namespace vb::cli
