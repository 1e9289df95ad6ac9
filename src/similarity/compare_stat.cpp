#include "similarity/compare_stat.h"

#include <algorithm>

namespace vb {

void TCompareStat::AddResult(int32_t percent, int32_t otherIndex) {
  const int32_t key = otherIndex + 1;
  // The command records the rows in ascending order, so the usual case is an
  // append that needs no lookup; otherwise the key is searched for.
  auto found = keys_.end();
  if (!ascending_)
    found = std::find(keys_.begin(), keys_.end(), key);
  else if (!keys_.empty() && key <= keys_.back())
    found = std::lower_bound(keys_.begin(), keys_.end(), key);
  if (found != keys_.end() && *found == key) {
    matches_[static_cast<size_t>(found - keys_.begin())] = percent;
  } else {
    if (!keys_.empty() && key < keys_.back()) ascending_ = false;
    keys_.push_back(key);
    matches_.push_back(percent);
  }
  AddStatValue(stat_, percent);
}

}  // namespace vb
