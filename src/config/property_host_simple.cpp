/*
 * Implements the reflection interfaces with closures. Each published property is a PropertyBase
 * subclass that holds a getter and an optional setter. TSimpleComponent's Add methods wrap fields
 * or caller-supplied functions into these properties and keep them in a list, where a later
 * property of the same name replaces the earlier one. Booleans become two-value enumerations, and
 * string lists become TStringVectorList objects that the component keeps alive and publishes as
 * object properties.
 */
#include "config/property_host_simple.h"

#include <algorithm>
#include <limits>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {

namespace {

// Only ASCII a–z are folded to upper case, so bytes outside that range, non-ASCII letters
// included, must match exactly.
bool AsciiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

class PropertyBase : public TProperty {
 public:
  PropertyBase(std::string name, TPropertyKind kind) : name_(std::move(name)), kind_(kind) {}
  std::string Name() const override { return name_; }
  TPropertyKind Kind() const override { return kind_; }

 protected:
  // Each subclass setter calls this when its setter function is empty, so a property published
  // without a setter refuses every value.
  [[noreturn]] void ReadOnly() const {
    throw EPropertyError("Property \"" + name_ + "\" is read-only");
  }

 private:
  std::string name_;
  TPropertyKind kind_;
};

class IntProperty : public PropertyBase {
 public:
  IntProperty(std::string name, std::function<int64_t()> get, std::function<void(int64_t)> set)
      : PropertyBase(std::move(name), TPropertyKind::Integer),
        get_(std::move(get)),
        set_(std::move(set)) {}
  int64_t GetInteger() const override { return get_(); }
  void SetInteger(int64_t value) override {
    if (!set_) ReadOnly();
    set_(value);
  }

 private:
  std::function<int64_t()> get_;
  std::function<void(int64_t)> set_;
};

class EnumProperty : public PropertyBase {
 public:
  EnumProperty(std::string name, std::vector<std::string> values, std::function<int()> get,
               std::function<void(int)> set)
      : PropertyBase(std::move(name), TPropertyKind::Enumeration),
        values_(std::move(values)),
        get_(std::move(get)),
        set_(std::move(set)) {}
  std::string GetEnumName() const override {
    // The getter yields an index into values_; an index outside 0..size-1, such as 5 with two
    // names, throws instead of reading past the vector.
    const int v = get_();
    if (v < 0 || static_cast<size_t>(v) >= values_.size())
      throw EPropertyError("Property \"" + Name() + "\" holds no named value");
    return values_[static_cast<size_t>(v)];
  }
  void SetEnumName(std::string_view name) override {
    if (!set_) ReadOnly();
    // The first match wins, so with duplicate names the later index cannot be set; case is
    // ignored, so "true" sets index 1 of {"False","True"}.
    for (size_t i = 0; i < values_.size(); ++i) {
      if (AsciiSameText(values_[i], name)) {
        set_(static_cast<int>(i));
        return;
      }
    }
    throw EPropertyError("\"" + std::string(name) + "\" is not a value of property \"" + Name() +
                         "\"");
  }

 private:
  std::vector<std::string> values_;
  std::function<int()> get_;
  std::function<void(int)> set_;
};

class FloatProperty : public PropertyBase {
 public:
  FloatProperty(std::string name, std::function<double()> get, std::function<void(double)> set)
      : PropertyBase(std::move(name), TPropertyKind::Float),
        get_(std::move(get)),
        set_(std::move(set)) {}
  double GetFloat() const override { return get_(); }
  void SetFloat(double value) override {
    if (!set_) ReadOnly();
    set_(value);
  }

 private:
  std::function<double()> get_;
  std::function<void(double)> set_;
};

class TextProperty : public PropertyBase {
 public:
  TextProperty(std::string name, TPropertyKind kind, std::function<std::string()> get,
               std::function<void(std::string)> set)
      : PropertyBase(std::move(name), kind), get_(std::move(get)), set_(std::move(set)) {}
  std::string GetText() const override { return get_(); }
  void SetText(std::string_view text) override {
    if (!set_) ReadOnly();
    // The view is copied into an owned string before it is handed to the setter.
    set_(std::string(text));
  }

