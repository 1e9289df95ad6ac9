/*
 * Keeps a process-wide list of (owner, role, path) entries behind one mutex. SetFilesInUse and
 * DropFilesInUse edit it, and FileInUseRefusal matches a path's device and inode against each
 * entry. Paths are stored as given and resolved only when checked, so an entry whose file is
 * absent matches nothing.
 */
#include "config/files_in_use.h"

#include <sys/stat.h>

#include <mutex>

namespace vb {
namespace {

struct Entry {
  TFileInUseOwner Owner;
  TFileInUse Role;
  std::string Path;
};

// Function-local statics are built on first use, so the lock and list exist before any caller
// needs them.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

const char* RoleText(TFileInUse role) {
  switch (role) {
    case TFileInUse::Project:
      return "the project in use";
    case TFileInUse::Settings:
      return "a settings file in use";
    case TFileInUse::Language:
      return "the language file in use";
  }
  return "a file in use";
}

}  // namespace

void SetFilesInUse(TFileInUseOwner owner, TFileInUse role, const std::vector<std::string>& files) {
  std::lock_guard<std::mutex> guard(Lock());
  auto& entries = Entries();
  // The old entries of this owner and role are removed first, so repeating a call with the same
  // list never duplicates entries.
  std::erase_if(entries, [&](const Entry& e) { return e.Owner == owner && e.Role == role; });
  for (const std::string& file : files)
    if (!file.empty()) entries.push_back({owner, role, file});
}

void DropFilesInUse(TFileInUseOwner owner) {
  std::lock_guard<std::mutex> guard(Lock());
  std::erase_if(Entries(), [&](const Entry& e) { return e.Owner == owner; });
}

std::optional<std::string> FileInUseRefusal(const std::string& path, unsigned mayWrite) {
  struct stat target {};
  // An empty or absent target matches no entry and is never refused here.
  if (path.empty() || ::stat(path.c_str(), &target) != 0) return std::nullopt;
  // Copied first, so that no file is looked at under the lock.
  std::vector<Entry> entries;
  {
    std::lock_guard<std::mutex> guard(Lock());
    entries = Entries();
  }
  for (const Entry& e : entries) {
    // A role the writer owns is skipped: mayWrite 1 passes Project entries but still checks
    // Settings and Language.
    if (mayWrite & static_cast<unsigned>(e.Role)) continue;
    struct stat in {};
    if (::stat(e.Path.c_str(), &in) == 0 && in.st_dev == target.st_dev &&
        in.st_ino == target.st_ino)
      return std::string("it is ") + RoleText(e.Role) + " (" + e.Path + ")";
  }
  return std::nullopt;
}

}  // namespace vb
