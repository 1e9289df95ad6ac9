#include "config/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <type_traits>
#include <filesystem>
#include <system_error>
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
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (reason) *reason = ErrorText(errno);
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
    if (ec) return Fail(error, path, "cannot create folder \"" + folder.string() + "\": " + ec.message());
  }

  mode_t mode = DefaultFileMode();
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Fail(error, path, "it is a folder");
    mode = existing.st_mode & 07777;
  }

  std::string tempName = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> temp(tempName.begin(), tempName.end());
  temp.push_back('\0');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(error, path, std::strerror(errno));
  const char* tempPath = temp.data();

  bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(tempPath, target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(tempPath);
    return Fail(error, path, std::strerror(saved));
  }
  return true;
}

}  // namespace vb
