// TRegistryHive: the keys and values of one root and their text form.
#include <cstdio>

#include "config/registry_store.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

// The first line that is neither empty nor a ";" comment must equal this text exactly after
// right-trimming, and Text writes it first, followed by an empty line.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// Names and texts that fit on one line of the file as they are.
bool FitsOnLine(std::string_view text) {
  // The three-character view keeps the NUL, which a plain literal would end at; SetValue refuses a
  // name holding any of these bytes, and FormatValue writes such a text as hex(1) bytes.
  return text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

// Only backslash and quote are escaped, the two escapes ParseQuoted accepts; for example a"b is
// written as "a\"b".
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

// Lower-case digits, two per byte, separated by commas without spaces; bytes 0x0A and 0xFF give
// "0a,ff", and empty data gives an empty string.
std::string HexBytes(std::string_view data) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i) out += ',';
    const unsigned char b = static_cast<unsigned char>(data[i]);
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

// A string holding a NUL, CR or LF goes out as hex(1), which ParseValueData reads back as type 1
// with the same bytes. A DWord of 4 bytes 0a 00 00 00 gives "dword:0000000a".
std::string FormatValue(const TRegValue& v) {
  char buffer[32];
  switch (v.type) {
    case TRegType::String:
      if (FitsOnLine(v.data)) return Quote(v.data);
      return "hex(1):" + HexBytes(v.data);
    case TRegType::DWord:
      if (v.data.size() == 4) {
        uint32_t n = 0;
        // Walks from the last byte to the first, so the little-endian bytes build their number.
        for (int i = 3; i >= 0; --i)
          n = (n << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(i)]);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", n);
        return buffer;
      }
      break;
    case TRegType::Binary:
      return "hex:" + HexBytes(v.data);
    default:
      break;
  }
  // Reached for ExpandString, for unknown types and for a DWord whose data is not 4 bytes; type 2
  // gives "hex(2):" followed by its bytes. The 32-byte buffer holds even "hex(ffffffff):".
  std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<uint32_t>(v.type));
  return buffer + HexBytes(v.data);
}

// Reads a quoted text at `pos` (which holds the opening quote).
bool ParseQuoted(std::string_view line, size_t& pos, std::string& out) {
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (pos + 1 >= line.size() || (line[pos + 1] != '\\' && line[pos + 1] != '"')) return false;
      c = line[++pos];
    }
    out += c;
  }
  return false;
}

bool ParseHexNumber(std::string_view text, uint32_t& value) {
  // At most 8 digits, so the value fits in 32 bits; an empty text fails.
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    int d = HexDigitValue(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

bool ParseHexBytes(std::string_view text, std::string& out) {
  out.clear();
  // A blank text means no bytes; each comma-separated piece must trim to exactly two hex digits,
  // so "0a, ff" gives two bytes and "a" fails.
  std::string t = Trim(text);
  if (t.empty()) return true;
  for (const std::string& piece : SplitByString(t, ",")) {
    std::string byte = Trim(piece);
    if (byte.size() != 2 || HexDigitValue(byte[0]) < 0 || HexDigitValue(byte[1]) < 0) return false;
    out += static_cast<char>(HexDigitValue(byte[0]) * 16 + HexDigitValue(byte[1]));
  }
  return true;
}

bool ParseValueData(std::string_view text, TRegValue& value) {
  if (!text.empty() && text.front() == '"') {
    size_t pos = 0;
    // After the closing quote only what Trim removes may follow.
    if (!ParseQuoted(text, pos, value.data) || !Trim(text.substr(pos)).empty()) return false;
    value.type = TRegType::String;
    return true;
  }
  if (text.substr(0, 6) == "dword:") {
    uint32_t n = 0;
    if (!ParseHexNumber(Trim(text.substr(6)), n)) return false;
    value.type = TRegType::DWord;
    value.data.clear();
    // Stores the number as 4 little-endian bytes: dword:0000000a gives 0a 00 00 00.
    for (int i = 0; i < 4; ++i) value.data += static_cast<char>((n >> (8 * i)) & 0xFF);
    return true;
  }
  if (text.substr(0, 4) == "hex:") {
    value.type = TRegType::Binary;
    return ParseHexBytes(text.substr(4), value.data);
  }
  if (text.substr(0, 4) == "hex(") {
    size_t close = text.find("):");
    uint32_t type = 0;
    if (close == std::string_view::npos || !ParseHexNumber(text.substr(4, close - 4), type))
      return false;
    // The number between "hex(" and "):" is kept even when TRegType names no such value, so
    // unknown types come back out as the same hex(n).
    value.type = static_cast<TRegType>(type);
    return ParseHexBytes(text.substr(close + 2), value.data);
  }
  return false;
}

}  // namespace

TRegistryHive::TRegistryHive(std::string rootName) : rootName_(std::move(rootName)) {
  // The root key has the empty path and the empty sort key. It is put back after every clear, so
  // the empty path is always found; Text leaves it out while it holds no values.
  keys_[SortKey({})] = Key{};
}

std::string TRegistryHive::SortKey(const std::vector<std::string>& path) {
  // "\x01" between names sorts a key's children right after it.
  std::string key;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i) key += '\x01';
    key += AnsiUpperCase(path[i]);
  }
  return key;
}

