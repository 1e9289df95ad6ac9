// Line-by-line reading of text that may be large: a file streamed through a
// buffer of its own, or text already in memory. CR, LF or CR LF end a line;
// a final line break starts no further line. Only the current line and what
// follows it in the buffer are held. One reader belongs to one thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// A file that cannot be opened or read; the text names the file and the
// system's reason.
class EFileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TLineSource {
 public:
  virtual ~TLineSource() = default;
  // The next line, valid until the next call; false at the end.
  virtual bool Next(std::string_view& line) = 0;
  // Bytes taken so far (line breaks included) and in all, for progress.
  virtual int64_t Consumed() const = 0;
  virtual int64_t Size() const = 0;
};

class TFileLineReader : public TLineSource {
 public:
  // Opens a regular file (a FIFO or device is refused, not waited on) and
  // starts reading at byte `offset`. `what` names the file's role in
  // messages ("Cannot open dictionary ..."). Throws EFileReadError.
  TFileLineReader(const std::string& fileName, const std::string& what, int64_t offset = 0);
  ~TFileLineReader() override;
  TFileLineReader(const TFileLineReader&) = delete;
  TFileLineReader& operator=(const TFileLineReader&) = delete;

  bool Next(std::string_view& line) override;
  int64_t Consumed() const override { return consumed_; }
  int64_t Size() const override { return size_; }

 private:
  static constexpr size_t kChunk = 1 << 16;

  [[noreturn]] void Fail(const char* verb, int error) const;
  void Fill();

  std::string fileName_, what_;
  int fd_ = -1;
  int64_t size_ = 0;
  int64_t consumed_ = 0;
  std::string buffer_;
  size_t start_ = 0, end_ = 0;
  bool eof_ = false;
};

// The same over text held by the caller, which must outlive the reader.
class TMemoryLineReader : public TLineSource {
 public:
  explicit TMemoryLineReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) override;
  int64_t Consumed() const override { return static_cast<int64_t>(at_); }
  int64_t Size() const override { return static_cast<int64_t>(text_.size()); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace vb
