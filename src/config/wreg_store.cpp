/*
 * Implements the two settings stores behind TWregStore and the factories that build them. IniStore
 * maps each binding's sub-keys to a section name and keeps values as text in a TIniFile, which it
 * either owns or borrows from the caller; failed values are left alone, and Finish writes the
 * file. RegistryStore opens one key under the registry path per binding, forwards typed reads and
 * writes to TRegistry, and closes the key on Leave. MakeRegistryWregStore probes the two roots
 * first and hands the TRegistry, left on the chosen root, to the store.
 */
#include "config/wreg_store.h"

#include "config/ini_file.h"
#include "config/wreg_values.h"
#include "text/strings.h"

namespace vb {

namespace {

class IniStore : public TWregStore {
 public:
  IniStore(const std::string& fileName, const std::string& prefix)
      : owned_(std::make_unique<TIniFile>(fileName)), ini_(*owned_), prefix_(prefix) {}
  IniStore(TIniFile& ini, const std::string& prefix) : ini_(ini), prefix_(prefix) {}

  bool Enter(const std::vector<std::string>& subKeys, bool) override {
    std::string section;
    // For sub-keys "Toolbars" and "Menu" with prefix "App" the section is "App.Toolbars.Menu"; no
    // sub-keys give "App.Common"; backslashes inside the prefix or keys become dots too.
    for (const std::string& k : subKeys) section += (section.empty() ? "" : ".") + k;
    if (section.empty()) section = "Common";
    if (!prefix_.empty()) section = prefix_ + "." + section;
    section_ = ReplaceAllExact(section, "\\", ".");
    // Entering a section cannot fail, so an INI binding is never skipped here.
    return true;
  }
  void Leave() override {}

  bool ValueExists(std::string_view name) override { return ini_.ValueExists(section_, name); }
  int32_t ReadInteger(std::string_view name) override {
    return ParseIniInteger(ini_.ReadString(section_, name, ""));
  }
  std::string ReadString(std::string_view name) override {
    return ini_.ReadString(section_, name, "");
  }
  std::optional<std::string_view> PeekString(std::string_view name) override {
    return ini_.ValueView(section_, name);
  }
  double ReadFloat(std::string_view name) override {
    double value = 0;
    // A text that does not parse reads as 0 instead of throwing.
    if (!ParseFloatText(ini_.ReadString(section_, name, ""), value)) value = 0;
    return value;
  }
  void WriteInteger(std::string_view name, int32_t value) override {
    ini_.WriteString(section_, name, std::to_string(value));
  }
  void WriteString(std::string_view name, std::string_view text) override {
    ini_.WriteString(section_, name, text);
  }
  void WriteFloat(std::string_view name, double value) override {
    ini_.WriteString(section_, name, FormatFloatGeneral(value));
  }
  void DeleteValue(std::string_view name) override { ini_.DeleteKey(section_, name); }
  // Failures leave an INI value as it is, in a load and in a save alike.
  void ValueFailed(std::string_view) override {}

  bool Finish(std::string* error) override { return ini_.UpdateFile(error); }

 private:
  std::unique_ptr<TIniFile> owned_;
  TIniFile& ini_;
  std::string prefix_;
  std::string section_;
};

class RegistryStore : public TWregStore {
 public:
  RegistryStore(std::unique_ptr<TRegistry> registry, std::string registryPath, bool save)
      : reg_(std::move(registry)), path_(std::move(registryPath)), save_(save) {
    // The trailing backslash is dropped so joining does not double it: "\Software\X\" with
    // sub-keys "Toolbars" and "Menu" opens "\Software\X\Toolbars\Menu".
    if (!path_.empty() && path_.back() == '\\') path_.pop_back();
  }

  bool Enter(const std::vector<std::string>& subKeys, bool save) override {
    std::string key = path_;
    key += '\\';
    for (size_t i = 0; i < subKeys.size(); ++i) key += (i ? "\\" : "") + subKeys[i];
    // The `save` passed here comes from the same operation as save_, so both agree.
    return reg_->OpenKey(key, save);
  }
  void Leave() override { reg_->CloseKey(); }

  bool ValueExists(std::string_view name) override { return reg_->ValueExists(name); }
  int32_t ReadInteger(std::string_view name) override { return reg_->ReadInteger(name); }
  std::string ReadString(std::string_view name) override { return reg_->ReadString(name); }
  double ReadFloat(std::string_view name) override { return reg_->ReadFloat(name); }
  void WriteInteger(std::string_view name, int32_t value) override {
    reg_->WriteInteger(name, value);
  }
  void WriteString(std::string_view name, std::string_view text) override {
    reg_->WriteString(name, text);
  }
  void WriteFloat(std::string_view name, double value) override { reg_->WriteFloat(name, value); }
  void DeleteValue(std::string_view name) override { reg_->DeleteValue(name); }
  // A value of the wrong type is dropped when settings are saved; reading
  // only passes over it, so a load never changes the settings file.
  void ValueFailed(std::string_view name) override {
    if (save_) reg_->DeleteValue(name);
  }

  bool Finish(std::string* error) override { return reg_->Flush(error); }
  std::vector<std::string> ReadProblems() const override { return reg_->ReadProblems(); }

 private:
  std::unique_ptr<TRegistry> reg_;
  std::string path_;
  bool save_ = false;
};

}  // namespace

std::unique_ptr<TWregStore> MakeIniWregStore(const std::string& fileName,
                                             const std::string& sectionPrefix) {
  return std::make_unique<IniStore>(fileName, sectionPrefix);
}

std::unique_ptr<TWregStore> MakeIniWregStore(TIniFile& ini, const std::string& sectionPrefix) {
  return std::make_unique<IniStore>(ini, sectionPrefix);
}

std::unique_ptr<TWregStore> MakeRegistryWregStore(const TRegistryLocations& locations,
                                                  uint32_t firstRoot, uint32_t secondRoot,
                                                  const std::string& registryPath, bool save,
                                                  std::vector<std::string>* problems) {
  auto reg = std::make_unique<TRegistry>(locations);
  // The probe opens the path without its leading backslash.
  const std::string relative =
      !registryPath.empty() && registryPath.front() == '\\' ? registryPath.substr(1) : registryPath;
  std::vector<std::string> whyNot;
  auto report = [&] {
    // Called whether or not a root was found, so unreadable files are listed even when a store is
    // returned.
    if (!problems) return;
    *problems = reg->ReadProblems();
    // Why a save found no place, unless a file that was not read says it.
    if (save && problems->empty()) *problems = whyNot;
  };
  // The probe key is closed at once; only the choice of root remains.
  auto usable = [&](uint32_t root) {
    if (!root || !reg->SelectRoot(root)) return false;
    const bool ok = reg->OpenKey(relative, save);
    // A key that simply does not exist is not recorded; any other reason is kept to explain a
    // failed save.
    if (!ok && !reg->LastError().empty() && reg->LastError() != "key does not exist")
      whyNot.push_back(reg->LastError());
    reg->CloseKey();
    return ok;
  };
  if (!firstRoot) return nullptr;
  bool found = usable(firstRoot);
  // A save goes on to the second root only when the next load will not read
  // the first one either.
  if (!found && !(save && reg->SelectRoot(firstRoot) && reg->ReadableKeyExists(registryPath)))
    found = usable(secondRoot);
  report();
  if (!found) return nullptr;
  // reg is still on the root of the last probe; when found, that is the usable root, because a
  // found first root stops any further selection.
  return std::make_unique<RegistryStore>(std::move(reg), registryPath, save);
}

}  // namespace vb
