/*
 * Splits text into lines ending at LF, CR or CR LF, read either from a file in chunks or from a
 * string in memory. TFileLineReader opens the file in its constructor and optionally seeks to an
 * offset; Next then refills the buffer through Fill as needed. consumed_ counts bytes through each
 * returned line's terminator, starting from that offset. A returned view points into the reader's
 * storage, which the file reader's next Next may move or overwrite.
 */
#include "text/line_reader.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

TFileLineReader::TFileLineReader(const std::string& fileName, const std::string& what,
                                 int64_t offset)
    : fileName_(fileName), what_(what) {
  do {
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail("open", errno);
  struct stat st {};
  // A directory becomes EISDIR, so Fail reports it like a system error; any other non-regular file
  // gets its own message below.
  int problem = ::fstat(fd_, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (problem == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFileReadError("Cannot open " + what_ + " \"" + fileName_ +
                         "\": it is not a regular file");
  }
  if (problem == 0 && offset > 0 && ::lseek(fd_, offset, SEEK_SET) < 0) problem = errno;
  if (problem != 0) {
    ::close(fd_);
    fd_ = -1;
    Fail("open", problem);
  }
  size_ = static_cast<int64_t>(st.st_size);
  consumed_ = offset > 0 ? offset : 0;
  buffer_.resize(kChunk);
}

TFileLineReader::~TFileLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

void TFileLineReader::Fail(const char* verb, int error) const {
  throw EFileReadError(std::string("Cannot ") + verb + " " + what_ + " \"" + fileName_ +
                       "\": " + std::strerror(error));
}

bool TFileLineReader::Next(std::string_view& line) {
  for (;;) {
    const char* data = buffer_.data();
    size_t at = start_;
    while (at < end_ && data[at] != '\r' && data[at] != '\n') ++at;
    // A CR at the end of the data may be the first half of CR LF.
    const bool complete = at < end_ && !(data[at] == '\r' && at + 1 == end_ && !eof_);
    // At end of file the unterminated rest is the last line. Text that ends with a terminator
    // yields no extra empty line.
    if (complete || (eof_ && start_ < end_)) {
      line = std::string_view(data + start_, at - start_);
      size_t next = at;
      if (next < end_)
        next += (data[next] == '\r' && next + 1 < end_ && data[next + 1] == '\n') ? 2 : 1;
      consumed_ += static_cast<int64_t>(next - start_);
      start_ = next;
      return true;
    }
    if (eof_) return false;
    Fill();
  }
}

// Moves the unread rest to the front and reads more after it.
void TFileLineReader::Fill() {
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  // Doubles the buffer when less than half a chunk is free, so a line longer than the buffer can
  // still be gathered.
  if (buffer_.size() - end_ < kChunk / 2) buffer_.resize(buffer_.size() * 2);  // a very long line
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
  } while (got < 0 && errno == EINTR);
  if (got < 0) Fail("read", errno);
  // A read of 0 bytes marks end of file; the next Next then hands out whatever is left.
  if (got == 0) eof_ = true;
  end_ += static_cast<size_t>(got);
}

// Follows the same line rules as the file reader, e.g. "a\r\nb" gives "a" then "b", and "a\n"
// gives only "a".
bool TMemoryLineReader::Next(std::string_view& line) {
  if (at_ >= text_.size()) return false;
  size_t end = at_;
  while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
  line = text_.substr(at_, end - at_);
  if (end < text_.size())
    end += (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1;
  at_ = end;
  return true;
}

}  // namespace vb
