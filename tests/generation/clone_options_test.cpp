/*
 * Exercises the settings side of article generation. TCheckedList keeps its checked items as a
 * hint of bracketed indices, and LoadCheckedItems turns a stored hint back into checks.
 * GenerationControls describes each setting with a key, a name and a range, which
 * ClampControlValue and ClampGenerationSettings enforce. FillCloneOptions copies a
 * TGenerationSettings into the TCloneOptions a run uses, and GenerationTabState derives which
 * controls are enabled or visible. TGenerationSettingsComponent publishes the controls as named
 * properties that write straight into the settings it wraps, while a stored hint only takes effect
 * once AfterSettingsLoaded runs.
 */
#include "generation/clone_options.h"

#include <gtest/gtest.h>

#include <set>

namespace vb {
namespace {

// The hint lists the checked indices in ascending order as "[i]", whatever order they were checked
// in. Checking an index past the end changes nothing, and while LoadingFromHint is set a check
// leaves the hint as it was.
TEST(CheckedList, HintFollowsCheckedItemsUnlessLoading) {
  TCheckedList list({"a", "b", "c", "d"});
  list.SetChecked(3, true);
  list.SetChecked(0, true);
  // Item 3 was checked before item 0, yet the hint still reads "[0][3]".
  EXPECT_EQ(list.Hint(), "[0][3]");
  list.SetChecked(9, true);  // no such item
  EXPECT_EQ(list.Hint(), "[0][3]");
  list.LoadingFromHint = true;
  list.SetChecked(1, true);
  EXPECT_EQ(list.Hint(), "[0][3]");
  list.LoadingFromHint = false;
  // Unchecking every item leaves an empty hint, not "[]".
  for (size_t i = 0; i < list.Count(); ++i) list.SetChecked(i, false);
  EXPECT_EQ(list.Hint(), "");
}

// Each case starts with item 0 checked, so a hint that names nothing must clear it. That covers a
// comma list, out-of-range indices and empty text. Only bracketed numbers that are item indices
// count, text around them is ignored, and a repeated index ("x[2]y[2]") simply checks its item.
TEST(CheckedList, LoadCheckedItemsAppliesTheStoredSet) {
  const struct {
    const char* hint;
    std::vector<bool> want;
  } cases[] = {
      {"[5][1]", {false, true, false, false, false, true}},
      {"1,5", {false, false, false, false, false, false}},
      {"[10][11]", {false, false, false, false, false, false}},  // not items 0 or 1
      {"x[2]y[2]", {false, false, true, false, false, false}},
      {"", {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    TCheckedList list({"0", "1", "2", "3", "4", "5"});
    list.SetChecked(0, true);
    list.SetHint(c.hint);
    LoadCheckedItems(list);
    EXPECT_EQ(list.CheckedStates(), c.want) << c.hint;
    // Loading must not rewrite the hint, so "[5][1]" is not reordered to "[1][5]". This holds only
    // because LoadingFromHint is on during the load and off again afterwards.
    EXPECT_EQ(list.Hint(), c.hint) << "the stored text stays as it was";
    EXPECT_FALSE(list.LoadingFromHint);
  }
}

// Set sizes equal to the control count prove that no two controls share a key or a name, and
// lookup by name ignores case.
TEST(GenerationControls, EachControlHasItsOwnKeyAndIsFoundByName) {
  const auto& controls = GenerationControls();
  std::set<std::string_view> keys, names;
  for (const auto& c : controls) {
    keys.insert(c.Key);
    names.insert(c.Name);
  }
  EXPECT_EQ(keys.size(), controls.size());
  EXPECT_EQ(names.size(), controls.size());
  EXPECT_EQ(FindGenerationControl("SPGENMAX"), FindGenerationControl("spGenMax"));
  EXPECT_EQ(FindGenerationControl("nothing"), nullptr);
}

// A value above a control's range becomes its maximum and one below becomes its minimum. A combo
// index that names no item falls back to the default, for example GenerationType 3 becomes 1.
TEST(GenerationControls, AControlsRangeRefusesAValueOutsideIt) {
  const struct {
    int32_t TGenerationSettings::*field;
    int32_t value, kept;
  } cases[] = {
      {&TGenerationSettings::MaxIterations, 500001, 500000},
      {&TGenerationSettings::MaxIterations, 0, 1},
      {&TGenerationSettings::ArticleCount, 70000, 65535},
      {&TGenerationSettings::ShingleLength, 2, 3},
      {&TGenerationSettings::MaxMatch, 101, 100},
      {&TGenerationSettings::MinSize, -5, 1},
      {&TGenerationSettings::LinksPerArticle, 256, 255},
      {&TGenerationSettings::GenerationType, 3, 1},  // no such item: the default
      {&TGenerationSettings::OutputType, -1, 0},
      {&TGenerationSettings::MaxSize, 2500, 2500},  // inside: left alone
  };
  for (const auto& c : cases) {
    TGenerationSettings s;
    // Only the one field under test is changed on default settings, so only its clamp is observed.
    s.*c.field = c.value;
    ClampGenerationSettings(s);
    EXPECT_EQ(s.*c.field, c.kept) << c.value;
  }
}

// Default settings must produce the default clone options, with the output and link option lists
// equal to those of a default TCloneOptions.
TEST(GenerationSettings, DefaultsGiveTheDefaultCloneOptions) {
  TGenerationSettings s;
  EXPECT_EQ(s.GenerationType, 1);
  EXPECT_EQ(s.OutputOptions.Count(), 6u);
  EXPECT_EQ(s.LinkOptions.Items().at(3), "Rotate links, then anchors");

  TCloneOptions o = FillCloneOptions(s), d;
  EXPECT_EQ(o.LinksPerArticle, d.LinksPerArticle);
  EXPECT_EQ(o.ArticleCount, 10);
  EXPECT_EQ(o.MaxIterations, 5000);
  EXPECT_EQ(o.ShingleLength, 10);
  EXPECT_EQ(o.MaxMatch, 20);
  EXPECT_EQ(o.MinSize, 1500);
  EXPECT_EQ(o.MaxSize, 3000);
  EXPECT_TRUE(o.Compare && o.IncludeCrLf);
  EXPECT_FALSE(o.CheckSize || o.PseudoLemma || o.OnePerRow);
  EXPECT_EQ(o.OutputOptions, d.OutputOptions);
  EXPECT_EQ(o.LinkOptions, d.LinkOptions);
  EXPECT_EQ(o.ArticlePrefix, "<article>");
  EXPECT_EQ(o.ArticleSuffix, "</article>");
  EXPECT_TRUE(o.Cleanup.DeleteSpaces && o.Cleanup.InsertSpaces && o.Cleanup.DeleteExtraSpaces &&
              o.Cleanup.CapitalizeSentences);
  EXPECT_EQ(o.OutputType, ToStored(TOutputType::SingleFile));
  EXPECT_EQ(o.FileExtension, "txt");
}

// Turning Compare off does not reset the compare controls: ShingleLength and MaxMatch pass through
// unchanged. OnePerRow is derived from the checked output option of the same name.
TEST(GenerationSettings, FillCopiesEveryControlAsItStands) {
  TGenerationSettings s;
  s.Compare = false;  // the compare controls keep their values and are copied
  s.ShingleLength = 7;
  s.MaxMatch = 55;
  s.PseudoLemma = true;
  s.OutputOptions.SetChecked(ToStored(TOutputOption::OnePerRow), true);
  s.OutputOptions.SetChecked(ToStored(TOutputOption::HtmlEncode), true);
  s.LinkOptions.SetChecked(ToStored(TLinkOption::RandomMatch), true);
  s.Cleanup.DeleteExtraSpaces = false;
  s.OutputType = ToStored(TOutputType::Files);
  s.TargetDir = "/tmp/out";
  s.FileExtension = "html";
  TCloneOptions o = FillCloneOptions(s);
  EXPECT_FALSE(o.Compare);
  EXPECT_EQ(o.ShingleLength, 7);
  EXPECT_EQ(o.MaxMatch, 55);
  EXPECT_TRUE(o.PseudoLemma);
  EXPECT_TRUE(o.OnePerRow);
  // The two checked output options are true at their stored indices, and the other four of the six
  // are false.
  EXPECT_EQ(o.OutputOptions, (std::vector<bool>{true, false, false, true, false, false}));
  EXPECT_TRUE(o.HasLinkOption(TLinkOption::RandomMatch));
  EXPECT_FALSE(o.HasLinkOption(TLinkOption::RotateLinks));
  EXPECT_FALSE(o.Cleanup.DeleteExtraSpaces);
  EXPECT_EQ(o.OutputType, ToStored(TOutputType::Files));
  EXPECT_EQ(o.TargetDir, "/tmp/out");
  EXPECT_EQ(o.FileExtension, "html");
  EXPECT_EQ(LinkPlacementSettings(o).LinkOptions, o.LinkOptions);
}

// ClampControlValue takes a 64-bit value, so 2^40 still clamps to 65535 instead of wrapping. For
// comboGenType, both 7 and -1 fall back to 1, while 2 is kept.
TEST(GenerationSettings, ClampingIntoRanges) {
  const struct {
    const char* control;
    int64_t value;
    int32_t want;
  } cases[] = {
      {"spGenCnt", 0, 1},
      {"spGenCnt", 70000, 65535},
      {"spGenMax", 500001, 500000},
      {"spGenLinks", -5, 0},
      {"spGenLinks", 255, 255},
      {"spGenShingle", 2, 3},
      {"spGenMaxMatch", 101, 100},
      {"spGenMinSize", -1, 1},
      {"comboGenType", 7, 1},
      {"comboGenType", -1, 1},
      {"comboGenType", 2, 2},
      {"comboGenOut", 3, 0},
      {"spGenCnt", int64_t{1} << 40, 65535},
  };
  for (const auto& c : cases) {
    const TGenControl* control = FindGenerationControl(c.control);
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_EQ(ClampControlValue(*control, c.value), c.want) << c.control << " " << c.value;
  }
  TGenerationSettings s;
  s.ArticleCount = 0;
  s.OutputType = -1;
  s.MaxMatch = 500;
  ClampGenerationSettings(s);
  EXPECT_EQ(s.ArticleCount, 1);
  EXPECT_EQ(s.OutputType, 0);
  EXPECT_EQ(s.MaxMatch, 100);
}

// Links options are disabled at zero links per article, and the size controls follow CheckSize
// even with Compare off. For output: Files shows and enables the folder; SingleFile shows and
// enables the file; ProgramWindow shows the file control but disables it.
TEST(GenerationSettings, TabEnablingRules) {
  TGenerationSettings s;
  s.LinksPerArticle = 0;
  EXPECT_FALSE(GenerationTabState(s).LinksOptionsEnabled);
  s.LinksPerArticle = 1;
  EXPECT_TRUE(GenerationTabState(s).LinksOptionsEnabled);
  s.Compare = false;
  s.CheckSize = true;
  EXPECT_FALSE(GenerationTabState(s).CompareOptionsEnabled);
  EXPECT_TRUE(GenerationTabState(s).SizeControlsEnabled);

  const struct {
    int32_t type;
    bool dir, file, fileEnabled;
  } outs[] = {{ToStored(TOutputType::SingleFile), false, true, true},
              {ToStored(TOutputType::Files), true, false, false},
              {ToStored(TOutputType::ProgramWindow), false, true, false}};
  for (const auto& c : outs) {
    s.OutputType = c.type;
    TGenerationTabState t = GenerationTabState(s);
    EXPECT_EQ(t.TargetDirVisible, c.dir) << c.type;
    EXPECT_EQ(t.TargetDirEnabled, c.dir) << c.type;
    EXPECT_EQ(t.TargetFileVisible, c.file) << c.type;
    EXPECT_EQ(t.TargetFileEnabled, c.fileEnabled) << c.type;
  }
}

// Control and property names are found regardless of case ("SPGENCNT", "value"). Setting a value
// through a property clamps it as the spin edit would. SetEnumName accepts "false", while
// GetEnumName answers "True".
TEST(GenerationSettingsComponent, PublishesControlsByName) {
  TGenerationSettings s;
  TGenerationSettingsComponent form(s);
  auto property = [&](std::string_view control, std::string_view name) {
    TBindable* c = form.FindComponent(control);
    EXPECT_NE(c, nullptr) << control;
    TProperty* p = c ? c->FindProperty(name) : nullptr;
    EXPECT_NE(p, nullptr) << control << "." << name;
    return p;
  };
  property("SPGENCNT", "value")->SetInteger(0);
  EXPECT_EQ(s.ArticleCount, 1);  // clamped like the spin edit
  property("spGenMax", "Value")->SetInteger(1234);
  EXPECT_EQ(s.MaxIterations, 1234);
  property("comboGenType", "ItemIndex")->SetInteger(9);
  EXPECT_EQ(s.GenerationType, 1);
  property("chkGenCompare", "Checked")->SetEnumName("false");
  EXPECT_FALSE(s.Compare);
  EXPECT_EQ(property("chkGenIncCR", "Checked")->GetEnumName(), "True");
  property("edtGenBeg", "Text")->SetText("Part %d: ");
  EXPECT_EQ(s.ArticlePrefix, "Part %d: ");
  property("mDelExtraSpaces", "Checked")->SetEnumName("False");
  EXPECT_FALSE(s.Cleanup.DeleteExtraSpaces);

  // The hint is stored straight away but applied to the checks only by AfterSettingsLoaded. A
  // check made on the settings, in turn, is visible at once through the published Hint.
  property("comboGenOutOpt", "Hint")->SetText("[0][3]");
  EXPECT_FALSE(s.OutputOptions.Checked(0)) << "applied only by LoadCheckedItems";
  AfterSettingsLoaded(s);
  EXPECT_EQ(s.OutputOptions.CheckedStates(),
            (std::vector<bool>{true, false, false, true, false, false}));
  s.LinkOptions.SetChecked(2, true);
  EXPECT_EQ(property("comboGenLinksOpt", "Hint")->GetText(), "[2]");
}

}  // namespace
}  // namespace vb
