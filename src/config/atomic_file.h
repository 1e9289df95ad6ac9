// Whole-file reads and crash-safe whole-file writes for the stores of the
// settings binder: a write goes to a temporary file in the same folder that
// then replaces the target in one rename, so a reader sees either the old or
// the new file, never a torn one.
#pragma once

#include <string>
#include <string_view>

namespace vb {

// Reads the whole file as bytes. False when it cannot be opened or read;
// `reason` then holds the system's text ("No such file or directory"), or
// "it is not a regular file" for a FIFO, device or socket, which is refused
// at once instead of waited on.
bool ReadFileContents(const std::string& path, std::string& bytes, std::string* reason);

// The same, with `error` naming the file as well: Cannot read file "x": reason.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error);

// Replaces the file's content with `bytes`. A new file gets the usual
// permissions (0666 less the umask), a replaced one keeps its own; a symbolic
// link is followed and its target replaced. With `createFolders` missing
// folders on the way are made first. False (and `error` set to a message
// naming the file and the reason) on any failure; the old file is then
// left as it was. A file its user may not write (no write permission, as
// for mode 0444) is refused, not replaced. The content is written to an
// unnamed file where the file system allows, named only for the final
// rename, so a killed save leaves nothing; temporary names left over by an
// older killed save of the same file are removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool createFolders,
                         std::string* error);

}  // namespace vb
