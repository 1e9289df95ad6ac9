// The settings of a multiply run: the controls of the Clone/Multiply tab as
// data (name, caption, range, default, settings key), the plain settings
// model that a window or the command line fills, the per-worker record
// `TCloneOptions` copied from it when a run starts, the checked lists that
// keep their state as text ("[0][3]"), and the publication of the model to
// the settings binder under the tab's control names ("spGenCnt.Value", ...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/property_host_simple.h"
#include "finishing/link_placement.h"
#include "project/cleanup_flags.h"
#include "text/random.h"
#include "text/stored_enum.h"

namespace vb {

// Items of "Output type:".
enum class TOutputType : int32_t { SingleFile = 0, Files = 1, ProgramWindow = 2 };
// The output type a stored item index names; nothing for -1 or an unknown one.
inline std::optional<TOutputType> ToOutputType(int32_t stored) {
  return EnumFromStored(stored, TOutputType::SingleFile, TOutputType::ProgramWindow);
}

// Items of the output-option list, by index.
enum class TOutputOption : int {
  OnePerRow = 0,   // "One article per row"
  AddCounter = 1,  // "Add counter to prefix"
  ZeroBased = 2,   // "Zero based counter"
  HtmlEncode = 3,  // "HTML encode"
  HttpEncode = 4,  // "HTTP encode"
  SimpleHttp = 5,  // "Simple HTTP encoding"
};
inline constexpr int kOutputOptionCount = 6;

// One flag of a checked-state array, by its item (TOutputOption,
// TLinkOption); items beyond the array are unchecked.
template <typename Item>
bool OptionChecked(const std::vector<bool>& options, Item item) {
  const int32_t index = ToStored(item);
  return index >= 0 && static_cast<size_t>(index) < options.size() &&
         options[static_cast<size_t>(index)];
}

// The defaults of the tab: the one source for the control table (and so for
// a new TGenerationSettings) and for a TCloneOptions made without settings.
struct TGenerationDefaults {
  static constexpr int32_t LinksPerArticle = 0;
  static constexpr int32_t ArticleCount = 10;
  static constexpr int32_t MaxIterations = 5000;
  static constexpr int32_t GenerationType = 1;  // "Random"
  static constexpr int32_t ShingleLength = 10;
  static constexpr int32_t MaxMatch = 20;
  static constexpr int32_t MinSize = 1500;
  static constexpr int32_t MaxSize = 3000;
  static constexpr bool Compare = true;
  static constexpr bool CheckSize = false;
  static constexpr bool IncludeCrLf = true;
  static constexpr bool PseudoLemma = false;
  static constexpr int32_t OutputType = ToStored(TOutputType::SingleFile);
  static constexpr std::string_view FileExtension = "txt";
  // A fresh installation's prefix; a stored setting keeps what the user set.
  static constexpr std::string_view ArticlePrefix = "<article>";
  static constexpr std::string_view ArticleSuffix = "</article>";
};

// The settings of one clone worker, copied when the run starts; the
// finishing steps and the writer read only this record.
struct TCloneOptions {
  using D = TGenerationDefaults;
  int32_t LinksPerArticle = D::LinksPerArticle;
  int32_t ArticleCount = D::ArticleCount;
  int32_t MaxIterations = D::MaxIterations;
  int32_t ShingleLength = D::ShingleLength;
  int32_t MaxMatch = D::MaxMatch;
  int32_t MinSize = D::MinSize;
  int32_t MaxSize = D::MaxSize;
  bool Compare = D::Compare;
  bool CheckSize = D::CheckSize;
  bool IncludeCrLf = D::IncludeCrLf;
  bool PseudoLemma = D::PseudoLemma;
  std::vector<bool> OutputOptions = std::vector<bool>(kOutputOptionCount, false);
  std::vector<bool> LinkOptions = std::vector<bool>(kLinkOptionCount, false);
  std::string ArticlePrefix = std::string(D::ArticlePrefix);
  std::string ArticleSuffix = std::string(D::ArticleSuffix);
  // The clean-up flags: "One article per row" and the project's four.
  bool OnePerRow = false;
  TCleanupFlags Cleanup;
  int32_t OutputType = D::OutputType;
  std::string TargetFile;
  std::string TargetDir;
  std::string FileExtension = std::string(D::FileExtension);
  // Not settings: how article files are encoded (the command line's --utf8
  // and --lf); by default Windows-1251 with CR LF, as the articles are made.
  bool Utf8Files = false;
  bool LfLineEnds = false;

