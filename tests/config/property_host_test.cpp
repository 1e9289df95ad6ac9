/*
 * Tests the simple component host. Components register with an owner and are found by name, with
 * case ignored. Each component publishes named properties bound to variables the caller owns, and
 * a property's kind decides which getters and setters work. The tests write through a property
 * found by name and then check the bound variable. They also check that a refused write throws
 * EPropertyError and leaves the variable as it was.
 */
#include "config/property_host_simple.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

TEST(SimpleComponent, OwnersFindTheirComponentsUntilTheyAreGone) {
  TSimpleApplication app;
  TSimpleComponent form("frmMain", &app);
  auto dock = std::make_unique<TSimpleComponent>("dockTop", &form);
  EXPECT_EQ(app.FindComponent("FRMMAIN"), &form);
  EXPECT_EQ(form.FindComponent("docktop"), dock.get());
  EXPECT_EQ(FullComponentName(*dock), "Application.frmMain.dockTop");
  EXPECT_EQ(FullComponentName(app), "Application");
  EXPECT_EQ(FindApplication(dock.get()), &app);
  // Destroying the child must take it out of its owner, so a later lookup by that name gives null
  // instead of a dangling pointer.
  dock.reset();
  EXPECT_EQ(form.FindComponent("dockTop"), nullptr);
  {
    // A component with no owner heads its own name chain, so the full name starts with "loose" and
    // no application is found.
    TSimpleComponent loose("loose");
    TSimpleComponent child("child", &loose);
    EXPECT_EQ(FullComponentName(child), "loose.child");
    EXPECT_EQ(FindApplication(&child), nullptr);
  }
}

TEST(SimpleComponent, PublishesPropertiesByKind) {
  int left = 1;
  bool checked = false;
  double ratio = 0.5;
  std::string caption = "x";
  TWindowState state = TWindowState::wsNormal;
  TSimpleComponent form("frmMain");
  form.AddInt("Left", &left);
  form.AddBool("Checked", &checked);
  form.AddFloat("Ratio", &ratio);
  form.AddString("Caption", &caption);
  form.AddEnum("WindowState", &state, {"wsNormal", "wsMinimized", "wsMaximized"});
  form.AddOther("OnClick");

  ASSERT_NE(form.FindProperty("left"), nullptr);
  EXPECT_EQ(form.FindProperty("LEFT")->Kind(), TPropertyKind::Integer);
  // A bool is published as an enumeration; its name is matched without regard to case when set,
  // and reads back as "True".
  EXPECT_EQ(form.FindProperty("Checked")->Kind(), TPropertyKind::Enumeration);
  EXPECT_EQ(form.FindProperty("Ratio")->Kind(), TPropertyKind::Float);
  EXPECT_EQ(form.FindProperty("Caption")->Kind(), TPropertyKind::Text);
  EXPECT_EQ(form.FindProperty("OnClick")->Kind(), TPropertyKind::Other);
  EXPECT_EQ(form.FindProperty("Top"), nullptr);

  form.FindProperty("Left")->SetInteger(-7);
  form.FindProperty("Checked")->SetEnumName("tRUE");
  form.FindProperty("WindowState")->SetEnumName("WSMAXIMIZED");
  EXPECT_EQ(left, -7);
  EXPECT_TRUE(checked);
  EXPECT_EQ(state, TWindowState::wsMaximized);
  EXPECT_EQ(form.FindProperty("Checked")->GetEnumName(), "True");
  EXPECT_EQ(form.FindProperty("WindowState")->GetEnumName(), "wsMaximized");

  // Each of these is refused: "Yes" is no bool name, 2^40 does not fit the int behind Left, Left
  // has no text form, and an Other property gives no integer. The checks after show that refused
  // writes changed nothing.
  EXPECT_THROW(form.FindProperty("Checked")->SetEnumName("Yes"), EPropertyError);
  EXPECT_THROW(form.FindProperty("Left")->SetInteger(int64_t{1} << 40), EPropertyError);
  EXPECT_THROW(form.FindProperty("Left")->GetText(), EPropertyError);
  EXPECT_THROW(form.FindProperty("OnClick")->GetInteger(), EPropertyError);
  EXPECT_EQ(left, -7);
  EXPECT_TRUE(checked);
}

TEST(SimpleComponent, StringListsReadAndReplaceTheirLines) {
  std::vector<std::string> items = {"a", "", "b"};
  std::vector<std::string> editor = {"first", ""};
  TSimpleComponent box("lbLinks");
  box.AddStrings("Items", &items);
  box.AddStrings("Lines", &editor, TListText::BreakBetween);

  TProperty* prop = box.FindProperty("items");
  ASSERT_EQ(prop->Kind(), TPropertyKind::Object);
  TStringListObject* list = prop->GetObject()->AsStringList();
  ASSERT_NE(list, nullptr);
  // Every line, the empty middle one included, ends in CRLF, so the three items give
  // "a\r\n\r\nb\r\n".
  EXPECT_EQ(list->GetText(), "a\r\n\r\nb\r\n");
  // CR, LF and CRLF each end a line, and the final CRLF adds no line while the empty line before
  // it stays, giving four items.
  list->SetText("x\ry\nz\r\n\r\n");
  EXPECT_EQ(items, (std::vector<std::string>{"x", "y", "z", ""}));
  list->SetText("");
  EXPECT_TRUE(items.empty());

  TStringListObject* lines = box.FindProperty("Lines")->GetObject()->AsStringList();
  // With BreakBetween, breaks go only between lines, so {"first", ""} gives "first\r\n". Reading
  // that back treats the trailing break as the end of "first", leaving one item.
  EXPECT_EQ(lines->GetText(), "first\r\n");  // the empty last line is lost
  lines->SetText(lines->GetText());
  EXPECT_EQ(editor, (std::vector<std::string>{"first"}));
}

TEST(SimpleComponent, ReferencesTakeComponentsAndReadOnlyPropertiesRefuse) {
  TSimpleComponent form("frmMain");
  TSimpleComponent page("tsLinks", &form);
  TBindable* active = nullptr;
  std::vector<std::string> lines;
  TStringVectorList list(&lines);
  form.AddComponentRef("ActivePage", &active);
  form.AddObject("Lines", &list);
  // A null setter makes Width read-only: writes throw, while reads still call the getter.
  form.AddInt(
      "Width", [] { return int64_t{640}; }, nullptr);

  // A component reference takes components only; a string list is refused and the old target
  // stays, while null clears it.
  form.FindProperty("ActivePage")->SetObject(&page);
  EXPECT_EQ(active, &page);
  EXPECT_THROW(form.FindProperty("ActivePage")->SetObject(&list), EPropertyError);
  EXPECT_EQ(active, &page);
  form.FindProperty("ActivePage")->SetObject(nullptr);
  EXPECT_EQ(active, nullptr);
  // Setting the Lines object property to a component throws.
  EXPECT_THROW(form.FindProperty("Lines")->SetObject(&page), EPropertyError);
  EXPECT_THROW(form.FindProperty("Width")->SetInteger(1), EPropertyError);
  EXPECT_EQ(form.FindProperty("Width")->GetInteger(), 640);
}

}  // namespace
}  // namespace vb