TRegistryHive::Key* TRegistryHive::Find(const std::vector<std::string>& path) {
  auto it = keys_.find(SortKey(path));
  return it == keys_.end() ? nullptr : &it->second;
}

const TRegistryHive::Key* TRegistryHive::Find(const std::vector<std::string>& path) const {
  auto it = keys_.find(SortKey(path));
  return it == keys_.end() ? nullptr : &it->second;
}

bool TRegistryHive::KeyExists(const std::vector<std::string>& path) const {
  return Find(path) != nullptr;
}

void TRegistryHive::CreateKey(const std::vector<std::string>& path) {
  // Adds each missing prefix of the path, spelt as in this call. Keys already present keep their
  // first spelling and do not mark the hive modified.
  std::vector<std::string> partial;
  for (const std::string& name : path) {
    partial.push_back(name);
    auto [it, inserted] = keys_.try_emplace(SortKey(partial));
    if (inserted) {
      it->second.path = partial;
      modified_ = true;
    }
  }
}

const TRegValue* TRegistryHive::FindValue(const std::vector<std::string>& path,
                                          std::string_view name) const {
  const Key* key = Find(path);
  if (!key) return nullptr;
  for (const auto& [n, v] : key->values)
    if (AnsiSameText(n, name)) return &v;
  return nullptr;
}

// Names match without regard to case. Writing a value equal to the stored one leaves the hive
// unmodified, and a new name goes after the key's existing values.
void TRegistryHive::SetValue(const std::vector<std::string>& path, std::string_view name,
                             TRegValue value) {
  if (!FitsOnLine(name)) throw ERegistryError("Invalid value name");
  Key* key = Find(path);
  if (!key) throw ERegistryError("Key does not exist");
  for (auto& [n, v] : key->values) {
    if (AnsiSameText(n, name)) {
      if (!(v == value)) {
        v = std::move(value);
        modified_ = true;
      }
      return;
    }
  }
  key->values.emplace_back(std::string(name), std::move(value));
  modified_ = true;
}

// Removes the first case-insensitive match; SetValue and Parse keep one entry per name.
bool TRegistryHive::DeleteValue(const std::vector<std::string>& path, std::string_view name) {
  Key* key = Find(path);
  if (!key) return false;
  for (auto it = key->values.begin(); it != key->values.end(); ++it) {
    if (AnsiSameText(it->first, name)) {
      key->values.erase(it);
      modified_ = true;
      return true;
    }
  }
  return false;
}

