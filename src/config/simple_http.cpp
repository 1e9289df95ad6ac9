#include "config/simple_http.h"

#include "text/strings.h"

namespace vb {

std::string SimpleHttpEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  // Spaces before `lead` form the leading run, spaces from `trail` on the
  // trailing run (a text of spaces only is one run).
  size_t lead = text.find_first_not_of(' ');
  if (lead == std::string_view::npos) lead = text.size();
  size_t trail = text.find_last_not_of(' ');
  trail = trail == std::string_view::npos ? 0 : trail + 1;

  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      out += (i < lead || i >= trail) ? '+' : ' ';
    } else if (c == '%') {
      out += "%%";
    } else if (c == '+' || c < 0x20) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string SimpleHttpDecode(std::string_view text) {
  return DecodeHexEscapes(text, {'%', true, true});
}

}  // namespace vb
