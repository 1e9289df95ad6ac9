// Reading the files a command works on: a whole file as bytes, or a text file
// turned into the core's Windows-1251 from the encoding it was written in.
// Failures are TInputError "<path>: <what went wrong>". Any thread.
#pragma once

#include <stdexcept>
#include <string>

namespace vb {

class TInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// UTF-8 input that does not convert exactly to Windows-1251.
class TUnconvertibleText : public TInputError {
 public:
  using TInputError::TInputError;
};

// How a text file is written: Windows-1251 (taken as it is), UTF-8 that must
// convert exactly, or UTF-8 where '?' stands for what does not convert.
enum class TTextEncoding { Cp1251, Utf8, Utf8Lossy };

// Reads a whole file; TInputError when it cannot (a folder, a FIFO or device,
// no permission).
std::string ReadFileBytes(const std::string& path);

// Reads a text file and converts it to Windows-1251 when it is UTF-8 (a
// leading byte-order mark is dropped). With Utf8, bytes that are not UTF-8
// or a character Windows-1251 cannot hold are a TUnconvertibleText naming the
// file and the byte offset of the first one.
std::string ReadInputText(const std::string& path, TTextEncoding encoding);

}  // namespace vb
