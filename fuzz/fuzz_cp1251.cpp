// The edges between Windows-1251 and UTF-8: every Windows-1251 text survives
// the round trip; the decoder agrees with a plain reading of the UTF-8 rules
// (shortest form, no surrogates, nothing above U+10FFFF), so an overlong form
// never becomes the character it spells; the first unconvertible offset is
// exact; a file read as UTF-8 is refused at that offset, or read lossily
// with '?' there; and whatever goes to a terminal is well-formed UTF-8.
#include <optional>
#include <string>

#include "app/input_text.h"
#include "cli/io.h"
#include "fuzz_support.h"
#include "text/cp1251.h"

namespace {

using vb::fuzz::Check;

// The UTF-8 rules read plainly: the character at `pos`, or nothing.
std::optional<std::pair<char32_t, size_t>> Reference(std::string_view s, size_t pos) {
  const auto b = static_cast<unsigned char>(s[pos]);
  size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || pos + len > s.size()) return std::nullopt;
  char32_t cp = len == 1 ? b : b & (0x7Fu >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[pos + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return std::make_pair(cp, len);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Windows-1251 -> UTF-8 -> Windows-1251 gives every byte back.
  const std::string utf8 = vb::Cp1251ToUtf8(bytes);
  Check(vb::IsWellFormedUtf8(utf8), "Cp1251ToUtf8 made ill-formed UTF-8");
  Check(!vb::FirstUnconvertibleUtf8(utf8), "a Windows-1251 character did not convert back");
  Check(vb::Utf8ToCp1251(utf8) == bytes, "Windows-1251 round trip lost bytes");

  // The input as UTF-8: one decoder step per output byte, in agreement with
  // the plain rules.
  const std::string converted = vb::Utf8ToCp1251(bytes);
  const std::optional<size_t> firstBad = vb::FirstUnconvertibleUtf8(bytes);
  size_t out = 0;
  bool wellFormed = true;
  for (size_t i = 0; i < bytes.size(); ++out) {
    const vb::TUtf8Char ch = vb::DecodeUtf8Char(bytes, i);
    const auto ref = Reference(bytes, i);
    Check(ch.Valid == ref.has_value(), "the decoder and the UTF-8 rules disagree");
    Check(ch.Length >= 1 && i + ch.Length <= bytes.size(), "a decoder step out of bounds");
    if (ref) {
      Check(ch.CodePoint == ref->first && ch.Length == ref->second, "a character decoded wrongly");
    } else {
      wellFormed = false;
      Check(out < converted.size() && converted[out] == '?', "ill-formed UTF-8 did not become '?'");
    }
    if (!firstBad || i < *firstBad)
      Check(ch.Valid && out < converted.size() && (converted[out] != '?' || ch.CodePoint == '?'),
            "a character before the first bad offset was not converted");
    i += ch.Length;
  }
  Check(out == converted.size(), "output length differs from the decoder steps");
  Check(wellFormed == vb::IsWellFormedUtf8(bytes), "IsWellFormedUtf8 disagrees with the decoder");
  if (firstBad) {
    Check(*firstBad < bytes.size(), "first bad offset past the end");
    Check(!vb::FirstUnconvertibleUtf8(bytes.substr(0, *firstBad)), "text before the offset is bad");
    const vb::TUtf8Char at = vb::DecodeUtf8Char(bytes, *firstBad);
    Check(!at.Valid || at.CodePoint >= 0x80, "an ASCII character reported as unconvertible");
  } else {
    Check(vb::Cp1251ToUtf8(converted) == bytes, "UTF-8 round trip lost characters");
  }

  // Reading the bytes as a UTF-8 file: refused at the same offset, or the
  // lossy conversion.
  if (size <= 4096) {
    const std::string path = vb::fuzz::WriteScratch("in.txt", bytes);
    const bool bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::string body = bom ? bytes.substr(3) : bytes;
    const std::optional<size_t> bad = vb::FirstUnconvertibleUtf8(body);
    try {
      Check(vb::ReadInputText(path, vb::TTextEncoding::Utf8) == vb::Utf8ToCp1251(body),
            "a strict read differs from the conversion");
      Check(!bad, "a strict read accepted an unconvertible text");
    } catch (const vb::TUnconvertibleText& e) {
      Check(bad.has_value(), "a strict read refused a convertible text");
      const std::string offset = "byte " + std::to_string(*bad + (bom ? 3 : 0)) + " ";
      Check(std::string(e.what()).find(offset) != std::string::npos, "wrong offset reported");
    }
    Check(vb::ReadInputText(path, vb::TTextEncoding::Utf8Lossy) == vb::Utf8ToCp1251(body),
          "a lossy read differs from the conversion");
  }

  // What goes to a terminal is well-formed UTF-8, and text that already is
  // UTF-8 goes as it is.
  const std::string shown = vb::cli::ForTerminal(bytes);
  Check(vb::IsWellFormedUtf8(shown), "ForTerminal made ill-formed UTF-8");
  if (vb::IsWellFormedUtf8(bytes)) Check(shown == bytes, "ForTerminal changed UTF-8 text");
  const std::string terminal = vb::cli::ForTerminalCodeset(bytes, "UTF-8");
  Check(vb::IsWellFormedUtf8(terminal), "a UTF-8 terminal got ill-formed text");
  return 0;
}