std::vector<std::string> TRegistryHive::ValueNames(const std::vector<std::string>& path) const {
  std::vector<std::string> names;
  if (const Key* key = Find(path))
    for (const auto& entry : key->values) names.push_back(entry.first);
  return names;
}

// Keys come out in map order, so parents come before children; every key with a path gets its line
// even with no values, so empty keys survive a round trip. The empty name is written as @, and
// lines end with CRLF.
std::string TRegistryHive::Text() const {
  std::string out(kHeader);
  out += "\r\n\r\n";
  for (const auto& [sortKey, key] : keys_) {
    if (key.path.empty() && key.values.empty()) continue;
    out += '[' + rootName_;
    for (const std::string& name : key.path) out += '\\' + name;
    out += "]\r\n";
    for (const auto& [name, value] : key.values)
      out += (name.empty() ? std::string("@") : Quote(name)) + '=' + FormatValue(value) + "\r\n";
    out += "\r\n";
  }
  return out;
}

bool TRegistryHive::Parse(std::string_view text, std::string* error) {
  // Starts from an empty hive; `fail` empties it again to the bare root.
  keys_.clear();
  keys_[SortKey({})] = Key{};
  modified_ = false;
  auto fail = [&](size_t lineNo, const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    keys_.clear();
    keys_[SortKey({})] = Key{};
    return false;
  };

  std::vector<std::string> lines = SplitLines(text);
  bool headerSeen = false;
  Key* current = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t lineNo = i + 1;
    // Only the right side is trimmed, so a line's first character decides its kind; ";" comment
    // lines are skipped even before the header.
    std::string line = TrimRight(lines[i]);
    if (line.empty() || line.front() == ';') continue;
    if (!headerSeen) {
      if (line != kHeader) return fail(lineNo, "not a registry file");
      headerSeen = true;
      continue;
    }
    if (line.front() == '[') {
      if (line.back() != ']') return fail(lineNo, "bad key line");
      std::string inner = line.substr(1, line.size() - 2);
      std::vector<std::string> names = SplitByString(inner, "\\");
      // The first name must be this root's name in any case: [HKEY_CURRENT_USER\Software] read
      // into the HKEY_CURRENT_USER hive gives the path {"Software"}.
      if (!AnsiSameText(names.front(), rootName_)) return fail(lineNo, "key outside " + rootName_);
      names.erase(names.begin());
      for (const std::string& n : names)
        if (n.empty()) return fail(lineNo, "empty key name");
      // CreateKey marks the hive modified, which is cleared again once the whole text is read.
      CreateKey(names);
      current = Find(names);
      continue;
    }
    if (!current) return fail(lineNo, "value outside a key");
    std::string name;
    size_t pos = 0;
    // "@" stands for the empty (default) value name.
    if (line.front() == '@') {
      pos = 1;
    } else if (line.front() != '"' || !ParseQuoted(line, pos, name)) {
      return fail(lineNo, "bad value name");
    }
    if (pos >= line.size() || line[pos] != '=') return fail(lineNo, "\"=\" expected");
    std::string data = line.substr(pos + 1);
    // Long hex lists go on over lines that end with a backslash.
    if (data.substr(0, 3) == "hex") {
      // Each trailing backslash is dropped and the next line, trimmed, is appended, so "hex:0a,\"
      // followed by "ff" reads as "hex:0a,ff". Errors still cite the value's first line.
      while (!data.empty() && data.back() == '\\' && i + 1 < lines.size()) {
        data.pop_back();
        data += Trim(lines[++i]);
      }
    }
    TRegValue value;
    if (!ParseValueData(data, value)) return fail(lineNo, "bad value data");
    bool exists = false;
    // A name repeated within one key keeps its first position and takes the last data.
    for (auto& [n, v] : current->values) {
      if (AnsiSameText(n, name)) {
        v = std::move(value);
        exists = true;
        break;
      }
    }
    if (!exists) current->values.emplace_back(std::move(name), std::move(value));
  }
  modified_ = false;
  return true;
}

}  // namespace vb