  bool HasOutputOption(TOutputOption o) const { return OptionChecked(OutputOptions, o); }
  bool HasLinkOption(TLinkOption o) const { return OptionChecked(LinkOptions, o); }
};

// "[i]" for every checked item i, in ascending order («[0][3]»; empty when
// nothing is checked).
std::string CheckedItemsText(const std::vector<bool>& checked);

// A drop-down list of check boxes whose checked set is kept as text in its
// hint. Checking or unchecking an item rebuilds the hint, except while the
// list is being loaded from its hint.
class TCheckedList {
 public:
  TCheckedList() = default;
  explicit TCheckedList(std::vector<std::string> items);

  const std::vector<std::string>& Items() const { return items_; }
  size_t Count() const { return items_.size(); }
  bool Checked(size_t index) const { return index < checked_.size() && checked_[index]; }
  // Runs the list's change handler; an index beyond the items is ignored.
  void SetChecked(size_t index, bool checked);
  const std::vector<bool>& CheckedStates() const { return checked_; }

  // The stored form of the checked set; setting it does not check anything
  // (see LoadCheckedItems).
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }

  // True while the checks are set from the hint, which then stays as it is.
  bool LoadingFromHint = false;

 private:
  std::vector<std::string> items_;
  std::vector<bool> checked_;
  std::string hint_;
};

// Applies the stored set: item i is checked exactly when "[i]" occurs in the
// hint, which itself stays as it is («[5][1]» checks items 1 and 5).
void LoadCheckedItems(TCheckedList& list);

// The tab's settings, one field per control, plus the four clean-up flags
// that the project keeps. A new model holds the defaults of the tab.
struct TGenerationSettings {
  TGenerationSettings();

  int32_t ArticleCount;        // spGenCnt
  int32_t MaxIterations;       // spGenMax
  int32_t LinksPerArticle;     // spGenLinks
  int32_t GenerationType;      // comboGenType: 0 Sequential, 1 Random, 2 Parallel; -1 none
  bool Compare;                // chkGenCompare
  int32_t ShingleLength;       // spGenShingle
  int32_t MaxMatch;            // spGenMaxMatch
  bool PseudoLemma;            // chkGenPseudoLemma
  bool CheckSize;              // chkGenCheckSize
  int32_t MinSize;             // spGenMinSize
  int32_t MaxSize;             // spGenMaxSize
  bool IncludeCrLf;            // chkGenIncCR
  int32_t OutputType;          // comboGenOut (TOutputType); -1 none
  std::string TargetFile;      // edtGenTargetFile
  std::string TargetDir;       // edtGenTargetDir
  std::string FileExtension;   // edtGenExt
  std::string ArticlePrefix;   // edtGenBeg
  std::string ArticleSuffix;   // edtGenEnd
  TCheckedList LinkOptions;    // comboGenLinksOpt
  TCheckedList OutputOptions;  // comboGenOutOpt

  // Clean-up flags of the project (menu items mDeleteSpaces, mInsSpace,
  // mDelExtraSpaces, mCapSent); checked in a new project.
  TCleanupFlags Cleanup;
};

// Kinds of control on the tab, with the property the binder stores.
enum class TGenControlKind {
  SpinEdit,     // "Value", an integer within [Min, Max]
  CheckBox,     // "Checked", a Boolean
  ComboBox,     // "ItemIndex", an item of Items
  Edit,         // "Text"
  CheckedList,  // "Hint", the checked set as text
};

