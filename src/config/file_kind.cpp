/*
 * Decides whether a writer may write at a path by checking in a fixed order: whether anything is
 * there, whether it resolves to a regular file by its stat type bits, whether it is a registered
 * file in use, and finally its write permission.
 */
#include "config/file_kind.h"

#include "config/files_in_use.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vb {

std::string FileKindName(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG:
      return {};
    case S_IFDIR:
      return "a folder";
    case S_IFIFO:
      return "a FIFO";
    case S_IFCHR:
      return "a character device";
    case S_IFBLK:
      return "a block device";
    case S_IFSOCK:
      return "a socket";
    default:
      return "not a regular file";
  }
}

std::optional<std::string> WriteTargetRefusal(const std::string& path, bool checkReadOnly,
                                              unsigned mayWriteInUse) {
  struct stat link {};
  // lstat looks at the entry itself, so a dangling link gets past this line and fails only at the
  // following stat.
  if (::lstat(path.c_str(), &link) != 0) return std::nullopt;  // nothing there yet
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "it is a symbolic link to nothing";
  const std::string kind = FileKindName(st.st_mode);
  // The catch-all kind is reworded so it is not doubled: S_IFDIR gives "it is a folder, not a
  // regular file".
  if (!kind.empty())
    return kind == "not a regular file" ? "it is not a regular file"
                                        : "it is " + kind + ", not a regular file";
  if (auto inUse = FileInUseRefusal(path, mayWriteInUse)) return inUse;
  // A file its owner made read-only is not written, not even by root.
  if (checkReadOnly && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
    return "the file is read-only";
  return std::nullopt;
}

}  // namespace vb