 private:
  std::function<std::string()> get_;
  std::function<void(std::string)> set_;
};

class ObjectProperty : public PropertyBase {
 public:
  ObjectProperty(std::string name, std::function<TPersistent*()> get,
                 std::function<void(TPersistent*)> set)
      : PropertyBase(std::move(name), TPropertyKind::Object),
        get_(std::move(get)),
        set_(std::move(set)) {}
  TPersistent* GetObject() const override { return get_(); }
  void SetObject(TPersistent* object) override {
    if (!set_) ReadOnly();
    set_(object);
  }

 private:
  std::function<TPersistent*()> get_;
  std::function<void(TPersistent*)> set_;
};

// Has only the inherited accessors, so any read or write of it throws the wrong-kind error; it
// publishes a name without storing a value.
class OtherProperty : public PropertyBase {
 public:
  explicit OtherProperty(std::string name) : PropertyBase(std::move(name), TPropertyKind::Other) {}
};

}  // namespace

// --- TStringVectorList ---

TStringVectorList::TStringVectorList(std::vector<std::string>* lines, TListText style)
    : get_([lines] { return *lines; }),
      set_([lines](std::vector<std::string> v) { *lines = std::move(v); }),
      style_(style) {}

// The list keeps no lines of its own: every read calls get_, so it sees current data, and an empty
// set_ makes SetLines refuse.
TStringVectorList::TStringVectorList(std::function<std::vector<std::string>()> get,
                                     std::function<void(std::vector<std::string>)> set,
                                     TListText style)
    : get_(std::move(get)), set_(std::move(set)), style_(style) {}

std::string TStringVectorList::GetText() const {
  std::string text = JoinLinesCrLf(get_());
  // The joined text has CR LF after the last line too; BreakBetween drops those two bytes, so
  // {"a","b"} gives "a\r\nb" instead of "a\r\nb\r\n". An empty list gives empty text, and nothing
  // is cut.
  if (style_ == TListText::BreakBetween && !text.empty()) text.resize(text.size() - 2);
  return text;
}

// Goes through SetLines, so a list without a setter throws here as well.
void TStringVectorList::SetText(std::string_view text) { SetLines(SplitLines(text)); }

std::vector<std::string> TStringVectorList::Lines() const { return get_(); }

void TStringVectorList::SetLines(std::vector<std::string> lines) {
  if (!set_) throw EPropertyError("The list is read-only");
  set_(std::move(lines));
}

// --- TSimpleComponent ---

TSimpleComponent::TSimpleComponent(std::string name, TSimpleComponent* owner)
    : name_(std::move(name)), owner_(owner) {
  // The component is registered while it is constructed, so the owner's FindComponent finds it at
  // once; the owner does not take ownership.
  if (owner_) owner_->owned_.push_back(this);
}

// Both directions are unlinked so that no pointer to this component remains: it leaves its owner's
// list, and each child gets a null owner, which leaves the children unowned but still alive.
TSimpleComponent::~TSimpleComponent() {
  if (owner_) std::erase(owner_->owned_, this);
  for (TSimpleComponent* child : owned_) child->owner_ = nullptr;
}

// Returns the first owned component with a matching name, in order of construction, so a duplicate
// name hides the later ones.
TBindable* TSimpleComponent::FindComponent(std::string_view name) const {
  for (TSimpleComponent* c : owned_)
    if (AnsiSameText(c->name_, name)) return c;
  return nullptr;
}

TProperty* TSimpleComponent::FindProperty(std::string_view name) {
  for (auto& p : properties_)
    if (AnsiSameText(p->Name(), name)) return p.get();
  return nullptr;
}

// Replacing in place keeps the position in the list but destroys the old property object, so
// pointers to it from earlier FindProperty calls must not be used afterwards.
void TSimpleComponent::AddProperty(std::unique_ptr<TProperty> property) {
  for (auto& p : properties_) {
    if (AnsiSameText(p->Name(), property->Name())) {
      p = std::move(property);
      return;
    }
  }
  properties_.push_back(std::move(property));
}

void TSimpleComponent::AddInt(std::string name, int* field) {
  // The name is copied before it is moved into the property, so the setter's error text can still
  // name it.
  std::string label = name;
  AddInt(
      std::move(name), [field] { return static_cast<int64_t>(*field); },
      [field, label](int64_t v) {
        // Checked before narrowing: 3000000000 exceeds the int range and is refused instead of
        // wrapping to a negative value.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
          throw EPropertyError("Value out of range for property \"" + label + "\"");
        *field = static_cast<int>(v);
      });
}

