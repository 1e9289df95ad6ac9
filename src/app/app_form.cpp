/*
 * Publishes the "frmMain" root to the settings binders: each child component named in the binding
 * lines exposes one property bound to a field of the generation or window settings. Reads and
 * writes go straight through those pointers or lambdas, so the settings objects must outlive the
 * form. A front end adds its own components later through AddWindowComponent.
 */
#include "app/app_form.h"

#include <algorithm>
#include <stdexcept>

#include "text/cp1251.h"

namespace vb {

TAppForm::TAppForm(TProject& project, TGenerationSettings& generation, TAppWindowSettings& window,
                   TSimpleComponent* owner)
    : TProjectForm(project, "frmMain", owner) {
  PublishGenerationControls(generation, [this](std::string_view name) -> TSimpleComponent& {
    return AddChild(std::string(name));
  });

  TAppWindowSettings* w = &window;
  AddChild("mLoadLast").AddBool("Checked", &w->LoadLastProject);
  AddChild("mmLang").AddString("Hint", &w->LanguageHint);
  AddChild("mSpelling").AddBool("Checked", &w->CheckSpelling);
  AddChild("mSpinToStore").AddBool("Checked", &w->SpinToStore);
  AddChild("chkPseudoLemma").AddBool("Checked", &w->Compare.PseudoLemma);
  // A stored value outside the range is clamped when written, so a value above kCompareShingleMax
  // is kept as kCompareShingleMax.
  AddChild("spCompShingle")
      .AddInt(
          "Value", [w] { return static_cast<int64_t>(w->Compare.ShingleLength); },
          [w](int64_t v) {
            w->Compare.ShingleLength = static_cast<int32_t>(
                std::clamp<int64_t>(v, kCompareShingleMin, kCompareShingleMax));
          });
  AddChild("edtCompFile").AddString("Text", &w->Compare.CompareFile);
  AddChild("chkCompVisible").AddBool("Checked", &w->Compare.VisibleText);
  AddChild("OpenDialog").AddString("InitialDir", &w->Folders.ArticlesOpen);
  AddChild("OpenFolder").AddString("Directory", &w->Folders.OpenFolder);
  AddChild("PrjOpenDialog").AddString("InitialDir", &w->Folders.ProjectOpen);
  AddChild("PrjSaveDialog").AddString("InitialDir", &w->Folders.ProjectSave);
}

TAppForm::~TAppForm() = default;

TSimpleComponent& TAppForm::AddWindowComponent(const std::string& name) {
  // An existing name is returned only when an earlier call here added it, compared without regard
  // to case. A name the core itself publishes throws, so repeat calls get the same component.
  TBindable* existing = FindComponent(name);
  if (existing) {
    for (const std::string& made : windowNames_)
      if (AnsiSameText(made, name)) return static_cast<TSimpleComponent&>(*existing);
    throw std::invalid_argument("frmMain already publishes the component " + name);
  }
  windowNames_.push_back(name);
  return AddChild(name);
}

}  // namespace vb
