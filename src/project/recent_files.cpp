/*
 * Keeps the list of recent project files, newest first and capped at kMaxCount, and notifies
 * listeners on each change. Entries are matched by their absolute, normalised path without regard
 * to case.
 */
#include "project/recent_files.h"

#include <filesystem>
#include <system_error>

#include "text/cp1251.h"

namespace vb {

std::string ExpandFileName(std::string_view fileName) {
  if (fileName.empty()) return {};
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(fileName), error);
  if (error) path = std::filesystem::path(fileName);
  // For example, "a/./b/../c" becomes absolute with the "." and "b/.." parts dropped.
  return path.lexically_normal().string();
}

void TRecentFiles::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Items set here are kept as given, not expanded, and only cut to kMaxCount.
  if (items_.size() > kMaxCount) items_.resize(kMaxCount);
  changeListeners_.Notify();
}

int TRecentFiles::IndexOf(std::string_view fileName) const {
  const std::string expanded = ExpandFileName(fileName);
  for (size_t i = 0; i < items_.size(); ++i)
    if (AnsiSameText(ExpandFileName(items_[i]), expanded)) return static_cast<int>(i);
  return -1;
}

void TRecentFiles::Add(std::string_view fileName) {
  std::string expanded = ExpandFileName(fileName);
  if (expanded.empty()) return;
  const int existing = IndexOf(expanded);
  // A name already listed moves to the front instead of appearing twice.
  if (existing >= 0) items_.erase(items_.begin() + existing);
  items_.insert(items_.begin(), std::move(expanded));
  if (items_.size() > kMaxCount) items_.resize(kMaxCount);
  changeListeners_.Notify();
}

bool TRecentFiles::Remove(std::string_view fileName) {
  const int existing = IndexOf(fileName);
  if (existing < 0) return false;
  items_.erase(items_.begin() + existing);
  changeListeners_.Notify();
  return true;
}

}  // namespace vb
