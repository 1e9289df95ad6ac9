#include "config/atomic_file.h"

#include "config/file_kind.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>

namespace vb {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const std::string& path, const std::string& reason) {
  if (error) *error = "Cannot write file \"" + path + "\": " + reason;
  return false;
}

// Writes everything or reports errno.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t DefaultFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The system's text for an error number (safe from any thread).
std::string ErrorText(int error) {
  char buffer[256] = {};
  const auto text = strerror_r(error, buffer, sizeof buffer);
  if constexpr (std::is_same_v<decltype(text), char* const>)
    return text;  // the GNU form returns its text
  else
    return buffer;
}

}  // namespace

bool ReadFileContents(const std::string& path, std::string& bytes, std::string* reason,
                      TProgressSink* progress) {
  bytes.clear();
  // Opened without waiting, so a FIFO or device is refused instead of
  // blocking the reader for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (reason) *reason = ErrorText(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (reason) *reason = "it is not a regular file";
    return false;
  }
  auto fail = [&](const std::string& why) {
    ::close(fd);
    if (reason) *reason = why;
    bytes.clear();
    bytes.shrink_to_fit();
    return false;
  };
  // The file is read straight into the string: sized once from the file's
  // length (one byte more, to see the end at once), grown only when the
  // file grows while it is read.
  const auto expected = static_cast<int64_t>(S_ISREG(st.st_mode) ? st.st_size : 0);
  size_t capacity = static_cast<size_t>(expected) + 1;
  if (capacity < 65536) capacity = 65536;
  bytes.resize(capacity);
  size_t used = 0;
  constexpr size_t kStep = size_t{1} << 20;  // progress and cancel between these
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const size_t want = std::min(bytes.size() - used, kStep);
    ssize_t n = ::read(fd, bytes.data() + used, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrorText(errno));
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
    if (progress) {
      progress->Progress(static_cast<int64_t>(used), std::max(expected, static_cast<int64_t>(used)),
                         std::string());
      if (progress->Cancelled()) return fail(kReadCancelled);
    }
  }
  ::close(fd);
  bytes.resize(used);
  if (bytes.capacity() > used + used / 4 + 65536) bytes.shrink_to_fit();
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  std::string reason;
  if (ReadFileContents(path, bytes, &reason)) return true;
  if (error) *error = "Cannot read file \"" + path + "\": " + reason;
  return false;
}

namespace {

// The temporary name of a save into folder/NAME: ".NAME.velbrook-" and six
// characters from kNameChars. Only names of exactly this form are ever
// removed as leftovers, so a user's ".NAME.backup" or ".NAME.old-v1" is
// never touched.
constexpr char kTempMarker[] = ".velbrook-";
constexpr char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;

// The longest file name the system takes; a temporary name that would be
// longer keeps only the start of the file's name.
constexpr size_t kNameMax = NAME_MAX;

std::string TemporaryStem(const std::string& fileName) {
  const size_t room = kNameMax - 1 - (sizeof kTempMarker - 1) - kSuffixLength;
  return "." + fileName.substr(0, room) + kTempMarker;
}

bool IsTemporaryNameOf(const std::string& entry, const std::string& fileName) {
  const std::string stem = TemporaryStem(fileName);
  if (entry.size() != stem.size() + kSuffixLength || entry.compare(0, stem.size(), stem) != 0)
    return false;
  return entry.find_first_not_of(kNameChars, stem.size()) == std::string::npos;
}

// A save killed between naming its temporary file and the rename leaves that
// name behind; the next save of the same target removes it. Only a regular
// file of this program's exact temporary name, owned by this user, with one
// name and older than a minute (a younger one may belong to a save still
// under way elsewhere) is removed.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& fileName) {
  std::error_code ec;
  const time_t now = ::time(nullptr);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryNameOf(name, fileName)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        st.st_uid != ::geteuid() || now - st.st_mtime <= 60)
      continue;
    ::unlink(it->path().c_str());
  }
}

// Six characters for a temporary name.
std::string RandomSuffix() {
  static std::atomic<uint64_t> counter{0};
  uint64_t v = (static_cast<uint64_t>(::getpid()) << 32) ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  std::string out;
  for (size_t i = 0; i < kSuffixLength; ++i) {
    out += kNameChars[v % 62];
    v = v / 62 ^ (v << 29);
  }
  return out;
}

// What a replaced file keeps: its permissions, and its owner and group
// where this process may give them (root may; a user may keep a group he
// is in).
struct Keep {
  mode_t Mode = 0;
  bool Existed = false;
  uid_t Owner = 0;
  gid_t Group = 0;
};

