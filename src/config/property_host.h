// The reflection facility of bindable classes: objects publish properties
// that can be looked up by name (without regard to case), told apart by
// kind, read and written; components also have a name, an owner and the
// components they own. The settings binder works only through these
// classes; the windows implement them over their toolkit, the core models
// through TSimpleComponent (property_host_simple.h).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// A property that cannot be read or refuses a value.
class EPropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TPropertyKind {
  Integer,      // any ordinal number, colours included
  Enumeration,  // Boolean included; read and written by value name
  Float,
  Text,     // string or single character
  Variant,  // read and written as its text
  Object,   // holds an object: a string list, a component or another object
  Other,    // sets, methods, 64-bit integers, records, ... (not stored)
};

class TPersistent;

// One published property of an object. The accessors of a kind the property
// does not have throw EPropertyError; a setter may throw it to refuse a value.
class TProperty {
 public:
  virtual ~TProperty() = default;
  virtual std::string Name() const = 0;
  virtual TPropertyKind Kind() const = 0;

  virtual int64_t GetInteger() const;
  virtual void SetInteger(int64_t value);
  // By the name of the value ("True", "wsMaximized"); setting matches the
  // name without regard to the case of ASCII letters and rejects an unknown one.
  virtual std::string GetEnumName() const;
  virtual void SetEnumName(std::string_view name);
  virtual double GetFloat() const;
  virtual void SetFloat(double value);
  // Text and Variant kinds.
  virtual std::string GetText() const;
  virtual void SetText(std::string_view text);
  // Object kind: the object held (may be null) and, for references, setting it.
  virtual TPersistent* GetObject() const;
  virtual void SetObject(TPersistent* object);

 protected:
  [[noreturn]] void WrongKind(const char* access) const;
};

class TBindable;
class TStringListObject;

// An object with published properties.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // The published property of that name (case-insensitive), or null. The
  // property lives as long as the object.
  virtual TProperty* FindProperty(std::string_view name) = 0;
  virtual TBindable* AsComponent() { return nullptr; }
  virtual TStringListObject* AsStringList() { return nullptr; }
};

// A list of text lines.
class TStringListObject : public TPersistent {
 public:
  // The lines as one text; a plain list follows every line with CR LF.
  virtual std::string GetText() const = 0;
  // Replaces the lines from such a text (CR, LF or CR LF end a line).
  virtual void SetText(std::string_view text) = 0;
  TProperty* FindProperty(std::string_view) override { return nullptr; }
  TStringListObject* AsStringList() override { return this; }
};

// A component: named, owned by another component (or by nothing), owning
// components in turn. The application object is the top of the tree.
class TBindable : public TPersistent {
 public:
  virtual std::string Name() const = 0;
  virtual TBindable* Owner() const = 0;
  // The component of that name (case-insensitive) owned by this one, or null.
  virtual TBindable* FindComponent(std::string_view name) const = 0;
  virtual bool IsApplication() const { return false; }
  // The application object's main form; null for every other component.
  virtual TBindable* MainForm() const { return nullptr; }
  TBindable* AsComponent() override { return this; }
};

// "Application.frmMain.dockTop": a component owned by the application object
// is "Application." and its name, any other its owner's full name, "." and
// its name; a component without owner is its bare name, the application
// object itself "Application".
std::string FullComponentName(const TBindable& component);

// The application object at the top of the component's owner chain (the
// component itself included), or null.
TBindable* FindApplication(TBindable* component);

}  // namespace vb
