// Opens a file or an address with the desktop's own opener. Never builds a
// command line from a file name or an address. GUI thread.
#pragma once

#include <string>

namespace vb::ui {

// Option bits: resolve a bare file name against the program's data folders
// (its own folder, share/velbrook beside it, then the installed data
// folder); do not try the fallback of an Internet shortcut's address.
inline constexpr int kResolveInProgramDir = 1;
inline constexpr int kNoFallback = 2;

// False for an empty target, a file that does not exist, or when the
// desktop could not open it. A ".url" shortcut whose own opening fails opens
// the address it holds instead (unless kNoFallback).
bool OpenFileOrUrl(const std::string& target, int options, const std::string& programDir);
// The first of the program's data folders (as kResolveInProgramDir) that
// holds `name`, as a path to it; empty when none does.
std::string FindProgramFile(const std::string& name, const std::string& programDir);
// The "URL" value of an Internet shortcut's "InternetShortcut" section.
std::string ReadUrlShortcut(const std::string& file);

}  // namespace vb::ui