// Gives the new file the old one's owner and group as far as allowed; a
// change this user may not make leaves the new file his own.
void KeepOwner(int fd, const Keep& keep) {
  if (!keep.Existed || (keep.Owner == ::geteuid() && keep.Group == ::getegid())) return;
  if (::fchown(fd, keep.Owner, keep.Group) == 0) return;
  [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), keep.Group);
}

// Writes, gives owner, group and mode (the mode last: a change of owner
// clears the set-user bits) and (when asked) syncs; errno is kept on failure.
bool FillFile(int fd, std::string_view bytes, const Keep& keep, bool sync) {
  if (!WriteAll(fd, bytes)) return false;
  KeepOwner(fd, keep);
  return ::fchmod(fd, keep.Mode) == 0 && (!sync || ::fsync(fd) == 0);
}

// Makes a complete temporary copy of the new content in `folder`, named
// for `fileName`: an unnamed file named only once it is complete where the
// file system allows, else a named one from the start. Its name in
// `tempPath`; false with errno kept on failure (nothing then left).
bool WriteTemporary(const fs::path& folder, const std::string& fileName, std::string_view bytes,
                    const Keep& keep, bool sync, std::string& tempPath) {
  tempPath.clear();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  bool ok = true;
  int saved = 0;
  if (fd >= 0) {
    ok = FillFile(fd, bytes, keep, sync);
    saved = errno;
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; ok && attempt < 100; ++attempt) {
      tempPath = (folder / (TemporaryStem(fileName) + RandomSuffix())).string();
      if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
        break;
      saved = errno;
      tempPath.clear();
      if (saved != EEXIST) ok = false;
    }
    if (ok && tempPath.empty()) ok = false;
  } else {
    std::string tempName = (folder / (TemporaryStem(fileName) + "XXXXXX")).string();
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');
    fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    tempPath = temp.data();
    ok = FillFile(fd, bytes, keep, sync);
    saved = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    tempPath.clear();
    errno = saved;
  }
  return ok;
}

// A file with more than one name (hard links) is written in place, so that
// every name sees the new text. The complete new text is first kept beside
// it under a temporary name, the file's room is reserved (a full disk then
// stops the save before anything changed), and the copy goes only once the
// file holds the new text; a save killed half way leaves the copy.
bool WriteInPlace(const fs::path& target, const fs::path& folder, std::string_view bytes,
                  const Keep& keep, bool sync, std::string& reason) {
  std::string copy;
  if (!WriteTemporary(folder, target.filename().string(), bytes, keep, sync, copy)) {
    reason = ErrorText(errno);
    return false;
  }
  int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    reason = ErrorText(errno);
    ::unlink(copy.c_str());
    return false;
  }
  if (!bytes.empty()) {
    const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
      reason = ErrorText(reserved);
      ::close(fd);
      ::unlink(copy.c_str());
      return false;
    }
  }
  bool ok = WriteAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
            (!sync || ::fsync(fd) == 0);
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    reason = ErrorText(saved) + "; the file was partly written, its new text is kept in \"" + copy +
             "\"";
    return false;
  }
  ::unlink(copy.c_str());
  return true;
}

}  // namespace

bool IsTemporaryFileName(const std::string& entry, const std::string& fileName) {
  return IsTemporaryNameOf(entry, fileName);
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const TReplaceOptions& options, std::string* reason) {
  auto fail = [&](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  if (path.empty()) return fail("no file name");
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) return fail(ec.message());
    target = resolved;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (options.CreateFolders && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot create folder \"" + folder.string() + "\": " + ec.message());
  }

  if (auto refusal = WriteTargetRefusal(path, true, options.MayWriteInUse)) return fail(*refusal);
  Keep keep;
  keep.Mode = DefaultFileMode();
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    keep.Mode = existing.st_mode & 07777;
    keep.Existed = true;
    keep.Owner = existing.st_uid;
    keep.Group = existing.st_gid;
  }
  const std::string fileName = target.filename().string();
  if (options.RemoveLeftovers) RemoveStaleTemporaries(folder, fileName);
  if (keep.Existed && existing.st_nlink > 1) {
    std::string why;
    return WriteInPlace(target, folder, bytes, keep, options.Sync, why) || fail(why);
  }

  std::string tempPath;
  if (!WriteTemporary(folder, fileName, bytes, keep, options.Sync, tempPath))
    return fail(ErrorText(errno));
  if (::rename(tempPath.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(tempPath.c_str());
    return fail(ErrorText(saved));
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool createFolders,
                         std::string* error, unsigned mayWriteInUse) {
  TReplaceOptions options;
  options.CreateFolders = createFolders;
  options.MayWriteInUse = mayWriteInUse;
  std::string reason;
  if (ReplaceFileContents(path, bytes, options, &reason)) return true;
  return Fail(error, path, reason);
}

}  // namespace vb
