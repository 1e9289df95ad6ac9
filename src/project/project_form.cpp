/*
 * Publishes a TProject's fields as named child components with properties, so that the WregPrj
 * binder can read and write them. Each property is a pair of getter and setter lambdas holding a
 * pointer to the project, so the binder always works on the live project. The binder is created
 * last and given the binding list, where each line pairs a component.property with a file key.
 */
#include "project/project_form.h"

namespace vb {

const std::vector<std::string>& ProjectBindingLines() {
  // A function-local static, built on first use and returned by reference.
  static const std::vector<std::string> lines = {
      "edtArticle.Lines,Article",
      "btnWordWrap.Checked,Word wrap",
      "mDeleteSpaces.Checked,Delete spaces",
      "mDelExtraSpaces.Checked,Delete extra spaces",
      "mCapSent.Checked,Capital letter at begin",
      "mInsSpace.Checked,Insert spaces",
      "PrjSynVars.Strings,Synonymies",
      "lbLinks.Items,Links",
      "mPrjVer.Caption,Project file version",
  };
  return lines;
}

TProjectForm::TProjectForm(TProject& project, std::string name, TSimpleComponent* owner)
    : TSimpleComponent(std::move(name), owner), project_(project) {
  TProject* p = &project_;

  AddString(
      "LastProject", [p] { return p->LastProject(); },
      [p](std::string v) { p->SetLastProject(std::move(v)); });

  AddChild("edtArticle")
      .AddStrings(
          "Lines", [p] { return p->ArticleLines(); },
          [p](std::vector<std::string> lines) { p->SetArticleLines(std::move(lines)); },
          TListText::BreakBetween);

  const std::pair<const char*, TProjectOption> checks[] = {
      {"btnWordWrap", TProjectOption::WordWrap},
      {"mDeleteSpaces", TProjectOption::DeleteSpaces},
      {"mDelExtraSpaces", TProjectOption::DeleteExtraSpaces},
      {"mCapSent", TProjectOption::CapitalizeSentences},
      {"mInsSpace", TProjectOption::InsertSpaces},
  };
  for (const auto& [component, option] : checks) {
    // The option is copied into a plain local for the lambdas to capture, because a structured
    // binding cannot be captured before C++20.
    const TProjectOption o = option;
    AddChild(component).AddBool(
        "Checked", [p, o] { return p->Option(o); }, [p, o](bool v) { p->SetOption(o, v); });
  }

  // The form owns the adapter over the synonym store, so the raw pointer handed to AddObject stays
  // valid as long as the form.
  storeList_ = std::make_unique<TSynonymStoreList>(project_.Synonyms().Store());
  AddChild("PrjSynVars").AddObject("Strings", storeList_.get());

  AddChild("lbLinks").AddStrings(
      "Items", [p] { return p->Links().Entries(); },
      [p](std::vector<std::string> entries) { p->Links().SetEntries(std::move(entries)); });

  AddChild("mPrjVer").AddString(
      "Caption", [p] { return p->VersionMarker(); },
      [p](std::string v) { p->SetVersionMarker(std::move(v)); });

  // TmpHolder is published but not in ProjectBindingLines; it is bound straight to the project's
  // list, so that a one-line binding list can load another file's key into it.
  AddChild("TmpHolder").AddStrings("Strings", &project_.TmpHolder());

  AddChild("mruPrjFiles")
      .AddStrings(
          "Items", [p] { return p->RecentProjects().Items(); },
          [p](std::vector<std::string> items) { p->RecentProjects().SetItems(std::move(items)); });

  wregPrj_ = std::make_unique<TWreg>("WregPrj", this);
  wregPrj_->SetRegistryPath(kApplicationRegistryPath);
  wregPrj_->SetINIFileSectionPrefix(kProjectSectionPrefix);
  wregPrj_->SetComponents(ProjectBindingLines());
}

TProjectForm::~TProjectForm() = default;

TSimpleComponent& TProjectForm::AddChild(std::string name) {
  // Children are held by unique_ptr, so the returned reference survives later growth of the
  // vector.
  children_.push_back(std::make_unique<TSimpleComponent>(std::move(name), this));
  return *children_.back();
}

}  // namespace vb
