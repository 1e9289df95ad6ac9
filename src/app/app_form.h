// TAppForm: the one root component ("frmMain") the settings binders see. It
// publishes the project controls (as TProjectForm, whose WregPrj still reads
// and writes projects), the generation tab's controls, the Compare tab's
// stored controls, the article-language menu's hint, "Load last project on
// start" and the folders of the file dialogs. A window publishes what only
// it has (position, pages, toolbars, ...) on the same root before the
// settings are loaded: properties of the form itself through the Add...
// methods of TSimpleComponent, components through AddWindowComponent.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compare/compare_command.h"
#include "generation/clone_options.h"
#include "project/project_form.h"

namespace vb {

// The Compare tab's stored controls.
struct TCompareSettings {
  bool PseudoLemma = false;                        // chkPseudoLemma
  int32_t ShingleLength = kCompareShingleDefault;  // spCompShingle, 3 to 50
  std::string CompareFile;                         // edtCompFile
  bool VisibleText = false;                        // chkCompVisible: what a reader sees
};

// The initial folders of the file dialogs, the only part of them stored.
struct TDialogFolders {
  std::string ArticlesOpen;  // OpenDialog.InitialDir
  std::string OpenFolder;    // OpenFolder.Directory
  std::string ProjectOpen;   // PrjOpenDialog.InitialDir
  std::string ProjectSave;   // PrjSaveDialog.InitialDir
};

// Settings of the main window that are neither project nor generation.
struct TAppWindowSettings {
  bool LoadLastProject = false;  // mLoadLast.Checked
  std::string LanguageHint;      // mmLang.Hint: caption of the chosen article language
  TCompareSettings Compare;
  TDialogFolders Folders;
  bool CheckSpelling = true;  // mSpelling.Checked: underline unknown words as the writer types
  bool SpinToStore = false;   // mSpinToStore.Checked: "Spin with" adds a store line, not a block
};

class TAppForm : public TProjectForm {
 public:
  // The models must outlive the form.
  TAppForm(TProject& project, TGenerationSettings& generation, TAppWindowSettings& window,
           TSimpleComponent* owner = nullptr);
  ~TAppForm() override;

  // A component of the window published on the root under `name`, owned by
  // the form; asking again for a name made here returns the same one. Throws
  // std::invalid_argument for a name the model already publishes.
  TSimpleComponent& AddWindowComponent(const std::string& name);

 private:
  std::vector<std::string> windowNames_;
};

}  // namespace vb
