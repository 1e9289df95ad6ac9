#include "config/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool ReadFileContents(const std::string& path, std::string& bytes, std::string* reason) {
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
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      if (reason) *reason = ErrorText(saved);
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  std::string reason;
  if (ReadFileContents(path, bytes, &reason)) return true;
  if (error) *error = "Cannot read file \"" + path + "\": " + reason;
  return false;
}

namespace {

// Temporary names of a save into `target`: "." + file name + "." + six
// characters, in the target's folder.
bool IsTemporaryNameOf(const std::string& entry, const std::string& fileName) {
  const std::string stem = "." + fileName + ".";
  return entry.size() == stem.size() + 6 && entry.compare(0, stem.size(), stem) == 0;
}

// A save killed between creating its temporary name and the rename leaves
// that name behind; the next save of the same target removes it. Names
// younger than a minute may belong to a save still under way elsewhere and
// are left alone.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& fileName) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryNameOf(name, fileName)) continue;
    std::error_code e2;
    if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
    const auto written = fs::last_write_time(it->path(), e2);
    if (!e2 && now - written > std::chrono::seconds(60)) fs::remove(it->path(), e2);
  }
}

// Six characters for a temporary name.
std::string RandomSuffix() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<uint64_t> counter{0};
  uint64_t v = (static_cast<uint64_t>(::getpid()) << 32) ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  std::string out;
  for (int i = 0; i < 6; ++i) {
    out += kChars[v % 62];
    v = v / 62 ^ (v << 29);
  }
  return out;
}

// Writes, sets the mode and syncs; errno is kept on failure.
bool FillAndSync(int fd, std::string_view bytes, mode_t mode) {
  return WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, bool createFolders,
                         std::string* error) {
  if (path.empty()) return Fail(error, path, "no file name");
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) return Fail(error, path, ec.message());
    target = resolved;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (createFolders && !fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec)
      return Fail(error, path, "cannot create folder \"" + folder.string() + "\": " + ec.message());
  }

  mode_t mode = DefaultFileMode();
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Fail(error, path, "it is a folder");
    if (!S_ISREG(existing.st_mode)) return Fail(error, path, "it is not a regular file");
    // The rename would replace a file its owner has made read-only.
    if ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
      return Fail(error, path, "the file is read-only");
    mode = existing.st_mode & 07777;
  }
  const std::string fileName = target.filename().string();
  RemoveStaleTemporaries(folder, fileName);

  // Preferably an unnamed file that gets its temporary name only once it is
  // complete, so a save killed while writing leaves nothing behind.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  std::string tempPath;
  bool ok = true;
  int saved = 0;
  if (fd >= 0) {
    ok = FillAndSync(fd, bytes, mode);
    saved = errno;
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; ok && attempt < 100; ++attempt) {
      tempPath = (folder / ("." + fileName + "." + RandomSuffix())).string();
      if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
        break;
      saved = errno;
      tempPath.clear();
      if (saved != EEXIST) ok = false;
    }
    if (ok && tempPath.empty()) ok = false;
  } else {
    std::string tempName = (folder / ("." + fileName + ".XXXXXX")).string();
    std::vector<char> temp(tempName.begin(), tempName.end());
    temp.push_back('\0');
    fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(error, path, std::strerror(errno));
    tempPath = temp.data();
    ok = FillAndSync(fd, bytes, mode);
    saved = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    return Fail(error, path, std::strerror(saved));
  }
  return true;
}

}  // namespace vb
