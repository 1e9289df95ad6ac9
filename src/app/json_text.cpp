#include "app/json_text.h"

#include <cstdio>

#include "text/cp1251.h"

namespace vb {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  out.reserve(utf8.size() + 2);
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) {
      // JSON is UTF-8: a byte sequence that is not (a file name in another
      // encoding) stands as U+FFFD, so the report stays readable JSON.
      const TUtf8Char ch = DecodeUtf8Char(utf8, i);
      if (ch.Valid)
        out.append(utf8.substr(i, ch.Length));
      else
        out += "\\ufffd";
      i += ch.Length;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

std::string JsonText(std::string_view cp1251) { return JsonString(Cp1251ToUtf8(cp1251)); }

}  // namespace vb
