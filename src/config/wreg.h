// TWreg, the settings binder: a component holding binding lines, each tying
// a published property of a form's component (or of the form) to a key, and
// copying all bound values at once into a store (SaveProperties) or back
// (LoadProperties). The store is an INI file when INIFile is set (and, for a
// load, exists), otherwise the registry under RegistryPath. Nothing is kept
// between operations except LastWriteError().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/property_host_simple.h"
#include "config/registry_store.h"

namespace vb {

enum class TRegistryRoot {
  rrHKEY_CLASSES_ROOT,
  rrHKEY_CURRENT_USER,
  rrHKEY_LOCAL_MACHINE,
  rrHKEY_USERS,
  rrHKEY_CURRENT_CONFIG,
  rrNone,
};

// The root handle of a TRegistryRoot; nothing for rrNone.
std::optional<uint32_t> RegistryRootKey(TRegistryRoot root);

class TIniFile;
class TWregStore;
struct TBindingLine;

// Receives the text of a failure while processing a binding
// ("Error while accessing: 0,Left [reason]"), to be shown to the user.
using TWregErrorHandler = std::function<void(const std::string& message)>;

// The handler of every binder without one of its own; null restores the
// default, which writes the text to standard error.
void SetWregErrorHandler(TWregErrorHandler handler);

class TWreg : public TSimpleComponent {
 public:
  explicit TWreg(std::string name = "Wreg1", TSimpleComponent* owner = nullptr);

  TRegistryRoot RegistryRoot() const { return registryRoot_; }
  void SetRegistryRoot(TRegistryRoot root) { registryRoot_ = root; }
  TRegistryRoot SecondRegistryRoot() const { return secondRegistryRoot_; }
  void SetSecondRegistryRoot(TRegistryRoot root) { secondRegistryRoot_ = root; }
  const std::string& RegistryPath() const { return registryPath_; }
  void SetRegistryPath(std::string path) { registryPath_ = std::move(path); }
  const std::string& INIFile() const { return iniFile_; }
  void SetINIFile(std::string fileName) { iniFile_ = std::move(fileName); }
  const std::string& INIFileSectionPrefix() const { return iniFileSectionPrefix_; }
  void SetINIFileSectionPrefix(std::string prefix) { iniFileSectionPrefix_ = std::move(prefix); }
  // The binding lines.
  const std::vector<std::string>& Components() const { return components_; }
  void SetComponents(std::vector<std::string> lines) { components_ = std::move(lines); }
  // The binding lines as one text (CR, LF or CR LF end a line).
  void SetComponentsText(std::string_view text);

  // Both return false only when the registry is the store and neither root
  // can be opened. `form` is the root for component names; null means the
  // application's main form (or, with no application, this binder's owner).
  bool LoadProperties(TBindable* form = nullptr);
  // A load from an INI file the caller has read already (INIFile and the
  // registry are not looked at).
  void LoadPropertiesFrom(TIniFile& ini, TBindable* form = nullptr);
  bool SaveProperties(TBindable* form = nullptr);

  // Why the store's file could not be written at the end of the last
  // operation (file name and reason); empty when it was written or needed no
  // writing. The operations themselves do not report this.
  const std::string& LastWriteError() const { return lastWriteError_; }
  // Settings files of the registry that the last operation found there but
  // could not use, one line each naming the file and the reason (not read:
  // damaged, not a regular file, no permission; for a save that found no
  // root: why it could not be written). Empty when there were none.
  const std::vector<std::string>& LastStoreProblems() const { return lastStoreProblems_; }

  void SetErrorHandler(TWregErrorHandler handler) { errorHandler_ = std::move(handler); }
  // Where the registry roots live; by default from the environment at each
  // operation.
  void SetRegistryLocations(std::optional<TRegistryLocations> locations) {
    locations_ = std::move(locations);
  }

 private:
  struct Context;
  bool Run(bool save, TBindable* form, TIniFile* ini = nullptr);
  void ProcessBinding(Context& context, const TBindingLine& binding);
  void LoadValue(Context& context, const TBindingLine& binding, TProperty& property);
  void SaveValue(Context& context, const TBindingLine& binding, TProperty& property);
  void LoadReference(Context& context, const TBindingLine& binding, TProperty& property,
                     const std::string& text);
  void ReportError(bool save, const std::string& valueName, const std::string& reason);

  TRegistryRoot registryRoot_ = TRegistryRoot::rrHKEY_LOCAL_MACHINE;
  TRegistryRoot secondRegistryRoot_ = TRegistryRoot::rrHKEY_CURRENT_USER;
  std::string registryPath_ = "\\Software\\Company name\\App name";
  std::string iniFile_;
  std::string iniFileSectionPrefix_;
  std::vector<std::string> components_;

  std::string lastWriteError_;
  std::vector<std::string> lastStoreProblems_;
  TWregErrorHandler errorHandler_;
  std::optional<TRegistryLocations> locations_;
};

}  // namespace vb
