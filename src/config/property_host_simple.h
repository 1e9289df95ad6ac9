// A ready-made implementation of the reflection facility for the core's own
// models: a TSimpleComponent publishes fields or getter/setter pairs by name
// (AddInt("Left", &left), AddBool, AddString, AddStrings, AddEnum, ...) and
// registers itself with its owner for FindComponent. Owners do not delete
// the components they list; a component leaves its owner's list when it is
// destroyed, and the components it owned lose their owner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/property_host.h"

namespace vb {

// How a list's lines form its text.
enum class TListText {
  BreakAfterEach,  // every line followed by CR LF (a plain string list)
  BreakBetween,    // lines joined by CR LF, none after the last (an editor's lines)
};

// A string list over lines kept elsewhere: a vector of the caller's, or a
// getter and a setter.
class TStringVectorList : public TStringListObject {
 public:
  explicit TStringVectorList(std::vector<std::string>* lines,
                             TListText style = TListText::BreakAfterEach);
  TStringVectorList(std::function<std::vector<std::string>()> get,
                    std::function<void(std::vector<std::string>)> set,
                    TListText style = TListText::BreakAfterEach);

  std::string GetText() const override;
  void SetText(std::string_view text) override;
  std::vector<std::string> Lines() const;
  void SetLines(std::vector<std::string> lines);

 private:
  std::function<std::vector<std::string>()> get_;
  std::function<void(std::vector<std::string>)> set_;
  TListText style_;
};

class TSimpleComponent : public TBindable {
 public:
  explicit TSimpleComponent(std::string name, TSimpleComponent* owner = nullptr);
  ~TSimpleComponent() override;
  TSimpleComponent(const TSimpleComponent&) = delete;
  TSimpleComponent& operator=(const TSimpleComponent&) = delete;

  std::string Name() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TBindable* Owner() const override { return owner_; }
  TBindable* FindComponent(std::string_view name) const override;
  TProperty* FindProperty(std::string_view name) override;

  // Publishing. A property without a setter is read-only (setting it is
  // refused); publishing a name again replaces the earlier property.
  void AddInt(std::string name, int* field);
  void AddInt(std::string name, std::function<int64_t()> get, std::function<void(int64_t)> set);
  void AddBool(std::string name, bool* field);
  void AddBool(std::string name, std::function<bool()> get, std::function<void(bool)> set);
  // Values 0..n-1 named by `valueNames`.
  void AddEnum(std::string name, std::vector<std::string> valueNames, std::function<int()> get,
               std::function<void(int)> set);
  template <class E>
  void AddEnum(std::string name, E* field, std::vector<std::string> valueNames) {
    AddEnum(
        std::move(name), std::move(valueNames), [field] { return static_cast<int>(*field); },
        [field](int v) { *field = static_cast<E>(v); });
  }
  void AddFloat(std::string name, double* field);
  void AddFloat(std::string name, std::function<double()> get, std::function<void(double)> set);
  void AddString(std::string name, std::string* field);
  void AddString(std::string name, std::function<std::string()> get,
                 std::function<void(std::string)> set);
  void AddVariant(std::string name, std::string* field);
  // An object property holding a string list over the lines.
  void AddStrings(std::string name, std::vector<std::string>* lines,
                  TListText style = TListText::BreakAfterEach);
  void AddStrings(std::string name, std::function<std::vector<std::string>()> get,
                  std::function<void(std::vector<std::string>)> set,
                  TListText style = TListText::BreakAfterEach);
  // An object property always holding `object` (a sub-object such as a list).
  void AddObject(std::string name, TPersistent* object);
  void AddObject(std::string name, std::function<TPersistent*()> get,
                 std::function<void(TPersistent*)> set);
  // A reference to a component; set to null or to any component.
  void AddComponentRef(std::string name, TBindable** field);
  // A property of a kind that is not stored.
  void AddOther(std::string name);
  void AddProperty(std::unique_ptr<TProperty> property);

 private:
  std::string name_;
  TSimpleComponent* owner_;
  std::vector<TSimpleComponent*> owned_;
  std::vector<std::unique_ptr<TProperty>> properties_;
  std::vector<std::unique_ptr<TStringVectorList>> lists_;
};

// The application object: owns the forms, knows the main form.
class TSimpleApplication : public TSimpleComponent {
 public:
  TSimpleApplication() : TSimpleComponent("Application") {}
  bool IsApplication() const override { return true; }
  TBindable* MainForm() const override { return mainForm_; }
  void SetMainForm(TBindable* form) { mainForm_ = form; }

 private:
  TBindable* mainForm_ = nullptr;
};

}  // namespace vb
