// TRecentFiles: the recent-projects list (mruPrjFiles): at most six full
// file names, newest first, no file twice (names compared without regard to
// case).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/notifier.h"

namespace vb {

// The full path of a file name: made absolute against the current folder,
// "." and ".." resolved; an empty name stays empty.
std::string ExpandFileName(std::string_view fileName);

class TRecentFiles {
 public:
  static constexpr size_t kMaxCount = 6;

  const std::vector<std::string>& Items() const { return items_; }
  // Replaces the list (stored settings); entries beyond the sixth are dropped.
  void SetItems(std::vector<std::string> items);
  // Expands the name; an entry for the same file moves to the top and takes
  // the new spelling, otherwise the name goes in at the top; entries beyond
  // the sixth are dropped. An empty name is ignored.
  void Add(std::string_view fileName);
  // Removes the entry for that file, if any; true when one was removed.
  bool Remove(std::string_view fileName);
  // Position of the entry for that file, or -1.
  int IndexOf(std::string_view fileName) const;
  // Heard after every change of the list.
  TNotifier<>& ChangeListeners() { return changeListeners_; }

 private:
  std::vector<std::string> items_;
  TNotifier<> changeListeners_;
};

}  // namespace vb
