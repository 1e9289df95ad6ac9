/*
 * Describes every control of the generation tab once, in one table of name, caption, kind,
 * settings key, range, default and the settings field it drives, and derives the rest from that
 * table: default settings, clamping after a load, binding lines and publication to the settings
 * binder. Checked lists keep their states in a hint string of bracketed indices, and
 * LoadCheckedItems turns that hint back into states. FillCloneOptions then copies the settings
 * into the options a run uses, and GenerationTabState works out which controls are shown and
 * enabled.
 */
#include "generation/clone_options.h"

#include <algorithm>

#include "text/cp1251.h"

namespace vb {
namespace {

using S = TGenerationSettings;
using K = TGenControlKind;
using D = TGenerationDefaults;

// A combo box stores the position of its item as ItemIndex, so the order of these items is the
// meaning of a saved value.
const std::vector<std::string_view> kTypeItems = {"Sequential", "Random", "Parallel"};
const std::vector<std::string_view> kOutItems = {"Single file", "Files", "Program window"};
// A checked list saves the positions of its checked items in its hint, so reordering or inserting
// items changes what saved settings mean.
const std::vector<std::string_view> kLinksOptItems = {
    "All links have identical priority",
    "Place links to last paragraph only",
    "Add title attribute to links",
    "Rotate links, then anchors",
    "For many anchor matches place one link only",
    "For many anchor matches select random match",
};
const std::vector<std::string_view> kOutOptItems = {
    "One article per row", "Add counter to prefix", "Zero based counter",
    "HTML encode",         "HTTP encode",           "Simple HTTP encoding",
};

// The braces follow TGenControl's fields in order: name, caption, kind, key, min, max, default,
// default text, items and field.
TGenControl Spin(std::string_view name, std::string_view caption, int32_t min, int32_t max,
                 int32_t def, std::string_view key, int32_t S::*field) {
  return {name, caption, K::SpinEdit, key, min, max, def, {}, {}, field};
}
TGenControl Check(std::string_view name, std::string_view caption, bool def, std::string_view key,
                  bool S::*field) {
  // A check box is kept as the range 0..1, with its default stored as 0 or 1.
  return {name, caption, K::CheckBox, key, 0, 1, def ? 1 : 0, {}, {}, field};
}
TGenControl Combo(std::string_view name, std::string_view caption,
                  const std::vector<std::string_view>& items, int32_t def, std::string_view key,
                  int32_t S::*field) {
  // The range covers the item positions, so three items give 0..2.
  return {name, caption, K::ComboBox, key,  0, static_cast<int32_t>(items.size()) - 1,
          def,  {},      items,       field};
}
TGenControl Edit(std::string_view name, std::string_view caption, std::string_view def,
                 std::string_view key, std::string S::*field) {
  // An edit has no numeric range; its default lives only in the default text.
  return {name, caption, K::Edit, key, 0, 0, 0, def, {}, field};
}
TGenControl List(std::string_view name, const std::vector<std::string_view>& items,
                 std::string_view key, TCheckedList S::*field) {
  // A checked list has no caption or default; its items come from the table and all start
  // unchecked.
  return {name, {}, K::CheckedList, key, 0, 0, 0, {}, items, field};
}

// This order is also the order of the binding lines and of publication to the binder.
std::vector<TGenControl> BuildControls() {
  return {
      Spin("spGenCnt", "Create articles:", 1, 65535, D::ArticleCount, "Generate\\Articles",
           &S::ArticleCount),
      Spin("spGenMax", "Maximum number of iterations:", 1, 500000, D::MaxIterations,
           "Generate\\Max", &S::MaxIterations),
      Spin("spGenLinks", "Links per article:", 0, 255, D::LinksPerArticle, "Generate\\Links",
           &S::LinksPerArticle),
      Combo("comboGenType", "Multiply type:", kTypeItems, D::GenerationType, "Generate\\Type",
            &S::GenerationType),
      Check("chkGenCompare", "Compare articles", D::Compare, "Generate\\Compare", &S::Compare),
      Spin("spGenShingle", "Shingle length:", 3, 50, D::ShingleLength, "Generate\\Compare shingles",
           &S::ShingleLength),
      Spin("spGenMaxMatch", "Max match (%):", 0, 100, D::MaxMatch, "Generate\\Compare max match",
           &S::MaxMatch),
      Check("chkGenPseudoLemma", "Pseudo-lemmatization", D::PseudoLemma, "Generate\\Pseudo",
            &S::PseudoLemma),
      Check("chkGenCheckSize", "Check article size (min/max)", D::CheckSize, "Generate\\Check size",
            &S::CheckSize),
      Spin("spGenMinSize", "", 1, 500000, D::MinSize, "Generate\\Min size", &S::MinSize),
      Spin("spGenMaxSize", "", 1, 500000, D::MaxSize, "Generate\\Max size", &S::MaxSize),
      Check("chkGenIncCR", "Including CR and LF characters", D::IncludeCrLf, "Generate\\Include CR",
            &S::IncludeCrLf),
      Combo("comboGenOut", "Output type:", kOutItems, D::OutputType, "Generate\\Out type",
            &S::OutputType),
      Edit("edtGenTargetFile", "Target:", "", "Generate\\Target file", &S::TargetFile),
      Edit("edtGenTargetDir", "Target:", "", "Generate\\Target dir", &S::TargetDir),
      Edit("edtGenExt", "Extension:", D::FileExtension, "Generate\\Target file ext",
           &S::FileExtension),
      Edit("edtGenBeg", "Article prefix/suffix:", D::ArticlePrefix, "Generate\\Article begin",
           &S::ArticlePrefix),
      Edit("edtGenEnd", "", D::ArticleSuffix, "Generate\\Article end", &S::ArticleSuffix),
      List("comboGenLinksOpt", kLinksOptItems, "Generate\\Links options", &S::LinkOptions),
      List("comboGenOutOpt", kOutOptItems, "Generate\\Output options", &S::OutputOptions),
  };
}

// Copies the views into owned strings, because TCheckedList takes its items as strings.
std::vector<std::string> ToStrings(const std::vector<std::string_view>& items) {
  return {items.begin(), items.end()};
}

}  // namespace

// --- checked lists ---------------------------------------------------------

std::string CheckedItemsText(const std::vector<bool>& checked) {
  // For example, states {true, false, true} give "[0][2]".
  std::string text;
  for (size_t i = 0; i < checked.size(); ++i)
    if (checked[i]) text += "[" + std::to_string(i) + "]";
  return text;
}

TCheckedList::TCheckedList(std::vector<std::string> items)
    : items_(std::move(items)), checked_(items_.size(), false) {}

void TCheckedList::SetChecked(size_t index, bool checked) {
  // An index past the last item is ignored.
  if (index >= checked_.size()) return;
  checked_[index] = checked;
  // While loading, the hint is the source being read. Rewriting it here would break the load:
  // loading "[2]" would uncheck item 0, rebuild the hint as "", and then item 2 would read "" and
  // stay unchecked.
  if (!LoadingFromHint) hint_ = CheckedItemsText(checked_);
}

void LoadCheckedItems(TCheckedList& list) {
  // The guard clears the flag again when the loop ends, including when it ends by an exception.
  struct LoadingGuard {
    TCheckedList& l;
    explicit LoadingGuard(TCheckedList& x) : l(x) { l.LoadingFromHint = true; }
    ~LoadingGuard() { l.LoadingFromHint = false; }
  } guard(list);
  // The brackets keep indices apart: "[1]" is not found in "[10]" or in "[11]".
  for (size_t i = 0; i < list.Count(); ++i)
    list.SetChecked(i, list.Hint().find("[" + std::to_string(i) + "]") != std::string::npos);
}

// --- the control table -----------------------------------------------------

std::string_view TGenControl::PropertyName() const {
  switch (Kind) {
    case K::SpinEdit:
      return "Value";
    case K::CheckBox:
      return "Checked";
    case K::ComboBox:
      return "ItemIndex";
    case K::Edit:
      return "Text";
    case K::CheckedList:
      return "Hint";
  }
  // Reached only by a Kind value outside the enumeration.
  return {};
}

std::string TGenControl::BindingLine() const {
  // For example "spGenCnt.Value,Generate\Articles".
  return std::string(Name) + "." + std::string(PropertyName()) + "," + std::string(Key);
}

const std::vector<TGenControl>& GenerationControls() {
  // Built on the first call only; the initialisation of a function-local static is thread-safe in
  // C++11.
  static const std::vector<TGenControl> controls = BuildControls();
  return controls;
}

const TGenControl* FindGenerationControl(std::string_view name) {
  // Names are compared with AnsiSameText. The first match wins, and the result is nullptr when no
  // control matches.
  for (const TGenControl& c : GenerationControls())
    if (AnsiSameText(c.Name, name)) return &c;
  return nullptr;
}

std::vector<std::string> GenerationBindingLines() {
  std::vector<std::string> lines;
  for (const TGenControl& c : GenerationControls()) lines.push_back(c.BindingLine());
  return lines;
}

// Every field named in the table takes its default from the table, so the table and the defaults
// cannot drift apart; fields that are not in it, such as Cleanup, keep their own initialisers.
TGenerationSettings::TGenerationSettings() {
  for (const TGenControl& c : GenerationControls()) {
    // The variant holds the member pointer whose type matches the control's kind, so exactly one
    // branch applies.
    if (auto f = std::get_if<int32_t S::*>(&c.Field))
      this->*(*f) = c.Default;
    else if (auto b = std::get_if<bool S::*>(&c.Field))
      this->*(*b) = c.Default != 0;
    else if (auto t = std::get_if<std::string S::*>(&c.Field))
      this->*(*t) = std::string(c.DefaultText);
    else if (auto l = std::get_if<TCheckedList S::*>(&c.Field))
      this->*(*l) = TCheckedList(ToStrings(c.Items));
  }
}

// --- clamping --------------------------------------------------------------

int32_t ClampControlValue(const TGenControl& control, int64_t value) {
  switch (control.Kind) {
    case K::SpinEdit:
      // Out-of-range values are pulled to the nearer bound: 70000 for "Create articles" becomes
      // 65535.
      return static_cast<int32_t>(std::clamp<int64_t>(value, control.Min, control.Max));
    case K::ComboBox:
      // A combo value outside its items falls back to the default rather than to the nearest item:
      // an output type of 5 becomes D::OutputType.
      return value >= control.Min && value <= control.Max ? static_cast<int32_t>(value)
                                                          : control.Default;
    case K::CheckBox:
      // Any non-zero value counts as checked.
      return value != 0 ? 1 : 0;
    default:
      return static_cast<int32_t>(value);
  }
}

void ClampGenerationSettings(TGenerationSettings& settings) {
  for (const TGenControl& c : GenerationControls()) {
    // Only the integer fields have ranges; booleans, texts and lists are left as they were loaded.
    if (c.Kind != K::SpinEdit && c.Kind != K::ComboBox) continue;
    int32_t& v = settings.*std::get<int32_t S::*>(c.Field);
    v = ClampControlValue(c, v);
  }
}

// Clamping comes first; then both lists rebuild their states from the hints that were just loaded.
void AfterSettingsLoaded(TGenerationSettings& settings) {
  ClampGenerationSettings(settings);
  LoadCheckedItems(settings.LinkOptions);
  LoadCheckedItems(settings.OutputOptions);
}

// --- the worker's copy -----------------------------------------------------

TCloneOptions FillCloneOptions(const TGenerationSettings& s) {
  TCloneOptions o;
  o.LinksPerArticle = s.LinksPerArticle;
  o.ArticleCount = s.ArticleCount;
  o.MaxIterations = s.MaxIterations;
  o.ShingleLength = s.ShingleLength;
  o.MaxMatch = s.MaxMatch;
  o.MinSize = s.MinSize;
  o.MaxSize = s.MaxSize;
  o.Compare = s.Compare;
  o.CheckSize = s.CheckSize;
  o.IncludeCrLf = s.IncludeCrLf;
  o.PseudoLemma = s.PseudoLemma;
  // The run gets plain copies of the states, not the lists, so later changes on the tab do not
  // reach it.
  o.OutputOptions = s.OutputOptions.CheckedStates();
  o.LinkOptions = s.LinkOptions.CheckedStates();
  o.ArticlePrefix = s.ArticlePrefix;
  o.ArticleSuffix = s.ArticleSuffix;
  // OnePerRow is one of the output options, copied out as its own flag.
  o.OnePerRow = OptionChecked(o.OutputOptions, TOutputOption::OnePerRow);
  o.Cleanup = s.Cleanup;
  o.OutputType = s.OutputType;
  o.TargetFile = s.TargetFile;
  o.TargetDir = s.TargetDir;
  o.FileExtension = s.FileExtension;
  return o;
}

TGenerationTabState GenerationTabState(const TGenerationSettings& s) {
  TGenerationTabState t;
  t.CompareOptionsEnabled = s.Compare;
  t.SizeControlsEnabled = s.CheckSize;
  // The link options matter only when at least one link is placed per article.
  t.LinksOptionsEnabled = s.LinksPerArticle > 0;
  const std::optional<TOutputType> output = ToOutputType(s.OutputType);
  // The folder box is shown only for "Files". Otherwise the file box is shown instead, but it is
  // enabled only for "Single file", so it is greyed out for the program window.
  t.TargetDirVisible = output == TOutputType::Files;
  t.TargetDirEnabled = t.TargetDirVisible;
  t.TargetFileVisible = !t.TargetDirVisible;
  t.TargetFileEnabled = output == TOutputType::SingleFile;
  return t;
}

// --- link placement with the run's options ---------------------------------

TLinkPlacementSettings LinkPlacementSettings(const TCloneOptions& options) {
  TLinkPlacementSettings s;
  s.LinksPerArticle = options.LinksPerArticle;
  s.LinkOptions = options.LinkOptions;
  return s;
}

int PlaceLinks(std::string& text, const TCloneOptions& options,
               const std::vector<std::string>& links, TRandomSource& random,
               TSkippedAnchorSink* skipped) {
  // Runs link placement with just the parts of the run's options that it reads.
  return PlaceLinks(text, LinkPlacementSettings(options), links, random, skipped);
}

// --- publication to the settings binder ------------------------------------

void PublishGenerationControls(TGenerationSettings& settings,
                               const std::function<TSimpleComponent&(std::string_view)>& addChild) {
  // The getters and setters below keep pointers into `settings`, so the settings must outlive
  // whatever holds these children.
  TGenerationSettings* s = &settings;
  for (const TGenControl& c : GenerationControls()) {
    TSimpleComponent& control = addChild(c.Name);
    std::string property(c.PropertyName());
    const TGenControl* row = &c;
    switch (c.Kind) {
      case K::SpinEdit:
      case K::ComboBox: {
        int32_t S::*field = std::get<int32_t S::*>(c.Field);
        control.AddInt(
            property, [s, field] { return static_cast<int64_t>(s->*field); },
            [s, field, row](int64_t v) { s->*field = ClampControlValue(*row, v); });
        break;
      }
      case K::CheckBox:
        // Check boxes and edits are bound straight to their fields, with no clamping.
        control.AddBool(property, &(s->*std::get<bool S::*>(c.Field)));
        break;
      case K::Edit:
        control.AddString(property, &(s->*std::get<std::string S::*>(c.Field)));
        break;
      case K::CheckedList: {
        TCheckedList* list = &(s->*std::get<TCheckedList S::*>(c.Field));
        // The binder sees a checked list only as its hint string.
        control.AddString(
            property, [list] { return list->Hint(); },
            [list](std::string hint) { list->SetHint(std::move(hint)); });
        break;
      }
    }
  }
}

TGenerationSettingsComponent::TGenerationSettingsComponent(TGenerationSettings& settings,
                                                           std::string name,
                                                           TSimpleComponent* owner)
    : TSimpleComponent(std::move(name), owner) {
  TGenerationSettings* s = &settings;
  PublishGenerationControls(settings, [this](std::string_view control) -> TSimpleComponent& {
    return AddControl(control);
  });
  // The cleanup flags are not in the table, so they are published here by hand under their own
  // control names.
  AddControl("mDeleteSpaces").AddBool("Checked", &s->Cleanup.DeleteSpaces);
  AddControl("mInsSpace").AddBool("Checked", &s->Cleanup.InsertSpaces);
  AddControl("mDelExtraSpaces").AddBool("Checked", &s->Cleanup.DeleteExtraSpaces);
  AddControl("mCapSent").AddBool("Checked", &s->Cleanup.CapitalizeSentences);
}

TGenerationSettingsComponent::~TGenerationSettingsComponent() {
  // Children leave this component's list while it is still whole.
  controls_.clear();
}

TSimpleComponent& TGenerationSettingsComponent::AddControl(std::string_view name) {
  // The child is owned by controls_ and has this component as its owner; the returned reference
  // stays valid while the child is in the list.
  controls_.push_back(std::make_unique<TSimpleComponent>(std::string(name), this));
  return *controls_.back();
}

}  // namespace vb
