// The settings registry of this platform: roots kept as files of typed values
// under case-insensitive keys, both in the user's settings folder
// ($XDG_CONFIG_HOME or ~/.config, /velbrook; the folder named by
// $VELBROOK_CONFIG_DIR when it is set): HKEY_CURRENT_USER in user.reg and
// HKEY_LOCAL_MACHINE in machine.reg, over which /etc/velbrook/machine.reg
// lends system-wide defaults that are read, never written. A TRegistry is
// one session: it reads a root's file when first opened and writes the
// changed roots back atomically when flushed. A key may be read when its
// root's file could be read, and created or written only when that file
// could also be written.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class ERegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Root handles, as the platform numbers them.
inline constexpr uint32_t kHKeyClassesRoot = 0x80000000u;
inline constexpr uint32_t kHKeyCurrentUser = 0x80000001u;
inline constexpr uint32_t kHKeyLocalMachine = 0x80000002u;
inline constexpr uint32_t kHKeyUsers = 0x80000003u;
inline constexpr uint32_t kHKeyCurrentConfig = 0x80000005u;

// Value types, as the platform numbers them; a file may hold others (kept
// as they are, shown as hex(n)).
enum class TRegType : uint32_t {
  None = 0,
  String = 1,        // REG_SZ
  ExpandString = 2,  // REG_EXPAND_SZ
  Binary = 3,        // REG_BINARY
  DWord = 4,         // REG_DWORD, 4 bytes little-endian
};

struct TRegValue {
  TRegType type = TRegType::None;
  std::string data;  // texts: the bytes without a terminator
  bool operator==(const TRegValue&) const = default;
};

// Where the roots live.
struct TRegistryLocations {
  std::string userFile;
  std::string machineFile;
  // Read-only defaults under the machine-wide keys: a value missing from
  // machineFile is looked up here. Empty: none.
  std::string machineDefaultsFile;
  // The machine-wide file's folder may be created when missing.
  bool machineFolderMayBeCreated = false;

  // $VELBROOK_CONFIG_DIR/{user,machine}.reg when set (and no defaults),
  // otherwise $XDG_CONFIG_HOME (or ~/.config)/velbrook/{user,machine}.reg
  // with the defaults of /etc/velbrook/machine.reg.
  static TRegistryLocations FromEnvironment();
};

// One root held in memory, with its text form: the registry editor's export
// format ("Windows Registry Editor Version 5.00", "[ROOT\key]" lines,
// "name"="text" with \\ and \" escaped, dword:0000000a, hex:..., hex(2):...),
// texts as Windows-1251 bytes.
class TRegistryHive {
 public:
  explicit TRegistryHive(std::string rootName);

  const std::string& RootName() const { return rootName_; }
  // Replaces the content with the file text. False, with `error` set, for
  // text not in the format (the content is then empty).
  bool Parse(std::string_view text, std::string* error);
  std::string Text() const;

  // Paths are lists of key names below the root; the empty path is the root.
  bool KeyExists(const std::vector<std::string>& path) const;
  // Creates the key and any missing keys above it.
  void CreateKey(const std::vector<std::string>& path);
  const TRegValue* FindValue(const std::vector<std::string>& path, std::string_view name) const;
  // The key must exist; throws ERegistryError for a name the file cannot hold.
  void SetValue(const std::vector<std::string>& path, std::string_view name, TRegValue value);
  bool DeleteValue(const std::vector<std::string>& path, std::string_view name);
  std::vector<std::string> ValueNames(const std::vector<std::string>& path) const;

  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }

 private:
  struct Key {
    std::vector<std::string> path;  // as first spelt
    std::vector<std::pair<std::string, TRegValue>> values;
  };
  static std::string SortKey(const std::vector<std::string>& path);
  Key* Find(const std::vector<std::string>& path);
  const Key* Find(const std::vector<std::string>& path) const;

  std::string rootName_;
  std::map<std::string, Key> keys_;  // by SortKey: parents before children
  bool modified_ = false;
};

// A registry session, in the manner of the platform's registry class: select
// a root, open (or create) a key, read and write typed values of it.
class TRegistry {
 public:
  explicit TRegistry(TRegistryLocations locations = TRegistryLocations::FromEnvironment());
  // Writes what Flush has not written yet, ignoring failures.
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // False for a root this system does not keep; closes the open key.
  bool SelectRoot(uint32_t rootKey);

  // Opens `key`: absolute when it begins with "\", otherwise relative to
  // the open key. With `canCreate` (for writing) a missing key is created and
  // the root's file must be writable; without, a readable file is enough.
  // False when the root's file cannot be read (or written), or the key is
  // missing; LastError() then says why.
  bool OpenKey(std::string_view key, bool canCreate);
  // Whether the selected root's file was read and holds `key` (absolute,
  // its own defaults included), whether or not it could be written.
  bool ReadableKeyExists(std::string_view key);
  void CloseKey();
  // The open key's path below the root, joined by "\".
  std::string CurrentPath() const;
  const std::string& LastError() const { return lastError_; }

  // Values of the open key (none when no key is open).
  bool ValueExists(std::string_view name) const;
  std::optional<TRegValue> GetValue(std::string_view name) const;
  std::vector<std::string> ValueNames() const;
  void WriteValue(std::string_view name, TRegValue value);
  bool DeleteValue(std::string_view name);

  // Typed reads throw ERegistryError when the value is missing or of another
  // type: texts are REG_SZ or REG_EXPAND_SZ, integers REG_DWORD, floating
  // point REG_BINARY of exactly 8 bytes (an IEEE-754 double, little-endian).
  std::string ReadString(std::string_view name) const;
  int32_t ReadInteger(std::string_view name) const;
  double ReadFloat(std::string_view name) const;
  void WriteString(std::string_view name, std::string_view text);
  void WriteExpandString(std::string_view name, std::string_view text);
  void WriteInteger(std::string_view name, int32_t value);
  void WriteFloat(std::string_view name, double value);

  // Writes every root changed in this session. False, with `error` set to
  // the file name and the reason of the first failure, when a write fails.
  bool Flush(std::string* error = nullptr);

  // Settings files met in this session that are there but could not be
  // read (damaged, not a regular file, no permission), one line each:
  // Settings file "<file>" was not read: <reason>.
  std::vector<std::string> ReadProblems() const;

 private:
  struct Root {
    std::string file;
    std::string defaultsFile;
    bool mayCreateFolders = false;
    std::unique_ptr<TRegistryHive> hive;      // null when the file cannot be read
    std::unique_ptr<TRegistryHive> defaults;  // null when there are none
    std::string readProblem;                  // why the file cannot be read
    std::string writeProblem;                 // why it cannot be written
    std::vector<std::string> problems;        // files there but not read
    bool loaded = false;
  };
  const TRegValue* FindValue(std::string_view name) const;
  Root* CurrentRoot();
  TRegistryHive* OpenHive(std::string* why);
  const TRegistryHive* OpenedHive() const;
  TRegistryHive* OpenedHive();

  TRegistryLocations locations_;
  std::map<uint32_t, Root> roots_;
  uint32_t rootKey_ = 0;
  std::vector<std::string> currentKey_;
  bool keyOpen_ = false;
  std::string lastError_;
};

}  // namespace vb
