/*
 * Adapts Qt objects to the core interface translator. QtTranslationNode wraps one QObject and maps
 * the core's property names (CAPTION, HINT, TEXT, Items, Columns, Panels) to the matching Qt
 * getters and setters, converting line breaks and Windows-1251 on the way, and ForEachChild walks
 * the object tree. UiTranslator runs the core on a window's node and restarts a single-shot timer
 * that lets the core release its dictionary. It also makes itself the active translator, chained
 * to the one before through previous_, so the free functions can reach it.
 */
#include "ui/platform/ui_translator.h"

#include <cstdio>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/platform/qt_text.h"

namespace vb::ui {
namespace {

// The active translator. Each new UiTranslator sets itself here, and its destructor restores the
// one before only while it is still the one set.
UiTranslator* g_active = nullptr;

// Texts reach the translator with CR LF line breaks, as the language file
// writes them, and go back to the widgets with LF.
std::string Out(const QString& text) {
  QString normal = text;
  // Normalising to LF first keeps existing CR LF pairs from doubling; without it "a\r\nb" would
  // become "a\r\r\nb".
  normal.replace("\r\n", "\n");
  normal.replace('\n', "\r\n");
  return FromQt(normal);
}

QString In(const std::string& text) { return ToQt(ReplaceAllExact(text, "\r\n", "\n")); }

bool Is(std::string_view property, const char* name) { return AnsiSameText(property, name); }

// Qt's own helpers ("qt_..."): their texts belong to Qt; what they hold is
// still walked (a tab widget keeps its pages in one).
bool IsQtInternal(const QObject* o) { return o->objectName().startsWith("qt_"); }

// A tool button standing for an action: the action carries the texts.
bool MirrorsAction(const QObject* o) {
  const auto* button = qobject_cast<const QToolButton*>(o);
  return button && button->defaultAction();
}

// The tab widget that shows `w` as a page, and its index.
QTabWidget* TabOwner(const QWidget* w, int& index) {
  auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
  // indexOf gives -1 when the stack is not that tab widget's page stack, so a widget in any other
  // stacked widget is not taken for a page.
  index = tabs ? tabs->indexOf(const_cast<QWidget*>(w)) : -1;
  return index >= 0 ? tabs : nullptr;
}

// An action's hint as the windows write it, "short|long": the tool tip,
// then the status tip when it says something else. Without a status tip, a
// tool tip Qt made up from the text counts as none.
QString ActionHint(const QAction* a) {
  const QString tip = a->toolTip(), status = a->statusTip();
  // A status tip equal to the tool tip writes one part only; tip "Open" with status "Open a
  // project" gives "Open|Open a project".
  if (!status.isEmpty()) return status == tip ? tip : tip + "|" + status;
  // A fresh action with the same text yields the tool tip Qt derives by default, and a tool tip
  // equal to it counts as unset.
  const QAction probe(a->text());
  return tip == probe.toolTip() ? QString() : tip;
}

void SetActionHint(QAction* a, const QString& hint) {
  const qsizetype bar = hint.indexOf('|');
  // Without a bar both tips get the whole hint; otherwise the hint splits at the first bar.
  a->setToolTip(bar < 0 ? hint : hint.left(bar));
  a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QAbstractItemModel* ColumnsModel(QObject* o) {
  // Only tree and table views have their columns read; other objects give null, so Lines and
  // SetLines skip them.
  if (!qobject_cast<QTreeView*>(o) && !qobject_cast<QTableView*>(o)) return nullptr;
  return static_cast<QAbstractItemView*>(o)->model();
}

}  // namespace

QtTranslationNode::QtTranslationNode(QObject* object, std::vector<TTranslationNode*> extra)
    : object_(object), extra_(std::move(extra)) {}

std::string QtTranslationNode::Name() const { return FromQt(object_->objectName()); }

int QtTranslationNode::Tag() const { return object_->property("tag").toInt(); }

bool QtTranslationNode::Windowed() const { return object_->isWidgetType(); }

int QtTranslationNode::HelpContext() const { return object_->property("helpContext").toInt(); }

TTranslationNodeKind QtTranslationNode::Kind() const {
  if (auto* combo = qobject_cast<QComboBox*>(object_))
    return combo->isEditable() ? TTranslationNodeKind::Combo : TTranslationNodeKind::DropDownCombo;
  if (qobject_cast<QLineEdit*>(object_) || qobject_cast<QAbstractSpinBox*>(object_))
    return TTranslationNodeKind::Edit;
  return TTranslationNodeKind::Plain;
}

namespace {

// A standard button of a button box whose text Qt's own translation gave
// ("Отмена" for Cancel): no Latin letter is left in it. It is not one of the
// program's English texts, so there is nothing to translate or collect.
bool TranslatedByQt(QAbstractButton* button) {
  auto* box = qobject_cast<const QDialogButtonBox*>(button->parent());
  // Only a box's standard buttons can be skipped here; any other button goes on to the
  // Latin-letter test never.
  if (!box || box->standardButton(button) == QDialogButtonBox::NoButton) return false;
  const QString text = button->text();
  // "Cancel" contains Latin letters and is kept; an all-Cyrillic text, or an empty one, has none
  // and is skipped.
  return std::none_of(text.begin(), text.end(),
                      [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

}  // namespace

std::optional<std::string> QtTranslationNode::Text(std::string_view property) const {
  // Qt's helpers and action mirrors report no text for any property.
  if (IsQtInternal(object_) || MirrorsAction(object_)) return std::nullopt;
  QObject* o = object_;
  if (Is(property, "CAPTION")) {
    if (auto* a = qobject_cast<QAction*>(o))
      return a->isSeparator() || a->menu() ? std::nullopt : std::optional(Out(a->text()));
    if (auto* m = qobject_cast<QMenu*>(o)) return Out(m->title());
    if (auto* b = qobject_cast<QAbstractButton*>(o))
      return TranslatedByQt(b) ? std::nullopt : std::optional(Out(b->text()));
    if (auto* l = qobject_cast<QLabel*>(o)) return Out(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(o)) return Out(g->title());
    // Buttons, labels and group boxes are tested first, so this branch sees only other widgets. It
    // gives a tab page's tab text, or the title of a window, dock or toolbar, and nothing for the
    // rest.
    if (auto* w = qobject_cast<QWidget*>(o)) {
      int index = 0;
      if (QTabWidget* tabs = TabOwner(w, index)) return Out(tabs->tabText(index));
      if (w->isWindow() || qobject_cast<QDockWidget*>(w) || qobject_cast<QToolBar*>(w))
        return Out(w->windowTitle());
    }
    return std::nullopt;
  }
  if (Is(property, "HINT")) {
    if (auto* a = qobject_cast<QAction*>(o))
      return a->isSeparator() || a->menu() ? std::nullopt : std::optional(Out(ActionHint(a)));
    if (auto* w = qobject_cast<QWidget*>(o)) return Out(w->toolTip());
    return std::nullopt;
  }
  if (Is(property, "TEXT")) {
    // TEXT is read only from editable combos; a drop-down combo's texts come through Items.
    if (auto* c = qobject_cast<QComboBox*>(o); c && c->isEditable()) return Out(c->currentText());
    return std::nullopt;
  }
  return std::nullopt;
}

// Follows the same type order as Text, but without the helper, mirror or separator checks. A
// widget that is not a tab page gets its window title set, even when it is not a window.
void QtTranslationNode::SetText(std::string_view property, const std::string& value) {
  QObject* o = object_;
  const QString text = In(value);
  if (Is(property, "CAPTION")) {
    if (auto* a = qobject_cast<QAction*>(o))
      a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
      m->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
      b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
      l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
      g->setTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(o)) {
      int index = 0;
      if (QTabWidget* tabs = TabOwner(w, index))
        tabs->setTabText(index, text);
      else
        w->setWindowTitle(text);
    }
  } else if (Is(property, "HINT")) {
    if (auto* a = qobject_cast<QAction*>(o))
      SetActionHint(a, text);
    else if (auto* w = qobject_cast<QWidget*>(o))
      w->setToolTip(text);
  } else if (Is(property, "TEXT")) {
    if (auto* c = qobject_cast<QComboBox*>(o)) c->setEditText(text);
  }
}

std::optional<std::vector<std::string>> QtTranslationNode::Lines(std::string_view property) const {
  // Qt's helpers give no lines, and a property asked of the wrong widget type falls through to
  // nullopt.
  if (IsQtInternal(object_)) return std::nullopt;
  std::vector<std::string> lines;
  if (Is(property, "Items")) {
    if (auto* c = qobject_cast<QComboBox*>(object_)) {
      for (int i = 0; i < c->count(); ++i) lines.push_back(Out(c->itemText(i)));
      return lines;
    }
    if (auto* l = qobject_cast<QListWidget*>(object_)) {
      for (int i = 0; i < l->count(); ++i) lines.push_back(Out(l->item(i)->text()));
      return lines;
    }
  } else if (Is(property, "Columns")) {
    if (QAbstractItemModel* model = ColumnsModel(object_)) {
      for (int i = 0; i < model->columnCount(); ++i)
        lines.push_back(Out(model->headerData(i, Qt::Horizontal).toString()));
      return lines;
    }
  } else if (Is(property, "Panels")) {
    if (auto* bar = qobject_cast<QStatusBar*>(object_)) {
      // Panels are the status bar's direct label children, in child order; SetLines makes the same
      // query and relies on the same order.
      for (QLabel* panel : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        lines.push_back(Out(panel->text()));
      return lines;
    }
  }
  return std::nullopt;
}

void QtTranslationNode::SetLines(std::string_view property, const std::vector<std::string>& lines) {
  // Only as many entries as both the list and the widget hold are set; extra lines are ignored,
  // and missing ones leave the old texts.
  const auto n = static_cast<int>(lines.size());
  if (Is(property, "Items")) {
    if (auto* c = qobject_cast<QComboBox*>(object_)) {
      for (int i = 0; i < n && i < c->count(); ++i)
        c->setItemText(i, In(lines[static_cast<size_t>(i)]));
    } else if (auto* l = qobject_cast<QListWidget*>(object_)) {
      for (int i = 0; i < n && i < l->count(); ++i)
        l->item(i)->setText(In(lines[static_cast<size_t>(i)]));
    }
  } else if (Is(property, "Columns")) {
    if (QAbstractItemModel* model = ColumnsModel(object_))
      for (int i = 0; i < n && i < model->columnCount(); ++i)
        model->setHeaderData(i, Qt::Horizontal, In(lines[static_cast<size_t>(i)]));
  } else if (Is(property, "Panels")) {
    if (auto* bar = qobject_cast<QStatusBar*>(object_)) {
      const auto panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
      for (int i = 0; i < n && i < panels.size(); ++i)
        panels[i]->setText(In(lines[static_cast<size_t>(i)]));
    }
  }
}

void QtTranslationNode::ForEachChild(const std::function<void(TTranslationNode&)>& visit) {
  // A status bar's labels are its panels, translated as "Panels".
  if (!qobject_cast<QStatusBar*>(object_)) {
    // The list is copied: translating may add or remove Qt's helpers.
    const QObjectList children = object_->children();
    for (QObject* child : children) {
      // A tool button mirroring an action is not visited, and neither are its children.
      if (MirrorsAction(child)) continue;
      // Each child gets a temporary node without extra nodes, so the extra list applies only at
      // the level where it was given.
      QtTranslationNode node(child);
      visit(node);
    }
  }
  // Extra nodes come after the children and are visited for a status bar too.
  for (TTranslationNode* node : extra_) visit(*node);
}

int QtTranslationNode::SelectedIndex() const {
  if (auto* c = qobject_cast<QComboBox*>(object_)) return c->currentIndex();
  return -1;
}

void QtTranslationNode::SetSelectedIndex(int index) {
  if (auto* c = qobject_cast<QComboBox*>(object_)) c->setCurrentIndex(index);
}

// ---------------------------------------------------------------------------

UiTranslator::UiTranslator(std::string languageFile, std::string language, QObject* parent)
    : QObject(parent), language_(std::move(language)) {
  core_.SetLanguageFile(std::move(languageFile));
  core_.AddProgramProperties();
  // Each use stops the timer and restarts it only when the core's ReleaseTime asks, so the release
  // falls kReleaseDelay after the latest use.
  release_.setSingleShot(true);
  release_.setInterval(static_cast<int>(TInterfaceTranslator::kReleaseDelay.count()));
  connect(&release_, &QTimer::timeout, this, [this] { core_.Release(); });
  // The previous translator is remembered so destroying this one can restore it.
  previous_ = g_active;
  g_active = this;
}

UiTranslator::~UiTranslator() {
  // Only the translator still set as active restores its predecessor; one destroyed out of order
  // leaves g_active unchanged.
  if (g_active == this) g_active = previous_;
  // The collected texts are written as the program ends: a failure can only
  // be told on the terminal, with the file and the reason.
  std::string error;
  if (!core_.Finish(&error))
    std::fprintf(stderr, "velbrook: the collected texts could not be written: %s\n", error.c_str());
}

UiTranslator* UiTranslator::Active() { return g_active; }

void UiTranslator::Translate(QWidget* window, std::vector<TTranslationNode*> extra) {
  if (!window) return;
  QtTranslationNode node(window, std::move(extra));
  // Stopping before the use and restarting after it resets the countdown, so the delay counts from
  // the latest use.
  release_.stop();
  // Windows are built with English texts, hence "EN" as the source language.
  core_.TranslateForm(language_, node, "EN");
  if (core_.ReleaseTime()) release_.start();
}

std::string UiTranslator::Text(const std::string& english) {
  release_.stop();
  std::string text = core_.TranslateText(language_, english, "EN");
  if (core_.ReleaseTime()) release_.start();
  return text;
}

void TranslateNewWindow(QWidget* window) {
  if (UiTranslator* translator = UiTranslator::Active()) translator->Translate(window);
}

QString TranslatedText(const char* english) {
  UiTranslator* translator = UiTranslator::Active();
  // Without an active translator the English text is shown as it is, read as Latin-1.
  return translator ? ToQt(translator->Text(english)) : QString::fromLatin1(english);
}

}  // namespace vb::ui
