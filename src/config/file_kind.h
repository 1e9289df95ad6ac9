// What stands at a path a writer is about to write: a writer replaces or
// fills regular files only and refuses anything else (a folder, a FIFO, a
// device, a socket, a dangling link), naming the path and what it is. Any
// thread.
#pragma once

#include <optional>
#include <string>

namespace vb {

// "a folder", "a FIFO", "a character device", "a block device", "a socket"
// or "not a regular file" for the type bits of a stat mode; empty for a
// regular file.
std::string FileKindName(unsigned mode);

// Why a writer must not write at `path`, or nothing when the path is free or
// holds a regular file (symbolic links are followed): "it is a FIFO, not a
// regular file", "it is a symbolic link to nothing", and, when `readOnly`
// is checked, "the file is read-only" for a file without write permission;
// and a file in use (the project, settings or language file, however the
// path reaches it) unless the writer owns that role (`mayWriteInUse`, the
// TFileInUse bits).
std::optional<std::string> WriteTargetRefusal(const std::string& path, bool checkReadOnly = true,
                                              unsigned mayWriteInUse = 0);

}  // namespace vb
