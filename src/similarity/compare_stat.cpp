#include "similarity/compare_stat.h"

namespace vb {

void TCompareStat::AddResult(int32_t percent) { AddStatValue(stat_, percent); }

}  // namespace vb
