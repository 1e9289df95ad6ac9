// TRegistry sessions and where the roots live.
#include "config/registry_store.h"

#include "config/files_in_use.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/atomic_file.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one give the same result, so callers only test for empty text.
std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Falls back from HOME to the current user's password-database entry, and then to the root folder
// when neither gives a path.
std::string HomeFolder() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// The folder must exist, be a directory and permit both creating entries (W_OK) and entering it
// (X_OK).
bool IsWritableFolder(const fs::path& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string SystemText(int error) { return std::strerror(error); }

// Why the file could not be replaced (or made) by an atomic write; empty
// when it could. An existing file must be a writable regular file in a
// writable folder; a missing one needs a writable folder, or, when folders
// may be created, a writable nearest existing folder above it.
std::string WhyNotWritable(const std::string& file, bool mayCreateFolders) {
  fs::path path(file);
  fs::path folder = path.parent_path();
  // A bare file name has an empty parent, which stands for the current folder.
  if (folder.empty()) folder = ".";
  const std::string prefix = "Cannot write file \"" + file + "\": ";
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return prefix + "it is a folder";
    if (!S_ISREG(st.st_mode)) return prefix + "it is not a regular file";
    if (::access(file.c_str(), W_OK) != 0) return prefix + SystemText(errno);
    if (!IsWritableFolder(folder))
      return prefix + "its folder \"" + folder.string() + "\" cannot be written";
    return {};
  }
  std::error_code ec;
  if (mayCreateFolders) {
    // Climbs to the nearest existing ancestor: for /home/u/.config/velbrook/user.reg with only
    // /home/u present, it stops at /home/u and tests that. The root is its own parent, which ends
    // the loop there.
    while (!fs::exists(folder, ec) && folder.has_parent_path() && folder.parent_path() != folder)
      folder = folder.parent_path();
  }
  if (!IsWritableFolder(folder))
    return prefix + "the folder \"" + folder.string() + "\" cannot be written";
  return {};
}

// Reads a settings file into `hive`. True when the file is absent (the hive
// stays empty) or was read; false with `why` when it is there but cannot be
// used. A FIFO or device is refused at once instead of waited on.
bool ReadSettingsFile(const std::string& file, TRegistryHive& hive, std::string& why) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    // A missing file, or a path that runs through a non-folder, means there are no settings yet
    // and is not an error.
    if (errno == ENOENT || errno == ENOTDIR) return true;
    why = SystemText(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "it is a folder";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    return false;
  }
  std::string bytes, error;
  if (!ReadFileContents(file, bytes, &error)) {
    why = error;
    return false;
  }
  // On failure the caller discards this hive, so partly parsed content is never used.
  if (!hive.Parse(bytes, &error)) {
    why = "it is damaged (" + error + ")";
    return false;
  }
  return true;
}

std::string NotRead(const std::string& file, const std::string& why) {
  return "Settings file \"" + file + "\" was not read: " + why;
}

// Key names of a path, empty names dropped; false for a name the file
// cannot hold.
bool SplitKeyPath(std::string_view key, std::vector<std::string>& names) {
  // Empty parts are skipped, so "\Software\\X\" and "Software\X" give the same path; a control
  // character such as a tab in any name rejects the whole path.
  for (std::string& name : SplitByString(key, "\\")) {
    if (name.empty()) continue;
    for (char c : name)
      if (static_cast<unsigned char>(c) < 0x20) return false;
    names.push_back(std::move(name));
  }
  return true;
}

// Only these two roots map to files; any other value gives null, and SelectRoot treats that as no
// valid root.
const char* RootName(uint32_t rootKey) {
  switch (rootKey) {
    case kHKeyCurrentUser:
      return "HKEY_CURRENT_USER";
    case kHKeyLocalMachine:
      return "HKEY_LOCAL_MACHINE";
    default:
      return nullptr;
  }
}

}  // namespace

// VELBROOK_CONFIG_DIR, when set, holds both files and no defaults file is set. Otherwise
// XDG_CONFIG_HOME is used only when it is absolute, else ~/.config, and machine defaults come from
// /etc.
TRegistryLocations TRegistryLocations::FromEnvironment() {
  TRegistryLocations loc;
  loc.machineFolderMayBeCreated = true;
  std::string own = EnvOrEmpty("VELBROOK_CONFIG_DIR");
  if (!own.empty()) {
    loc.userFile = (fs::path(own) / "user.reg").string();
    loc.machineFile = (fs::path(own) / "machine.reg").string();
    return loc;
  }
  std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
  if (config.empty() || config.front() != '/')
    config = (fs::path(HomeFolder()) / ".config").string();
  loc.userFile = (fs::path(config) / "velbrook" / "user.reg").string();
  loc.machineFile = (fs::path(config) / "velbrook" / "machine.reg").string();
  loc.machineDefaultsFile = "/etc/velbrook/machine.reg";
  return loc;
}

TRegistry::TRegistry(TRegistryLocations locations) : locations_(std::move(locations)) {}

