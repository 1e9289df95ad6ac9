#include "project/project_commands.h"

#include <stdexcept>

#include "config/atomic_file.h"
#include "config/ini_file.h"
#include "config/msg_array.h"
#include "text/files.h"
#include "text/format.h"

namespace vb {

TProjectCommands::TProjectCommands(TProjectForm& form, TMsgArray& messages,
                                   TProjectDialogs& dialogs)
    : form_(form), messages_(messages), dialogs_(dialogs) {}

bool TProjectCommands::QuerySaveProject() {
  if (!Project().Modified()) return true;
  switch (messages_.ShowMsg("MsgSave")) {
    case TModalResult::Yes:
      // A cancelled save dialog keeps the changes: nothing is discarded
      // that was not saved.
      return SaveProject();
    case TModalResult::No:
      return true;
    default:
      return false;
  }
}

bool TProjectCommands::NewProject() {
  if (!QuerySaveProject()) return false;
  TProject& project = Project();
  project.ClearContent();
  project.SetLastProject("");
  project.SetModified(true);
  RefreshFromProject();
  return true;
}

bool TProjectCommands::LoadProject() {
  if (!QuerySaveProject()) return false;
  const std::optional<std::string> fileName = dialogs_.AskOpenFileName();
  if (!fileName || fileName->empty()) return false;
  return LoadFile(*fileName);
}

bool TProjectCommands::LoadProjectFile(const std::string& fileName) {
  if (!QuerySaveProject()) return false;
  return LoadFile(fileName);
}

bool TProjectCommands::LoadFile(const std::string& fileName) {
  std::optional<TIniFile> ini = ReadProjectFile(messages_, fileName, loadProgress_);
  if (!ini) return false;
  ApplyProjectFile(fileName, std::move(*ini));
  return true;
}

std::optional<TIniFile> TProjectCommands::ReadProjectFile(const TMsgArray& messages,
                                                          const std::string& fileName,
                                                          TProgressSink* progress) {
  // The binder would read the registry in place of a missing file and so
  // "load" nothing: a file that cannot be read is an error, and nothing
  // changes.
  RequireReadableFile(messages, fileName);
  // The file is read once, with its bytes reported; a cancel while reading
  // leaves everything as it was.
  std::string bytes;
  std::string reason;
  if (!ReadFileContents(fileName, bytes, &reason, progress)) {
    if (reason == kReadCancelled) return std::nullopt;
    throw UnableToReadError(messages, fileName, reason);
  }
  TIniFile ini = TIniFile::FromBytes(fileName, bytes);
  bytes = std::string();  // the lines hold the file now
  // Random bytes, an empty or a plain text file would load as an empty
  // project.
  if (!ini.SectionExists("Project.Common"))
    throw EProjectFileError(
        fileName, "\"" + fileName + "\" is not a project file: it has no [Project.Common] section");
  return ini;
}

void TProjectCommands::ApplyProjectFile(const std::string& fileName, TIniFile ini) {
  // A load starts from an empty project: what the file lacks is empty,
  // never left over from the project shown before.
  TProject& project = Project();
  project.ClearContent();
  project.SetVersionMarker("");
  TWreg& binder = form_.WregPrj();
  binder.SetINIFile(fileName);
  binder.LoadPropertiesFrom(ini, &form_);
  ini = TIniFile::FromBytes(fileName, {});  // the file's lines go before the views fill
  project.SetLastProject(fileName);
  project.RecentProjects().Add(fileName);
  RefreshFromProject();
}

bool TProjectCommands::Save(bool asCommand) {
  TProject& project = Project();
  std::string fileName = project.LastProject();
  if (fileName.empty() || !asCommand) {
    const std::optional<std::string> asked = dialogs_.AskSaveFileName();
    if (!asked || asked->empty()) return false;
    fileName = *asked;
  }
  TWreg& binder = form_.WregPrj();
  binder.SetINIFile(fileName);
  binder.SaveProperties(&form_);
  // The file is replaced in one step or not at all; when it was not
  // written, the project stays modified and keeps its old name.
  if (!binder.LastWriteError().empty()) throw EProjectFileError(fileName, binder.LastWriteError());
  project.SetLastProject(fileName);
  project.RecentProjects().Add(fileName);
  project.SetModified(false);
  return true;
}

bool TProjectCommands::OpenRecent(const std::string& fileName) {
  if (IsExistingFile(fileName)) return LoadProjectFile(fileName);
  // The entry leaves the list and the user is told why; the project shown,
  // its file name and its unsaved changes stay as they are.
  Project().RecentProjects().Remove(fileName);
  const std::string reason = FileReadProblem(fileName).value_or("it is not a regular file");
  messages_.ShowMsgFmt("MsgUnableRead", {TFormatArg(fileName), TFormatArg(reason)}, true);
  return false;
}

bool TProjectCommands::ExportSynonyms() {
  const std::optional<std::string> fileName = dialogs_.AskExportFileName();
  if (!fileName || fileName->empty()) return false;
  try {
    Project().Synonyms().ExportDictionary(*fileName);
  } catch (const std::runtime_error& e) {
    throw EProjectFileError(*fileName, e.what());
  }
  return true;
}

void TProjectCommands::RefreshFromProject() {
  TProject& project = Project();
  TSynonymList& synonyms = project.Synonyms();
  synonyms.Rebuild();
  if (!synonyms.Empty()) synonyms.Select(0);
  synonyms.Show();
  TLinksList& links = project.Links();
  if (!links.Empty()) links.Select(0);
  links.Show();
  project.ContentReplaced();
  project.SetModified(false);
}

}  // namespace vb
