// What the compare results window ("Compare window": Left, Top, Width,
// Height) and the save condition dialog ("Save condition": Where, Condition,
// Value) keep between runs, in the user's settings below the application's
// key. The values are published on the application's root as the dialogs'
// components ("frmCompRes", "frmSaveCond") and read and written by a
// settings binder over binding lines, when the window reads and writes the
// application's settings. A value that was neither read nor set since is
// not written, so a dialog never used leaves the settings as they were.
// GUI thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/wreg.h"

namespace vb::ui {

// The compare results window's place; nothing: not known.
struct CompareWindowPlace {
  std::optional<int> Left, Top, Width, Height;
};

// The save condition dialog's last values; nothing: not known.
struct SaveConditionValues {
  std::optional<int> Where, Comparison;
  std::optional<double> Value;
};

class DialogSettings {
 public:
  // `root` is the application's root component; it must outlive this.
  // `onError` receives what the binder could not read or write.
  DialogSettings(TSimpleComponent& root, TWregErrorHandler onError,
                 std::optional<TRegistryLocations> locations = std::nullopt);
  ~DialogSettings();
  DialogSettings(const DialogSettings&) = delete;
  DialogSettings& operator=(const DialogSettings&) = delete;

  CompareWindowPlace& CompareWindow() { return compareWindow_; }
  SaveConditionValues& SaveCondition() { return saveCondition_; }

  // Reads the stored values; missing ones stay unknown.
  void Load();
  // Writes the values that are known; why the settings file could not be
  // written, else empty.
  std::string Save();

  // The binding lines of the dialogs' values.
  static const std::vector<std::string>& BindingLines();

 private:
  class Values;

  TSimpleComponent& root_;
  CompareWindowPlace compareWindow_;
  SaveConditionValues saveCondition_;
  std::unique_ptr<Values> compareValues_;
  std::unique_ptr<Values> conditionValues_;
  TWreg binder_;
};

}  // namespace vb::ui