void TSimpleComponent::AddInt(std::string name, std::function<int64_t()> get,
                              std::function<void(int64_t)> set) {
  AddProperty(std::make_unique<IntProperty>(std::move(name), std::move(get), std::move(set)));
}

void TSimpleComponent::AddBool(std::string name, bool* field) {
  AddBool(
      std::move(name), [field] { return *field; }, [field](bool v) { *field = v; });
}

void TSimpleComponent::AddBool(std::string name, std::function<bool()> get,
                               std::function<void(bool)> set) {
  // The setter is wrapped only when one was given, so a Boolean published without a setter stays
  // read-only; any non-zero index maps to true.
  std::function<void(int)> setIndex;
  if (set) setIndex = [set](int v) { set(v != 0); };
  AddEnum(
      std::move(name), {"False", "True"}, [get] { return get() ? 1 : 0; }, std::move(setIndex));
}

void TSimpleComponent::AddEnum(std::string name, std::vector<std::string> valueNames,
                               std::function<int()> get, std::function<void(int)> set) {
  AddProperty(std::make_unique<EnumProperty>(std::move(name), std::move(valueNames), std::move(get),
                                             std::move(set)));
}

void TSimpleComponent::AddFloat(std::string name, double* field) {
  AddFloat(
      std::move(name), [field] { return *field; }, [field](double v) { *field = v; });
}

void TSimpleComponent::AddFloat(std::string name, std::function<double()> get,
                                std::function<void(double)> set) {
  AddProperty(std::make_unique<FloatProperty>(std::move(name), std::move(get), std::move(set)));
}

void TSimpleComponent::AddString(std::string name, std::string* field) {
  AddString(
      std::move(name), [field] { return *field; },
      [field](std::string v) { *field = std::move(v); });
}

void TSimpleComponent::AddString(std::string name, std::function<std::string()> get,
                                 std::function<void(std::string)> set) {
  AddProperty(std::make_unique<TextProperty>(std::move(name), TPropertyKind::Text, std::move(get),
                                             std::move(set)));
}

void TSimpleComponent::AddVariant(std::string name, std::string* field) {
  // Variant reuses TextProperty and differs from Text only in the kind it reports.
  AddProperty(std::make_unique<TextProperty>(
      std::move(name), TPropertyKind::Variant, [field] { return *field; },
      [field](std::string v) { *field = std::move(v); }));
}

void TSimpleComponent::AddStrings(std::string name, std::vector<std::string>* lines,
                                  TListText style) {
  // lists_ owns the list object, so the pointer given to AddObject lives as long as the component,
  // even after the property is replaced by name.
  lists_.push_back(std::make_unique<TStringVectorList>(lines, style));
  AddObject(std::move(name), lists_.back().get());
}

void TSimpleComponent::AddStrings(std::string name, std::function<std::vector<std::string>()> get,
                                  std::function<void(std::vector<std::string>)> set,
                                  TListText style) {
  lists_.push_back(std::make_unique<TStringVectorList>(std::move(get), std::move(set), style));
  AddObject(std::move(name), lists_.back().get());
}

void TSimpleComponent::AddObject(std::string name, TPersistent* object) {
  AddObject(
      std::move(name), [object] { return object; }, nullptr);
}

void TSimpleComponent::AddObject(std::string name, std::function<TPersistent*()> get,
                                 std::function<void(TPersistent*)> set) {
  AddProperty(std::make_unique<ObjectProperty>(std::move(name), std::move(get), std::move(set)));
}

void TSimpleComponent::AddComponentRef(std::string name, TBindable** field) {
  std::string label = name;
  AddObject(
      std::move(name), [field]() -> TPersistent* { return *field; },
      [field, label](TPersistent* object) {
        // A non-null object that is not a component is refused, and null clears the reference.
        if (object && !object->AsComponent())
          throw EPropertyError("Property \"" + label + "\" takes components only");
        *field = object ? object->AsComponent() : nullptr;
      });
}

void TSimpleComponent::AddOther(std::string name) {
  AddProperty(std::make_unique<OtherProperty>(std::move(name)));
}

}  // namespace vb
