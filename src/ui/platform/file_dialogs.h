// The project commands' file dialogs as QFileDialogs: the filters and
// default extensions of the project and text-file dialogs, starting in the
// stored folders, which follow the user's choices. GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/app_form.h"
#include "project/project_dialogs.h"

namespace vb::ui {

class FileDialogs : public TProjectDialogs {
 public:
  FileDialogs(QWidget* parent, TDialogFolders& folders) : parent_(parent), folders_(folders) {}

  std::optional<std::string> AskOpenFileName() override;
  std::optional<std::string> AskSaveFileName() override;
  std::optional<std::string> AskExportFileName() override;
  // "Load article": a text file to read.
  std::optional<std::string> AskArticleFileName();

  // Tests answer instead of the dialogs; an empty optional cancels.
  using Answerer = std::function<std::optional<std::string>(const char* dialog)>;
  void SetAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

 private:
  std::optional<std::string> Ask(const char* dialog, bool save, const QString& filter,
                                 const QString& suffix, std::string& folder);

  QPointer<QWidget> parent_;
  TDialogFolders& folders_;
  Answerer answerer_;
};

inline const char* const kProjectFilter = "Velbrook Project (*.velproj)";
inline const char* const kTextFilter = "Text files (*.txt)";
// The filters in the interface language.
QString ProjectFilter();
QString TextFilter();

}  // namespace vb::ui
