/*
 * Supplies the default accessors for every property kind, each throwing EPropertyError with the
 * property's name and the access that was tried, so a property overrides only the accessors of its
 * own kind. It also builds dotted component names and finds the application object, both by
 * walking owner links upward.
 */
#include "config/property_host.h"

namespace vb {

void TProperty::WrongKind(const char* access) const {
  throw EPropertyError("Property \"" + Name() + "\" cannot be " + access);
}

// WrongKind is [[noreturn]], so these bodies end by throwing and need no return statement.
int64_t TProperty::GetInteger() const { WrongKind("read as an integer"); }
void TProperty::SetInteger(int64_t) { WrongKind("set to an integer"); }
std::string TProperty::GetEnumName() const { WrongKind("read as an enumeration"); }
void TProperty::SetEnumName(std::string_view) { WrongKind("set to an enumeration value"); }
double TProperty::GetFloat() const { WrongKind("read as a number"); }
void TProperty::SetFloat(double) { WrongKind("set to a number"); }
std::string TProperty::GetText() const { WrongKind("read as text"); }
void TProperty::SetText(std::string_view) { WrongKind("set to a text"); }
TPersistent* TProperty::GetObject() const { WrongKind("read as an object"); }
void TProperty::SetObject(TPersistent*) { WrongKind("set to an object"); }

std::string FullComponentName(const TBindable& component) {
  if (component.IsApplication()) return "Application";
  const TBindable* owner = component.Owner();
  if (!owner) return component.Name();
  if (owner->IsApplication()) return "Application." + component.Name();
  return FullComponentName(*owner) + "." + component.Name();
}

TBindable* FindApplication(TBindable* component) {
  for (TBindable* c = component; c; c = c->Owner())
    if (c->IsApplication()) return c;
  return nullptr;
}

}  // namespace vb