using TGenSettingsField =
    std::variant<int32_t TGenerationSettings::*, bool TGenerationSettings::*,
                 std::string TGenerationSettings::*, TCheckedList TGenerationSettings::*>;

// One control of the tab.
struct TGenControl {
  std::string_view Name;     // "spGenCnt"
  std::string_view Caption;  // "Create articles:" (empty for a control beside another)
  TGenControlKind Kind;
  std::string_view Key;  // settings key, "Generate\Articles"
  int32_t Min = 0;       // spin edits: range; combo boxes: 0 .. items - 1
  int32_t Max = 0;
  int32_t Default = 0;                  // spin value, check state (0/1) or item index
  std::string_view DefaultText;         // edits
  std::vector<std::string_view> Items;  // combo boxes and checked lists
  TGenSettingsField Field;

  // "Value", "Checked", "ItemIndex", "Text" or "Hint".
  std::string_view PropertyName() const;
  // "spGenCnt.Value,Generate\Articles".
  std::string BindingLine() const;
};

// Every control of the tab, in the order of the tab's table.
const std::vector<TGenControl>& GenerationControls();
// The control of that name (without regard to case), or null.
const TGenControl* FindGenerationControl(std::string_view name);
// The binding lines of all controls, for the application settings binder.
std::vector<std::string> GenerationBindingLines();

// Brings one control's value into its range: a spin value to the nearest
// bound, a combo index that names no item to the default item.
int32_t ClampControlValue(const TGenControl& control, int64_t value);
// Clamps every spin edit and combo box of the model.
void ClampGenerationSettings(TGenerationSettings& settings);
// What the window does once the settings are loaded: clamp, then apply both
// checked lists' stored sets (links options first).
void AfterSettingsLoaded(TGenerationSettings& settings);

// The copy that a clone worker receives.
TCloneOptions FillCloneOptions(const TGenerationSettings& settings);

// The enabling rules of the tab, for whatever shows it.
struct TGenerationTabState {
  bool CompareOptionsEnabled = false;  // shingle length, max match, pseudo-lemmatisation
  bool SizeControlsEnabled = false;    // min and max size, "Including CR and LF characters"
  bool LinksOptionsEnabled = false;    // the links-option list
  bool TargetDirVisible = false;       // folder edit, extension label and edit
  bool TargetDirEnabled = false;
  bool TargetFileVisible = false;
  bool TargetFileEnabled = false;
};
TGenerationTabState GenerationTabState(const TGenerationSettings& settings);

// The part of the options that link placement reads, and placement with the
// run's options.
TLinkPlacementSettings LinkPlacementSettings(const TCloneOptions& options);
int PlaceLinks(std::string& text, const TCloneOptions& options,
               const std::vector<std::string>& links,
               TRandomSource& random = TGlobalRandom::Instance(),
               TSkippedAnchorSink* skipped = nullptr);

// Publishes every control of the tab on `root`: `addChild` makes (and keeps)
// a component of that name owned by the root, and each gets the control's
// property over the model, clamped into its range. The model must outlive
// the components.
void PublishGenerationControls(TGenerationSettings& settings,
                               const std::function<TSimpleComponent&(std::string_view)>& addChild);

// Publishes a model to the settings binder as a form that owns one component
// per control ("spGenCnt" with "Value", "chkGenCompare" with "Checked",
// "comboGenType" with "ItemIndex", "edtGenBeg" with "Text",
// "comboGenOutOpt" with "Hint", ...) and the four clean-up menu items
// ("mDeleteSpaces.Checked", ...). Values set through it are clamped into
// their ranges. The model must outlive the component.
class TGenerationSettingsComponent : public TSimpleComponent {
 public:
  explicit TGenerationSettingsComponent(TGenerationSettings& settings, std::string name = "frmMain",
                                        TSimpleComponent* owner = nullptr);
  ~TGenerationSettingsComponent() override;

 private:
  TSimpleComponent& AddControl(std::string_view name);

  std::vector<std::unique_ptr<TSimpleComponent>> controls_;
};

}  // namespace vb
