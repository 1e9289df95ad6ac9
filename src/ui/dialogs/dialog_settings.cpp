/*
 * Stores the compare results window's place and the save condition dialog's values through a
 * settings binder. Each optional field is published as an integer or float property on one of two
 * child components of the root, and the binding lines map each property to a value below its key.
 * During Load the binder can reach every property. At other times a property whose field holds no
 * value is hidden from the binder, so Save writes only known values.
 */
#include "ui/dialogs/dialog_settings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "compare/compare_results.h"
#include "project/project_form.h"
#include "text/cp1251.h"

namespace vb::ui {

// A dialog's component: optional values published as properties. While
// the settings are read every value is published; otherwise only the
// known ones, so the binder neither writes an unknown value nor creates
// its key.
class DialogSettings::Values : public TSimpleComponent {
 public:
  Values(std::string name, TSimpleComponent& root) : TSimpleComponent(std::move(name), &root) {}

  // The getter gives 0 for an unknown value. The setter clamps the binder's int64 to int's range,
  // so 5000000000 is stored as 2147483647.
  void AddOptional(std::string name, std::optional<int>* field) {
    known_.emplace_back(name, [field] { return field->has_value(); });
    AddInt(
        std::move(name), [field]() -> int64_t { return field->value_or(0); },
        [field](int64_t v) {
          *field = static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max()));
        });
  }
  void AddOptional(std::string name, std::optional<double>* field) {
    known_.emplace_back(name, [field] { return field->has_value(); });
    AddFloat(
        std::move(name), [field] { return field->value_or(0.0); },
        [field](double v) { *field = v; });
  }

  // True when at least one field registered on this component holds a value.
  bool AnyKnown() const {
    return std::any_of(known_.begin(), known_.end(), [](const auto& k) { return k.second(); });
  }
  void SetReading(bool reading) { reading_ = reading; }

  // While reading, every property is returned. Otherwise a registered name, matched
  // case-insensitively, whose field is empty answers nullptr. Names that were never registered
  // pass through unchanged.
  TProperty* FindProperty(std::string_view name) override {
    TProperty* property = TSimpleComponent::FindProperty(name);
    if (!property || reading_) return property;
    for (const auto& [known, isKnown] : known_)
      if (AnsiSameText(known, name)) return isKnown() ? property : nullptr;
    return property;
  }

 private:
  // Each registered property name, paired with a test of whether its field currently holds a
  // value.
  std::vector<std::pair<std::string, std::function<bool()>>> known_;
  bool reading_ = false;
};

namespace {

const char* const kCompareComponent = "frmCompRes";
const char* const kConditionComponent = "frmSaveCond";

}  // namespace

const std::vector<std::string>& DialogSettings::BindingLines() {
  // Built once, on the first call. Each line reads component.property,key\value. For example, Left
  // becomes frmCompRes.Left, a comma, the compare window key, a backslash and Left.
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made;
    auto bind = [&made](const char* component, const char* property, const char* key,
                        const char* value) {
      made.push_back(std::string(component) + "." + property + "," + key + "\\" + value);
    };
    for (const char* name : {"Left", "Top", "Width", "Height"})
      bind(kCompareComponent, name, kCompareWindowKey, name);
    bind(kConditionComponent, "Where", kSaveConditionKey, "Where");
    bind(kConditionComponent, "Condition", kSaveConditionKey, "Condition");
    bind(kConditionComponent, "Value", kSaveConditionKey, "Value");
    return made;
  }();
  return lines;
}

DialogSettings::DialogSettings(TSimpleComponent& root, TWregErrorHandler onError,
                               std::optional<TRegistryLocations> locations)
    : root_(root),
      compareValues_(std::make_unique<Values>(kCompareComponent, root)),
      conditionValues_(std::make_unique<Values>(kConditionComponent, root)),
      binder_("WregDialogs") {
  // These names must match the property parts of the binding lines; the Comparison field is
  // published under the name Condition.
  compareValues_->AddOptional("Left", &compareWindow_.Left);
  compareValues_->AddOptional("Top", &compareWindow_.Top);
  compareValues_->AddOptional("Width", &compareWindow_.Width);
  compareValues_->AddOptional("Height", &compareWindow_.Height);
  conditionValues_->AddOptional("Where", &saveCondition_.Where);
  conditionValues_->AddOptional("Condition", &saveCondition_.Comparison);
  conditionValues_->AddOptional("Value", &saveCondition_.Value);
  // The dialogs' values are the user's own: only the user's root is used.
  binder_.SetRegistryRoot(TRegistryRoot::rrHKEY_CURRENT_USER);
  binder_.SetSecondRegistryRoot(TRegistryRoot::rrNone);
  binder_.SetRegistryPath(kApplicationRegistryPath);
  binder_.SetComponents(BindingLines());
  binder_.SetErrorHandler(std::move(onError));
  binder_.SetRegistryLocations(std::move(locations));
}

DialogSettings::~DialogSettings() = default;

// Reading is switched on only around the load, so the binder can reach properties whose fields are
// still empty and fill them; afterwards, empty fields are hidden again.
void DialogSettings::Load() {
  compareValues_->SetReading(true);
  conditionValues_->SetReading(true);
  binder_.LoadProperties(&root_);
  compareValues_->SetReading(false);
  conditionValues_->SetReading(false);
}

std::string DialogSettings::Save() {
  // Nothing known: the settings are left as they are, not even opened.
  if (!compareValues_->AnyKnown() && !conditionValues_->AnyKnown()) return {};
  // On failure, the store's listed problems are joined with newlines, or a fixed message is
  // returned when none are listed. On success, the binder's last write error is returned, which
  // may be empty.
  if (!binder_.SaveProperties(&root_)) {
    std::string why;
    for (const std::string& line : binder_.LastStoreProblems())
      why += (why.empty() ? "" : "\n") + line;
    return why.empty() ? "No settings file can be written." : why;
  }
  return binder_.LastWriteError();
}

}  // namespace vb::ui
