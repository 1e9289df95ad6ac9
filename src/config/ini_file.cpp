/*
 * Holds an INI file as a list of sections, each with its raw lines in file order. The constructor
 * or FromBytes fills the list through Parse; reads and writes find a section and then its first
 * key line. Writes set modified_, and UpdateFile writes the whole Text() back only when that flag
 * is set and the original read did not fail.
 */
#include "config/ini_file.h"

#include "config/files_in_use.h"

#include <sys/stat.h>

#include "config/atomic_file.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

// The name of a key line: the text before the first "="; a line without
// "=" is no key line.
std::optional<std::string_view> KeyName(std::string_view line) {
  // Only the first "=" splits the line, so "a=b=c" has key "a" and value "b=c".
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return line.substr(0, eq);
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  struct stat st {};
  // A missing file is not a read error: the object starts empty, and a later UpdateFile creates
  // the file.
  if (::stat(fileName_.c_str(), &st) != 0) return;  // a new file
  std::string bytes;
  if (!ReadWholeFile(fileName_, bytes, &readError_)) return;
  Parse(bytes);
}

TIniFile TIniFile::FromBytes(std::string fileName, std::string_view bytes) {
  TIniFile ini;
  ini.fileName_ = std::move(fileName);
  ini.Parse(bytes);
  return ini;
}

void TIniFile::Parse(std::string_view bytes) {
  Section* current = nullptr;
  bool skipping = false;  // inside a repeated section
  size_t pos = 0;
  while (pos < bytes.size()) {
    // One line: up to CR, LF or CR LF (or the end).
    size_t end = pos;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    // Blank lines and a line holding only the 0x1A byte are dropped, so a rewrite loses blank
    // lines; Text adds one after each section.
    if (line.empty() || line == "\x1A") continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      const std::string_view name = line.substr(1, line.size() - 2);
      // A repeated header sets skipping, and every line up to the next header is discarded, not
      // merged into the first section.
      if (FindSection(name)) {
        skipping = true;
        current = nullptr;
      } else {
        skipping = false;
        sections_.push_back(Section{std::string(name), {}});
        // The pointer is taken after push_back and only used until the next header, which is the
        // only place sections_ grows during Parse.
        current = &sections_.back();
      }
      continue;
    }
    // Lines before the first header have no section and are dropped; other non-key lines are kept
    // verbatim.
    if (current && !skipping) current->lines.emplace_back(line);
  }
}

TIniFile::Section* TIniFile::FindSection(std::string_view name) {
  for (Section& s : sections_)
    if (AnsiSameText(s.name, name)) return &s;
  return nullptr;
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  for (const Section& s : sections_)
    if (AnsiSameText(s.name, name)) return &s;
  return nullptr;
}

int TIniFile::FindKeyLine(const Section& section, std::string_view key) {
  for (size_t i = 0; i < section.lines.size(); ++i) {
    auto name = KeyName(section.lines[i]);
    // The first matching line wins; a later line with the same key is never read or replaced.
    if (name && AnsiSameText(*name, key)) return static_cast<int>(i);
  }
  return -1;
}

bool TIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return ValueView(section, key).has_value();
}

std::optional<std::string_view> TIniFile::ValueView(std::string_view section,
                                                    std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  int i = FindKeyLine(*s, key);
  if (i < 0) return std::nullopt;
  const std::string_view line = s->lines[static_cast<size_t>(i)];
  // find cannot fail here, because FindKeyLine only matches lines that contain "=".
  return line.substr(line.find('=') + 1);
}

std::optional<std::string> TIniFile::ReadValue(std::string_view section,
                                               std::string_view key) const {
  auto value = ValueView(section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  auto value = ReadValue(section, key);
  return value ? *value : std::string(defaultValue);
}

std::vector<std::string> TIniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  Section* s = FindSection(section);
  if (!s) {
    sections_.push_back(Section{std::string(section), {}});
    s = &sections_.back();
  }
  int i = FindKeyLine(*s, key);
  if (i < 0) {
    s->lines.push_back(std::move(line));
    modified_ = true;
  } else if (s->lines[static_cast<size_t>(i)] != line) {
    s->lines[static_cast<size_t>(i)] = std::move(line);
    modified_ = true;
  }
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return;
  int i = FindKeyLine(*s, key);
  if (i < 0) return;
  s->lines.erase(s->lines.begin() + i);
  modified_ = true;
}

std::string TIniFile::Text() const {
  size_t size = 0;
  for (const Section& s : sections_) {
    // The 6 bytes cover "[", "]\r\n" and the blank "\r\n" after a section; each line adds its CR
    // LF.
    size += s.name.size() + 6;
    for (const std::string& line : s.lines) size += line.size() + 2;
  }
  std::string out;
  out.reserve(size);
  for (const Section& s : sections_) {
    // A section without lines is left out, so one emptied by DeleteKey disappears from the file.
    if (s.lines.empty()) continue;
    out.append("[").append(s.name).append("]\r\n");
    for (const std::string& line : s.lines) out.append(line).append("\r\n");
    out.append("\r\n");
  }
  return out;
}

bool TIniFile::UpdateFile(std::string* error) {
  if (!modified_) return true;
  if (!readError_.empty()) {
    // Never replace a file whose content we could not see.
    if (error) *error = readError_;
    return false;
  }
  // INI files written back are projects, saved by their own binder.
  if (!WriteFileAtomically(fileName_, Text(), false, error,
                           static_cast<unsigned>(TFileInUse::Project)))
    return false;
  // The flag is cleared only after a successful write, so a failed save is attempted again by the
  // next UpdateFile.
  modified_ = false;
  return true;
}

}  // namespace vb
