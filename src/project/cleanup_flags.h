// TCleanupFlags: the four clean-up options of a project (menu items
// mDeleteSpaces, mInsSpace, mDelExtraSpaces, mCapSent), all checked in a new
// project. A plain value, copied whole into the settings of a run; any thread
// may read its own copy.
#pragma once

namespace vb {

struct TCleanupFlags {
  bool DeleteSpaces = true;
  bool InsertSpaces = true;
  bool DeleteExtraSpaces = true;
  bool CapitalizeSentences = true;
};

}  // namespace vb
