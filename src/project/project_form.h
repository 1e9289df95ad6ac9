// TProjectForm: a TProject published to the settings binder as the main
// window publishes it — a form ("frmMain") owning one component per project
// control (edtArticle.Lines, btnWordWrap.Checked, mDeleteSpaces.Checked,
// mDelExtraSpaces.Checked, mCapSent.Checked, mInsSpace.Checked,
// PrjSynVars.Strings, lbLinks.Items, mPrjVer.Caption, plus TmpHolder.Strings,
// mruPrjFiles.Items and the form's own LastProject) and the project binder
// WregPrj, set up with the project binding list and prefix "Project", so
// that WregPrj reads and writes real project files with this form as root.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/property_host_simple.h"
#include "config/wreg.h"
#include "project/project.h"

namespace vb {

// The binding list of WregPrj, in order.
const std::vector<std::string>& ProjectBindingLines();
inline constexpr const char* kProjectSectionPrefix = "Project";
inline constexpr const char* kApplicationRegistryPath = "\\Software\\Tesselin\\Velbrook";

class TProjectForm : public TSimpleComponent {
 public:
  // The project must outlive the form.
  explicit TProjectForm(TProject& project, std::string name = "frmMain",
                        TSimpleComponent* owner = nullptr);
  ~TProjectForm() override;

  TProject& Project() { return project_; }
  TWreg& WregPrj() { return *wregPrj_; }

 protected:
  // A component of that name owned by the form, kept as long as the form.
  TSimpleComponent& AddChild(std::string name);

 private:
  TProject& project_;
  std::unique_ptr<TSynonymStoreList> storeList_;
  std::vector<std::unique_ptr<TSimpleComponent>> children_;
  std::unique_ptr<TWreg> wregPrj_;
};

}  // namespace vb
