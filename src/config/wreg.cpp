/*
 * Copies the values of bound properties between a form's components and a settings store, one
 * binding line at a time. Run picks the root component, the application and the store (a caller's
 * INI file, the INIFile setting, or the registry). For each parsed line, ProcessBinding resolves
 * the property path, enters the line's key or section, and hands over to LoadValue or SaveValue,
 * which switch on the property's kind. A Context carries the direction, root, application and
 * store through these calls for one operation only. Failures are caught per binding, so later
 * lines still run; only those outside a value's own read or write reach ReportError.
 */
#include "config/wreg.h"

#include <cstdio>
#include <exception>

#include "config/simple_http.h"
#include "config/wreg_binding.h"
#include "config/wreg_store.h"
#include "text/cp1251.h"
#include "text/files.h"
#include "text/format.h"
#include "text/strings.h"

namespace vb {

namespace {

// One handler shared by every binder; the function-local static is built on first use, so
// SetWregErrorHandler works before any binder exists.
TWregErrorHandler& GlobalErrorHandler() {
  static TWregErrorHandler handler;
  return handler;
}

// Follows `elements` from `start` on, each a component owned by the one before.
TBindable* FollowComponents(TBindable* start, const std::vector<std::string>& elements,
                            size_t from) {
  // Stops as soon as a name is not found and returns null; with `from` at or past the end it
  // returns `start` itself.
  TBindable* current = start;
  for (size_t i = from; current && i < elements.size(); ++i)
    current = current->FindComponent(elements[i]);
  return current;
}

// A component by its full name ("Application.frmMain.dockTop") or by a name
// relative to the root ("dockTop", "frmMain.dockTop").
TBindable* FindByFullName(const std::string& text, TBindable* root, TBindable* application) {
  const std::vector<std::string> elements = SplitByString(text, ".");
  // For "Application.frmMain.dockTop" the walk starts at the application with "frmMain"; for
  // "frmMain.dockTop" it tries the root first, then the application, so a name relative to either
  // resolves.
  if (AnsiSameText(elements.front(), "Application"))
    return application ? FollowComponents(application, elements, 1) : nullptr;
  TBindable* found = root ? FollowComponents(root, elements, 0) : nullptr;
  // The second try is skipped when the root is the application, since it would only repeat the
  // first walk.
  if (!found && application && root != application)
    found = FollowComponents(application, elements, 0);
  return found;
}

struct ResolvedProperty {
  TPersistent* object = nullptr;
  TProperty* property = nullptr;
};

// The object and property a property path leads to; nothing when it does not
// resolve.
std::optional<ResolvedProperty> ResolvePropertyPath(const std::string& path, TBindable* root,
                                                    TBindable* application) {
  // For "frmMain.edtArticle.Lines" with an application owning frmMain, the form becomes the root,
  // edtArticle the current object, and "Lines" is looked up on it; for "Font.Size", with no
  // component named Font, "Font" is read on the root and "Size" on the object it holds.
  const std::vector<std::string> elements = SplitByString(path, ".");
  size_t next = 0;
  // A leading form name is taken only with three or more elements, so a two-element path always
  // stays relative to the root.
  if (elements.size() >= 3 && application) {
    if (TBindable* form = application->FindComponent(elements[0])) {
      root = form;
      ++next;
    }
  }
  if (!root) return std::nullopt;
  TPersistent* current = root;
  // A component name is tried only while two or more elements remain, so the last element is
  // always a property; a component wins over a property of the same name.
  if (elements.size() - next >= 2) {
    if (TBindable* component = root->FindComponent(elements[next])) {
      current = component;
      ++next;
    }
  }
  for (;;) {
    TProperty* property = current->FindProperty(elements[next]);
    if (!property) return std::nullopt;
    // Every element but the last must name an object-valued property to go further; a scalar in
    // the middle or a null object ends with nothing.
    if (++next == elements.size()) return ResolvedProperty{current, property};
    if (property->Kind() != TPropertyKind::Object) return std::nullopt;
    current = property->GetObject();
    if (!current) return std::nullopt;
  }
}

// A stored text decoded, read without an extra copy where the store allows.
std::string DecodedText(TWregStore& store, std::string_view name) {
  // The viewed text is decoded straight from the store's buffer, before anything changes the store
  // again, as PeekString requires.
  if (const std::optional<std::string_view> text = store.PeekString(name))
    return SimpleHttpDecode(*text);
  return SimpleHttpDecode(store.ReadString(name));
}

}  // namespace

std::optional<uint32_t> RegistryRootKey(TRegistryRoot root) {
  switch (root) {
    case TRegistryRoot::rrHKEY_CLASSES_ROOT:
      return kHKeyClassesRoot;
    case TRegistryRoot::rrHKEY_CURRENT_USER:
      return kHKeyCurrentUser;
    case TRegistryRoot::rrHKEY_LOCAL_MACHINE:
      return kHKeyLocalMachine;
    case TRegistryRoot::rrHKEY_USERS:
      return kHKeyUsers;
    case TRegistryRoot::rrHKEY_CURRENT_CONFIG:
      return kHKeyCurrentConfig;
    case TRegistryRoot::rrNone:
      break;
  }
  return std::nullopt;
}

void SetWregErrorHandler(TWregErrorHandler handler) { GlobalErrorHandler() = std::move(handler); }

// Per-operation state handed down from Run; `store` points into Run's local unique_ptr and lives
// only for that call.
struct TWreg::Context {
  bool save = false;
  TBindable* root = nullptr;
  TBindable* application = nullptr;
  TWregStore* store = nullptr;
};

TWreg::TWreg(std::string name, TSimpleComponent* owner) : TSimpleComponent(std::move(name), owner) {
  // The names follow the enum's declaration order, and both root settings share the list.
  const std::vector<std::string> roots = {"rrHKEY_CLASSES_ROOT",   "rrHKEY_CURRENT_USER",
                                          "rrHKEY_LOCAL_MACHINE",  "rrHKEY_USERS",
                                          "rrHKEY_CURRENT_CONFIG", "rrNone"};
  AddEnum("RegistryRoot", &registryRoot_, roots);
  AddEnum("SecondRegistryRoot", &secondRegistryRoot_, roots);
  AddString("RegistryPath", &registryPath_);
  AddString("INIFile", &iniFile_);
  AddString("INIFileSectionPrefix", &iniFileSectionPrefix_);
  AddStrings("Components", &components_);
}

void TWreg::SetComponentsText(std::string_view text) { components_ = SplitLines(text); }

bool TWreg::LoadProperties(TBindable* form) { return Run(false, form); }

bool TWreg::SaveProperties(TBindable* form) { return Run(true, form); }

void TWreg::LoadPropertiesFrom(TIniFile& ini, TBindable* form) { Run(false, form, &ini); }

bool TWreg::Run(bool save, TBindable* form, TIniFile* ini) {
  // Results of the previous operation are cleared first, so they describe only this one.
  lastWriteError_.clear();
  lastStoreProblems_.clear();
  Context context;
  context.save = save;
  context.application = FindApplication(this);
  // The application is sought from this binder first, then from the form when the binder yields
  // none.
  if (!context.application && form) context.application = FindApplication(form);
  context.root = form;
  if (!context.root && context.application) context.root = context.application->MainForm();
  if (!context.root) context.root = Owner();

  std::unique_ptr<TWregStore> store;
  // A caller's INI object wins over every setting; the INIFile setting is always used for a save
  // but for a load only when the file exists, so loading with a missing file falls back to the
  // registry.
  if (ini) {
    store = MakeIniWregStore(*ini, iniFileSectionPrefix_);
  } else if (!iniFile_.empty() && (save || IsExistingFile(iniFile_))) {
    store = MakeIniWregStore(iniFile_, iniFileSectionPrefix_);
  } else {
    const TRegistryLocations locations =
        locations_ ? *locations_ : TRegistryLocations::FromEnvironment();
    // rrNone maps to 0, which the registry store treats as no root.
    store = MakeRegistryWregStore(locations, RegistryRootKey(registryRoot_).value_or(0),
                                  RegistryRootKey(secondRegistryRoot_).value_or(0), registryPath_,
                                  save, &lastStoreProblems_);
    // This is the only false return: with an INI store the operation goes on even when its file
    // cannot be written.
    if (!store) return false;
  }
  context.store = store.get();

  // A bound property may be this binder's own binding list.
  const std::vector<std::string> lines = components_;
  // Iterating the copy stays valid when loading that list replaces components_ midway; lines
  // loaded that way take effect only on the next operation.
  for (const std::string& line : lines) {
    // Comment lines and lines without a property path parse to nothing and are passed over.
    if (auto binding = ParseBindingLine(line)) ProcessBinding(context, *binding);
  }

  std::string error;
  // The write failure is kept for LastWriteError but does not change the result.
  if (!store->Finish(&error)) lastWriteError_ = error;
  return true;
}

void TWreg::ProcessBinding(Context& context, const TBindingLine& binding) {
  TWregStore& store = *context.store;
  try {
    // A property the root does not publish binds nothing: its key is neither
    // read nor created.
    auto resolved = ResolvePropertyPath(binding.propertyPath, context.root, context.application);
    if (!resolved) return;
    if (!store.Enter(binding.subKeys, context.save)) return;  // key cannot be opened: skipped
    // Leave runs on every way out, an exception included, before the handler below reports it, so
    // the next binding never starts inside this one's key.
    struct LeaveOnExit {
      TWregStore& s;
      ~LeaveOnExit() { s.Leave(); }
    } leave{store};
    if (context.save)
      SaveValue(context, binding, *resolved->property);
    else
      LoadValue(context, binding, *resolved->property);
  } catch (const std::exception& e) {
    // The binding is abandoned, but the loop in Run goes on with the next line.
    ReportError(context.save, binding.valueName, e.what());
  } catch (...) {
    ReportError(context.save, binding.valueName, "unknown error");
  }
}

void TWreg::LoadValue(Context& context, const TBindingLine& binding, TProperty& property) {
  TWregStore& store = *context.store;
  const std::string& name = binding.valueName;
  // A missing value leaves the property's current value in place.
  if (!store.ValueExists(name)) return;
  try {
    switch (property.Kind()) {
      case TPropertyKind::Integer:
        property.SetInteger(store.ReadInteger(name));
        break;
      case TPropertyKind::Enumeration: {
        const std::string text = store.ReadString(name);
        // An empty enumeration text is ignored rather than passed to SetEnumName.
        if (!text.empty()) property.SetEnumName(text);
        break;
      }
      case TPropertyKind::Float:
        property.SetFloat(store.ReadFloat(name));
        break;
      case TPropertyKind::Text:
        // Text properties are stored encoded by SaveValue and decoded here; Variant values are
        // stored and read as they are.
        property.SetText(DecodedText(store, name));
        break;
      case TPropertyKind::Variant:
        property.SetText(store.ReadString(name));
        break;
      case TPropertyKind::Object: {
        TPersistent* object = property.GetObject();
        // String-list objects take the decoded text; any other object value is read as a component
        // name.
        if (TStringListObject* list = object ? object->AsStringList() : nullptr)
          list->SetText(DecodedText(store, name));
        else
          LoadReference(context, binding, property, store.ReadString(name));
        break;
      }
      case TPropertyKind::Other:
        break;
    }
  } catch (const std::exception&) {
    // In a load neither store changes anything on ValueFailed (the registry store deletes only
    // when saving), so a bad value is simply skipped without a report.
    store.ValueFailed(name);
  }
}

void TWreg::LoadReference(Context& context, const TBindingLine& binding, TProperty& property,
                          const std::string& text) {
  // Saving never writes this marker: a null reference is saved by deleting the value.
  if (text == "[[Null]]") {
    // A docked window keeps its place rather than float off.
    if (binding.propertyPath.find("Dock") == std::string::npos) property.SetObject(nullptr);
    return;
  }
  TBindable* found =
      text.empty() ? nullptr : FindByFullName(text, context.root, context.application);
  // An empty text clears the reference; a name that no longer resolves leaves the current
  // reference as it is.
  if (!text.empty() && !found) return;
  property.SetObject(found);
}

void TWreg::SaveValue(Context& context, const TBindingLine& binding, TProperty& property) {
  TWregStore& store = *context.store;
  const std::string& name = binding.valueName;
  bool hasValue = true;
  try {
    switch (property.Kind()) {
      case TPropertyKind::Integer: {
        const int64_t value = property.GetInteger();
        // A value outside the 32-bit range, e.g. 3000000000, throws before anything is written, so
        // the cast below never truncates.
        if (value < INT32_MIN || value > INT32_MAX)
          throw EPropertyError("Value of \"" + property.Name() + "\" is out of range");
        store.WriteInteger(name, static_cast<int32_t>(value));
        break;
      }
      case TPropertyKind::Enumeration:
        store.WriteString(name, property.GetEnumName());
        break;
      case TPropertyKind::Float:
        store.WriteFloat(name, property.GetFloat());
        break;
      case TPropertyKind::Text:
        // Texts and string lists are stored encoded and decoded again by LoadValue; Variant values
        // go as they are.
        store.WriteString(name, SimpleHttpEncode(property.GetText()));
        break;
      case TPropertyKind::Variant:
        store.WriteString(name, property.GetText());
        break;
      case TPropertyKind::Object: {
        TPersistent* object = property.GetObject();
        if (TStringListObject* list = object ? object->AsStringList() : nullptr)
          store.WriteString(name, SimpleHttpEncode(list->GetText()));
        else if (TBindable* component = object ? object->AsComponent() : nullptr)
          store.WriteString(name, FullComponentName(*component));
        else
          hasValue = false;
        break;
      }
      case TPropertyKind::Other:
        hasValue = false;
        break;
    }
  } catch (const std::exception&) {
    // In a registry save the value is deleted, so no stale one outlives the failure; the INI store
    // leaves it.
    store.ValueFailed(name);
    return;
  }
  // Nothing storable, a null object reference included, deletes the old value; on the next load
  // the value is absent and the property keeps its state.
  if (!hasValue) store.DeleteValue(name);
}

void TWreg::ReportError(bool save, const std::string& valueName, const std::string& reason) {
  // For a failed save of "Left" with reason "x" the text is "Error while accessing: 1,Left [x]".
  const std::string message =
      FormatText("Error while accessing: %d,%s [%s]",
                 {TFormatArg(int64_t{save ? 1 : 0}), TFormatArg(valueName), TFormatArg(reason)});
  // The binder's own handler comes first, then the global one; without either, the CP1251 text is
  // converted to UTF-8 for standard error.
  if (errorHandler_) {
    errorHandler_(message);
  } else if (GlobalErrorHandler()) {
    GlobalErrorHandler()(message);
  } else {
    std::fprintf(stderr, "%s\n", Cp1251ToUtf8(message).c_str());
  }
}

}  // namespace vb
