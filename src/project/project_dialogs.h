// What the project commands ask the user besides catalogue questions: file
// names from the project open and save dialogs and from the text-file save
// dialog. A window implements it over its dialogs; tests script it.
#pragma once

#include <optional>
#include <string>

namespace vb {

class TProjectDialogs {
 public:
  virtual ~TProjectDialogs() = default;
  // PrjOpenDialog ("Velbrook Project (*.velproj)|*.velproj", default
  // extension "velproj"; the file need not exist). Nothing when cancelled.
  virtual std::optional<std::string> AskOpenFileName() = 0;
  // PrjSaveDialog (same filter; asks before overwriting, the folder must
  // exist). Nothing when cancelled.
  virtual std::optional<std::string> AskSaveFileName() = 0;
  // The text-file save dialog of "Export synonyms to dictionary" ("Text
  // files (*.txt)|*.txt", default extension "txt", asks before
  // overwriting). Nothing when cancelled.
  virtual std::optional<std::string> AskExportFileName() = 0;
};

}  // namespace vb