// Pending changes are written here, but any failure is dropped; to learn of errors, call Flush
// first.
TRegistry::~TRegistry() { Flush(nullptr); }

bool TRegistry::SelectRoot(uint32_t rootKey) {
  // Changing the root always closes the open key, because the key path belongs to the previous
  // root.
  CloseKey();
  if (!RootName(rootKey)) {
    rootKey_ = 0;
    return false;
  }
  rootKey_ = rootKey;
  return true;
}

TRegistry::Root* TRegistry::CurrentRoot() {
  if (!rootKey_) return nullptr;
  // Roots are created on first use. The user root writes userFile, while the machine root writes
  // machineFile and falls back to machineDefaultsFile; the user root may always create missing
  // folders.
  auto [it, inserted] = roots_.try_emplace(rootKey_);
  if (inserted) {
    const bool user = rootKey_ == kHKeyCurrentUser;
    it->second.file = user ? locations_.userFile : locations_.machineFile;
    if (!user) it->second.defaultsFile = locations_.machineDefaultsFile;
    it->second.mayCreateFolders = user || locations_.machineFolderMayBeCreated;
  }
  return &it->second;
}

TRegistryHive* TRegistry::OpenHive(std::string* why) {
  Root* root = CurrentRoot();
  if (!root) {
    *why = "no root selected";
    return nullptr;
  }
  // loaded is set before reading, so a failed read is not retried, and readProblem is reported on
  // every later open.
  if (!root->loaded) {
    root->loaded = true;
    std::string problem;
    if (root->file.empty()) {
      root->readProblem = "no file for this root";
    } else {
      auto hive = std::make_unique<TRegistryHive>(RootName(rootKey_));
      if (ReadSettingsFile(root->file, *hive, problem)) {
        root->hive = std::move(hive);
        // Writability is checked once, at load time, so OpenKey with canCreate can refuse early
        // instead of the write failing at Flush.
        root->writeProblem = WhyNotWritable(root->file, root->mayCreateFolders);
      } else {
        root->readProblem = NotRead(root->file, problem);
        root->problems.push_back(root->readProblem);
      }
    }
    // The defaults load independently: a failure here is only recorded in problems and does not
    // stop the user's own hive from opening.
    if (!root->defaultsFile.empty()) {
      auto defaults = std::make_unique<TRegistryHive>(RootName(rootKey_));
      if (ReadSettingsFile(root->defaultsFile, *defaults, problem))
        root->defaults = std::move(defaults);
      else
        root->problems.push_back(NotRead(root->defaultsFile, problem));
    }
  }
  if (!root->hive) *why = root->readProblem;
  return root->hive.get();
}

std::vector<std::string> TRegistry::ReadProblems() const {
  std::vector<std::string> all;
  for (const auto& [key, root] : roots_)
    for (const std::string& problem : root.problems) all.push_back(problem);
  return all;
}

bool TRegistry::ReadableKeyExists(std::string_view key) {
  std::string why;
  TRegistryHive* hive = OpenHive(&why);
  std::vector<std::string> path;
  if (!hive || !SplitKeyPath(key, path)) return false;
  const Root& root = roots_.at(rootKey_);
  return hive->KeyExists(path) || (root.defaults && root.defaults->KeyExists(path));
}

TRegistryHive* TRegistry::OpenedHive() {
  if (!keyOpen_) return nullptr;
  auto it = roots_.find(rootKey_);
  return it == roots_.end() ? nullptr : it->second.hive.get();
}

const TRegistryHive* TRegistry::OpenedHive() const {
  if (!keyOpen_) return nullptr;
  auto it = roots_.find(rootKey_);
  return it == roots_.end() ? nullptr : it->second.hive.get();
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
  lastError_.clear();
  TRegistryHive* hive = OpenHive(&lastError_);
  if (!hive) return false;
  const Root& root = roots_.at(rootKey_);
  if (canCreate && !root.writeProblem.empty()) {
    lastError_ = root.writeProblem;
    return false;
  }
  std::vector<std::string> path;
  // A leading backslash makes the key absolute; otherwise it is appended to the open key, so
  // opening "Software" and then "Velbrook" gives Software\Velbrook.
  const bool absolute = !key.empty() && key.front() == '\\';
  if (!absolute && keyOpen_) path = currentKey_;
  if (!SplitKeyPath(key, path)) {
    lastError_ = "invalid key name";
    return false;
  }
  if (!hive->KeyExists(path)) {
    // When reading, a key found only among the defaults still opens; WriteValue creates it in the
    // writable hive later.
    if (canCreate)
      hive->CreateKey(path);
    else if (!root.defaults || !root.defaults->KeyExists(path)) {
      lastError_ = "key does not exist";
      return false;
    }
  }
  currentKey_ = std::move(path);
  keyOpen_ = true;
  return true;
}

void TRegistry::CloseKey() {
  keyOpen_ = false;
  currentKey_.clear();
}

