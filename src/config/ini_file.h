// An INI file held in memory: read whole when opened, written back whole
// (atomically, CR LF, bytes as they are) only when something changed.
// Sections and keys are matched without regard to case; the first of
// duplicate sections is the one read and the only one written back; key
// lines are "name=value" with nothing trimmed or unquoted; lines no write
// touches survive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class TIniFile {
 public:
  // Reads the file when it exists; a file that cannot be read leaves the
  // object empty and records ReadError() (such a file is never overwritten).
  explicit TIniFile(std::string fileName);

  // An INI file named `fileName` holding `bytes` already read (nothing is
  // read from disk; a write goes to `fileName`).
  static TIniFile FromBytes(std::string fileName, std::string_view bytes);

  const std::string& FileName() const { return fileName_; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The value of the first line of that key, or nothing.
  std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
  // The same without a copy; valid until the file is next changed.
  std::optional<std::string_view> ValueView(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  std::vector<std::string> SectionNames() const;

  // Replaces the key's line in place when its text differs, or appends it to
  // the section (a new section goes at the end).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line when there is one.
  void DeleteKey(std::string_view section, std::string_view key);

  bool Modified() const { return modified_; }
  // The file as it would be written.
  std::string Text() const;
  // Writes the file when it was changed. False, with `error` set to the file
  // name and the reason, when that write fails; true otherwise.
  bool UpdateFile(std::string* error = nullptr);

  // Set when an existing file could not be read.
  const std::string& ReadError() const { return readError_; }

 private:
  TIniFile() = default;
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };

  void Parse(std::string_view bytes);
  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  static int FindKeyLine(const Section& section, std::string_view key);

  std::string fileName_;
  std::vector<Section> sections_;
  std::string readError_;
  bool modified_ = false;
};

}  // namespace vb
