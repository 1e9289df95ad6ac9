// The project commands' file dialogs, asked through the window's
// UserDialogs: the filters and default extensions of the project and
// text-file dialogs, starting in the stored folders, which follow the
// user's choices. GUI thread only.
#pragma once

#include "app/app_form.h"
#include "project/project_dialogs.h"
#include "ui/platform/user_dialogs.h"

namespace vb::ui {

class FileDialogs : public TProjectDialogs {
 public:
  FileDialogs(UserDialogs& ask, TDialogFolders& folders) : ask_(ask), folders_(folders) {}

  std::optional<std::string> AskOpenFileName() override;
  std::optional<std::string> AskSaveFileName() override;
  std::optional<std::string> AskExportFileName() override;
  // "Load article": a text file to read.
  std::optional<std::string> AskArticleFileName();

 private:
  std::optional<std::string> Ask(const char* dialog, bool save, const QString& filter,
                                 const QString& suffix, std::string& folder);

  UserDialogs& ask_;
  TDialogFolders& folders_;
};

inline const char* const kProjectFilter = "Velbrook Project (*.velproj)";
inline const char* const kTextFilter = "Text files (*.txt)";
// The filters in the interface language.
QString ProjectFilter();
QString TextFilter();

}  // namespace vb::ui
