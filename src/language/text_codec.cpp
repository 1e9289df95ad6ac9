/*
 * Converts text between Windows-1251 and a declared encoding. UTF-8 and CP1251 are handled
 * directly; every other encoding goes through the system's iconv. Names are first mapped to the
 * spelling iconv expects. The constructor accepts an encoding only if it keeps ASCII and iconv can
 * open converters both ways. Each conversion opens its own converter, so the codec keeps no
 * conversion state.
 */
#include "language/text_codec.h"

#include <cerrno>

#include <iconv.h>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

// The names dictionaries use that the system's converter spells otherwise.
std::string IconvName(const std::string& upper) {
  if (upper == "MICROSOFT-CP1251" || upper == "WINDOWS-1251" || upper == "CP-1251") return "CP1251";
  // Drops "MICROSOFT-", ten characters, so "MICROSOFT-CP1252" becomes "CP1252".
  if (upper.rfind("MICROSOFT-CP", 0) == 0) return upper.substr(10);
  // "WINDOWS-1250" becomes "CP1250".
  if (upper.rfind("WINDOWS-", 0) == 0) return "CP" + upper.substr(8);
  if (upper.rfind("ISO8859-", 0) == 0) return "ISO-8859-" + upper.substr(8);
  return upper;
}

// Owns one iconv descriptor and closes it only if opening it succeeded; copying is deleted so it
// is never closed twice.
class TIconv {
 public:
  TIconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TIconv() {
    if (Valid()) iconv_close(cd_);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  // iconv_open reports failure by returning (iconv_t)-1, not null.
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

// The 8-bit encodings dictionaries and thesauri are written in: each keeps
// ASCII as it is, so line breaks and "|" mean what they say. Anything else
// (UTF-16, EBCDIC, ...) is not a dictionary's encoding.
bool IsAsciiCompatible(const std::string& name) {
  for (const char* prefix : {"ISO-8859-", "KOI8-", "CP125", "TIS-620", "TIS620", "ISCII"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

TTextCodec::TTextCodec(std::string_view encoding) : name_(Trim(encoding)) {
  const std::string upper = AnsiUpperCase(name_);
  if (upper == "UTF-8" || upper == "UTF8") {
    kind_ = Kind::Utf8;
    return;
  }
  iconvName_ = IconvName(upper);
  if (iconvName_ == "CP1251") {
    kind_ = Kind::Cp1251;
    return;
  }
  // Both directions are test-opened here, so a later failed open in Convert comes from the system,
  // not from an unknown name.
  if (name_.empty() || !IsAsciiCompatible(iconvName_) ||
      !TIconv(iconvName_.c_str(), "CP1251").Valid() ||
      !TIconv("CP1251", iconvName_.c_str()).Valid())
    throw ELanguageDataError("unknown encoding \"" + name_ + "\"");
}

std::optional<std::string> TTextCodec::ToCp1251(std::string_view text) const {
  switch (kind_) {
    case Kind::Utf8:
      // A character CP1251 lacks gives nothing rather than a substitute.
      if (FirstUnconvertibleUtf8(text)) return std::nullopt;
      return Utf8ToCp1251(text);
    case Kind::Cp1251:
      return std::string(text);
    case Kind::Other:
      break;
  }
  return Convert(text, "CP1251", iconvName_.c_str());
}

std::optional<std::string> TTextCodec::FromCp1251(std::string_view text) const {
  switch (kind_) {
    case Kind::Utf8:
      return Cp1251ToUtf8(text);
    case Kind::Cp1251:
      return std::string(text);
    case Kind::Other:
      break;
  }
  return Convert(text, iconvName_.c_str(), "CP1251");
}

std::optional<std::string> TTextCodec::Convert(std::string_view text, const char* to,
                                               const char* from) const {
  TIconv cd(to, from);
  if (!cd.Valid()) return std::nullopt;
  // First guess at the output size; it grows below when iconv runs out of room.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outAt = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd.Get(), &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) {
      // EILSEQ (no such character) or EINVAL (input cut in the middle of a character) ends the
      // conversion with nothing.
      if (errno != E2BIG) return std::nullopt;  // a character the other side lacks
      const size_t used = static_cast<size_t>(outAt - out.data());
      // Doubling may move the buffer, so the output pointer is rebuilt from the count of bytes
      // already written.
      out.resize(out.size() * 2);
      outAt = out.data() + used;
      outLeft = out.size() - used;
    }
  }
  out.resize(static_cast<size_t>(outAt - out.data()));
  return out;
}

}  // namespace vb
