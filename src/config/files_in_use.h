// The files the program reads and keeps in use while it runs: the open
// project, the settings files, the article language's word list and the
// interface language file. No writer may replace one of them by any other
// name (a symbolic or hard link, another spelling): they are told apart by
// what a path resolves to (device and inode), checked each time a file is
// written. Only the file's own store may write it (the project binder its
// project, the settings store its settings). Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vb {

enum class TFileInUse : unsigned {
  Project = 1,
  Settings = 2,
  Language = 4,
};

// Who keeps a list of files in use (a project, an application context);
// its entries are replaced together and dropped when it goes.
using TFileInUseOwner = const void*;

// Replaces the files `owner` holds in `role` (empty names are skipped; an
// empty list drops them).
void SetFilesInUse(TFileInUseOwner owner, TFileInUse role, const std::vector<std::string>& files);
// Drops every file `owner` holds.
void DropFilesInUse(TFileInUseOwner owner);

// Why `path` must not be written: "it is the project in use (PATH)", "it is
// a settings file in use (PATH)", "it is the language file in use (PATH)",
// when what it resolves to (existing, links followed) is one of the files in
// use; nothing otherwise. `mayWrite` lists the roles (TFileInUse bits) the
// writer owns.
std::optional<std::string> FileInUseRefusal(const std::string& path, unsigned mayWrite = 0);

}  // namespace vb
