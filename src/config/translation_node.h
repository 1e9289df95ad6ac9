// TTranslationNode: what the interface translator sees of one component of a
// window (a widget, an action, the message catalogue): its name, marks and
// kind, its translatable text properties, and the components it owns. The
// windows supply nodes over their widgets; the translator holds none of them
// beyond one walk. Texts are Windows-1251. Same thread as the window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// What the translator treats specially: the text of edit boxes and of
// drop-down-list combo boxes is never translated; a combo box keeps its
// selected entry; combo boxes and radio groups have their "Items" translated
// after the components they own.
enum class TTranslationNodeKind { Plain, Edit, DropDownCombo, Combo, RadioGroup };

class TTranslationNode {
 public:
  virtual ~TTranslationNode() = default;

  virtual std::string Name() const = 0;
  virtual int Tag() const { return 0; }
  // Only controls that are windows of their own carry a help context.
  virtual bool Windowed() const { return false; }
  virtual int HelpContext() const { return 0; }
  virtual TTranslationNodeKind Kind() const { return TTranslationNodeKind::Plain; }

  // A text property by name (names compare without regard to case); nothing
  // when the node has no such text property.
  virtual std::optional<std::string> Text(std::string_view property) const = 0;
  virtual void SetText(std::string_view property, const std::string& value) = 0;
  // A string-list property (items, columns, panels, message texts) by name.
  virtual std::optional<std::vector<std::string>> Lines(std::string_view property) const = 0;
  virtual void SetLines(std::string_view property, const std::vector<std::string>& lines) = 0;

  // Calls `visit` for each owned component in order of creation.
  virtual void ForEachChild(const std::function<void(TTranslationNode&)>& visit) = 0;

  // The selected entry of a combo box (-1: none).
  virtual int SelectedIndex() const { return -1; }
  virtual void SetSelectedIndex(int) {}
};

}  // namespace vb
