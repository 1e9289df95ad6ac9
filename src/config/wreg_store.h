// The two stores a settings binder writes to, behind one face: the registry
// (typed values, a failed read or write deletes the value) and an INI file
// (texts, failures change nothing). One store object serves one operation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/registry_store.h"

namespace vb {

class TIniFile;

class TWregStore {
 public:
  virtual ~TWregStore() = default;

  // Makes the key (registry) or section (INI) of a binding current; false
  // when the registry key cannot be opened (or created, when saving).
  virtual bool Enter(const std::vector<std::string>& subKeys, bool save) = 0;
  virtual void Leave() = 0;

  virtual bool ValueExists(std::string_view name) = 0;
  // Reads throw when the stored value does not fit (registry only).
  virtual int32_t ReadInteger(std::string_view name) = 0;
  virtual std::string ReadString(std::string_view name) = 0;
  // The stored text without a copy, valid until the store is next changed;
  // nothing when the store cannot lend it (the caller then reads a copy).
  virtual std::optional<std::string_view> PeekString(std::string_view) { return std::nullopt; }
  virtual double ReadFloat(std::string_view name) = 0;
  virtual void WriteInteger(std::string_view name, int32_t value) = 0;
  virtual void WriteString(std::string_view name, std::string_view text) = 0;
  virtual void WriteFloat(std::string_view name, double value) = 0;
  virtual void DeleteValue(std::string_view name) = 0;
  // What a failed read or write does to the stored value (a registry save
  // drops it; a load leaves the store untouched).
  virtual void ValueFailed(std::string_view name) = 0;

  // Ends the operation, writing the file if it changed. False, with `error`
  // set to the file name and the reason, when that write failed.
  virtual bool Finish(std::string* error) = 0;

  // Files of the store that are there but could not be read, one line each.
  virtual std::vector<std::string> ReadProblems() const { return {}; }
};

// The INI store: section of a binding = sub-keys joined by "." (or
// "Common"), after `sectionPrefix` and "." when there is one.
std::unique_ptr<TWregStore> MakeIniWregStore(const std::string& fileName,
                                             const std::string& sectionPrefix);
// The same on a file the caller has read already and keeps alive.
std::unique_ptr<TWregStore> MakeIniWregStore(TIniFile& ini, const std::string& sectionPrefix);

// The registry store, opened on the first of the two roots whose key
// `registryPath` can be read (load) or created and written (save). A save
// never passes over a root whose file the next load would read: when the
// first root's file holds the key but cannot be written, the save fails
// rather than go where the next load would not look. Null when no root can
// be used, with `problem` saying why (files and reasons). A root of 0 is no
// root; with no first root the second is not tried.
std::unique_ptr<TWregStore> MakeRegistryWregStore(const TRegistryLocations& locations,
                                                  uint32_t firstRoot, uint32_t secondRoot,
                                                  const std::string& registryPath, bool save,
                                                  std::vector<std::string>* problems = nullptr);

}  // namespace vb
