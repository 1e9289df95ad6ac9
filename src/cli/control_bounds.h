// A number option that stands for a setting of the Multiply tab takes that
// control's range: a value outside it is a usage error naming the option.
#pragma once

#include <cstdint>
#include <string_view>

#include "cli/args.h"

namespace vb::cli {

// The option's value, or `current` when it is not given; `control` names the
// tab's control (for example "spGenCnt") whose minimum and maximum apply.
int32_t ControlBoundedOption(const TArgs& args, const char* option, std::string_view control,
                             int32_t current);

}  // namespace vb::cli
