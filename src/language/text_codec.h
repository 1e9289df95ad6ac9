// Conversion between the program's Windows-1251 text and the encoding a
// dictionary or thesaurus declares (UTF-8, KOI8-R, ISO8859-1, ...). A text
// that the other side cannot hold converts to nothing rather than to
// question marks, so that no wrong word is looked up or stored. A codec is
// immutable once made; any thread may use it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// A dictionary or thesaurus that cannot be used: missing, unreadable,
// damaged, or in an encoding the system does not know. The text says which
// file and why.
class ELanguageDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TTextCodec {
 public:
  // Throws ELanguageDataError for an encoding the system cannot convert.
  explicit TTextCodec(std::string_view encoding);

  // The encoding's name as given (trimmed).
  const std::string& Name() const { return name_; }

  std::optional<std::string> ToCp1251(std::string_view text) const;
  std::optional<std::string> FromCp1251(std::string_view text) const;

 private:
  enum class Kind { Utf8, Cp1251, Other };
  std::optional<std::string> Convert(std::string_view text, const char* to, const char* from) const;

  std::string name_;
  std::string iconvName_;
  Kind kind_ = Kind::Other;
};

}  // namespace vb