std::string TRegistry::CurrentPath() const {
  std::string out;
  for (size_t i = 0; i < currentKey_.size(); ++i) {
    if (i) out += '\\';
    out += currentKey_[i];
  }
  return out;
}

// A value in the writable hive hides a default of the same name; the defaults are searched only
// when the hive has no such value.
const TRegValue* TRegistry::FindValue(std::string_view name) const {
  const TRegistryHive* hive = OpenedHive();
  if (!hive) return nullptr;
  if (const TRegValue* v = hive->FindValue(currentKey_, name)) return v;
  const Root& root = roots_.at(rootKey_);
  return root.defaults ? root.defaults->FindValue(currentKey_, name) : nullptr;
}

bool TRegistry::ValueExists(std::string_view name) const { return FindValue(name) != nullptr; }

std::optional<TRegValue> TRegistry::GetValue(std::string_view name) const {
  const TRegValue* v = FindValue(name);
  if (!v) return std::nullopt;
  return *v;
}

std::vector<std::string> TRegistry::ValueNames() const {
  const TRegistryHive* hive = OpenedHive();
  if (!hive) return {};
  std::vector<std::string> names = hive->ValueNames(currentKey_);
  const Root& root = roots_.at(rootKey_);
  // A default name is added only when no hive name already matches it ignoring case, so a hidden
  // value is listed once.
  if (root.defaults)
    for (std::string& name : root.defaults->ValueNames(currentKey_)) {
      bool known = false;
      for (const std::string& n : names) known = known || AnsiSameText(n, name);
      if (!known) names.push_back(std::move(name));
    }
  return names;
}

void TRegistry::WriteValue(std::string_view name, TRegValue value) {
  TRegistryHive* hive = OpenedHive();
  if (!hive) throw ERegistryError("No key is open");
  // A key opened for reading may exist only among the defaults.
  hive->CreateKey(currentKey_);
  hive->SetValue(currentKey_, name, std::move(value));
}

bool TRegistry::DeleteValue(std::string_view name) {
  TRegistryHive* hive = OpenedHive();
  // Deletes only from the writable hive, so a default of the same name becomes visible again.
  return hive && hive->DeleteValue(currentKey_, name);
}

std::string TRegistry::ReadString(std::string_view name) const {
  auto v = GetValue(name);
  // Both plain and expandable strings read back as text; a missing value throws the same error as
  // a wrong type.
  if (!v || (v->type != TRegType::String && v->type != TRegType::ExpandString))
    throw ERegistryError("Invalid data type for '" + std::string(name) + "'");
  return v->data;
}

int32_t TRegistry::ReadInteger(std::string_view name) const {
  auto v = GetValue(name);
  if (!v || v->type != TRegType::DWord || v->data.size() != 4)
    throw ERegistryError("Invalid data type for '" + std::string(name) + "'");
  // The bytes are little-endian: the loop starts at the highest byte and shifts each one up, so
  // "\x01\x00\x00\x00" gives 1.
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i)
    n = (n << 8) | static_cast<unsigned char>(v->data[static_cast<size_t>(i)]);
  return static_cast<int32_t>(n);
}

double TRegistry::ReadFloat(std::string_view name) const {
  auto v = GetValue(name);
  if (!v || v->type != TRegType::Binary || v->data.size() != 8)
    throw ERegistryError("Invalid data type for '" + std::string(name) + "'");
  // The 8 bytes are the double's bit pattern in little-endian order, the same order WriteFloat
  // stores; 1.0 is stored as 00 00 00 00 00 00 F0 3F.
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | static_cast<unsigned char>(v->data[static_cast<size_t>(i)]);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void TRegistry::WriteString(std::string_view name, std::string_view text) {
  WriteValue(name, TRegValue{TRegType::String, std::string(text)});
}

void TRegistry::WriteExpandString(std::string_view name, std::string_view text) {
  WriteValue(name, TRegValue{TRegType::ExpandString, std::string(text)});
}

void TRegistry::WriteInteger(std::string_view name, int32_t value) {
  std::string data;
  const uint32_t n = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
  WriteValue(name, TRegValue{TRegType::DWord, std::move(data)});
}

void TRegistry::WriteFloat(std::string_view name, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string data;
  for (int i = 0; i < 8; ++i) data += static_cast<char>((bits >> (8 * i)) & 0xFF);
  WriteValue(name, TRegValue{TRegType::Binary, std::move(data)});
}

bool TRegistry::Flush(std::string* error) {
  bool ok = true;
  for (auto& [key, root] : roots_) {
    // Only loaded hives with changes are written, so a root whose file could not be read has no
    // hive and its file is never overwritten.
    if (!root.hive || !root.hive->Modified()) continue;
    std::string why;
    if (WriteFileAtomically(root.file, root.hive->Text(), root.mayCreateFolders, &why,
                            static_cast<unsigned>(TFileInUse::Settings))) {
      root.hive->ClearModified();
    } else if (ok) {
      ok = false;
      if (error) *error = why;
    }
  }
  return ok;
}

}  // namespace vb
