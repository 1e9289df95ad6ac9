// The interface translator in Qt terms. QtTranslationNode shows one QObject
// to the core translator: its objectName, the "tag" and "helpContext"
// dynamic properties, and the texts of actions, menus, buttons, labels,
// group boxes, tab pages, docks, toolbars, windows, combo and list items,
// view columns and status panels. UiTranslator owns the core translator of
// the running program, drops its dictionary 20 s after the last window was
// translated and writes collected texts when destroyed; TranslateNewWindow
// lets any window translate itself through it. GUI thread only.
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "config/interface_translator.h"

namespace vb::ui {

class QtTranslationNode : public TTranslationNode {
 public:
  // `extra` nodes (not owned) follow the object's own children.
  explicit QtTranslationNode(QObject* object, std::vector<TTranslationNode*> extra = {});

  std::string Name() const override;
  int Tag() const override;
  bool Windowed() const override;
  int HelpContext() const override;
  TTranslationNodeKind Kind() const override;
  std::optional<std::string> Text(std::string_view property) const override;
  void SetText(std::string_view property, const std::string& value) override;
  std::optional<std::vector<std::string>> Lines(std::string_view property) const override;
  void SetLines(std::string_view property, const std::vector<std::string>& lines) override;
  void ForEachChild(const std::function<void(TTranslationNode&)>& visit) override;
  int SelectedIndex() const override;
  void SetSelectedIndex(int index) override;

 private:
  QObject* object_;
  std::vector<TTranslationNode*> extra_;
};

class UiTranslator : public QObject {
  Q_OBJECT
 public:
  // `language` empty: windows keep their English texts (unless collecting
  // was asked for with a target of its own).
  UiTranslator(std::string languageFile, std::string language, QObject* parent = nullptr);
  ~UiTranslator() override;

  TInterfaceTranslator& Core() { return core_; }
  const std::string& Language() const { return language_; }

  // Translates a newly created window from English; `extra` components
  // (the message catalogue) are translated with it.
  void Translate(QWidget* window, std::vector<TTranslationNode*> extra = {});
  // One English text (Windows-1251) in the interface language.
  std::string Text(const std::string& english);

  // The translator windows use from their constructors (that of the main
  // window made last), or null.
  static UiTranslator* Active();

 private:
  UiTranslator* previous_ = nullptr;  // active before this one
  TInterfaceTranslator core_;
  std::string language_;
  QTimer release_;
};

// Translates `window` through the active translator; nothing when none.
void TranslateNewWindow(QWidget* window);

// An English text built in code (a template whose %1... are filled in
// afterwards) in the interface language of the active translator.
QString TranslatedText(const char* english);

}  // namespace vb::ui
