// Whole-file reads and crash-safe whole-file writes for the stores of the
// settings binder: a write goes to a temporary file in the same folder that
// then replaces the target in one rename, so a reader sees either the old or
// the new file, never a torn one.
#pragma once

#include <string>
#include <string_view>

#include "threads/progress.h"

namespace vb {

// Reads the whole file as bytes. False when it cannot be opened or read;
// `reason` then holds the system's text ("No such file or directory"), or
// "it is not a regular file" for a FIFO, device or socket, which is refused
// at once instead of waited on. With `progress`, the bytes read so far are
// reported (of the file's size) every megabyte, and a cancel there stops the
// read: false with `reason` set to kReadCancelled and `bytes` empty.
bool ReadFileContents(const std::string& path, std::string& bytes, std::string* reason,
                      TProgressSink* progress = nullptr);

// The reason a read stopped because its progress sink was cancelled.
inline constexpr char kReadCancelled[] = "cancelled";

// The same, with `error` naming the file as well: Cannot read file "x": reason.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error);

// How ReplaceFileContents works: make missing folders first, sync the new
// content to disk before the rename (saves of settings and projects; a
// long run writing thousands of articles leaves that to the system), and
// remove temporary names an older killed save of the same file left; the
// roles of files in use this writer owns (TFileInUse bits: the settings
// store its settings files, the project binder its project), which every
// other writer refuses.
struct TReplaceOptions {
  bool CreateFolders = false;
  bool Sync = true;
  bool RemoveLeftovers = true;
  unsigned MayWriteInUse = 0;
};

// Replaces the file's content with `bytes` as WriteFileAtomically says,
// never removing the old file before the new content is complete. False
// with `reason` (the system's text, "the file is read-only", "it is a FIFO,
// not a regular file") on any failure; the old file is then as it was.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const TReplaceOptions& options, std::string* reason);

// True when `entry` is a temporary name a save of `fileName` makes:
// "." + fileName + ".velbrook-" + six letters or digits, the file's name
// cut short where the whole would pass the system's longest name.
bool IsTemporaryFileName(const std::string& entry, const std::string& fileName);

// Replaces the file's content with `bytes`. A new file gets the usual
// permissions (0666 less the umask), a replaced one keeps its own, and its
// owner and group where this process may give them (a save by root keeps
// the user's file the user's); a symbolic link is followed and its target
// replaced. A file with more than one name (hard links) is written in
// place, so every name keeps seeing it; the new text is kept complete
// beside it until the write has ended. A file in use (the project, the
// settings and language files, by whatever name) is refused unless the
// writer owns it (`mayWriteInUse`). With `createFolders` missing
// folders on the way are made first. False (and `error` set to a message
// naming the file and the reason) on any failure; the old file is then
// left as it was. A file its user may not write (no write permission, as
// for mode 0444) is refused, not replaced. The content is written to an
// unnamed file where the file system allows, named only for the final
// rename, so a killed save leaves nothing; a temporary name left over by
// an older killed save of the same file (this program's exact temporary
// name, a regular file of this user, older than a minute) is removed, and
// no other file ever is.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool createFolders,
                         std::string* error, unsigned mayWriteInUse = 0);

}  // namespace vb
