// TProjectCommands: the logic of the project commands of the main window
// without the window — New, Load, Save, Save as, open from the recent list,
// the save question that guards unsaved changes, the refresh after the
// project was replaced, and the synonym export. Questions go through the
// message catalogue, file names through TProjectDialogs.
//
// A project file that cannot be read or written ends the command with
// EProjectFileError (file name and reason); the project, LastProject, the
// recent list and Modified are then as they were before the command.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "config/ini_file.h"
#include "project/project_dialogs.h"
#include "project/project_file.h"
#include "project/project_form.h"
#include "threads/progress.h"

namespace vb {

class TMsgArray;

class TProjectCommands {
 public:
  // All three must outlive the commands.
  TProjectCommands(TProjectForm& form, TMsgArray& messages, TProjectDialogs& dialogs);

  TProject& Project() { return form_.Project(); }

  // The save question: true at once when nothing is modified; otherwise asks
  // "MsgSave". Cancel (or no answer) gives false; No gives true; Yes saves
  // as the "Save project" command and gives true when it saved, false when
  // the save dialog was cancelled. A save that fails throws. Either way
  // nothing unsaved is discarded.
  bool QuerySaveProject();
  // Closing the window: true when it may close.
  bool CloseQuery() { return QuerySaveProject(); }

  // File → New. False when the save question was cancelled.
  bool NewProject();
  // File → Load: the save question, then the open dialog.
  // False when either (or the load) was cancelled.
  bool LoadProject();
  // Loading a named file (recent list, command line): the save question,
  // then loads the file. A load starts from an empty project, so a key the
  // file lacks leaves that part empty. False when the question or the load
  // was cancelled (a load cancelled while its file is read changes nothing).
  bool LoadProjectFile(const std::string& fileName);
  // Loading a file in two steps, so that it can be read on a worker thread:
  // ReadProjectFile reads and checks it on any thread, showing nothing and
  // changing nothing (bytes read and a cancel through `progress`; nullopt
  // when cancelled; EProjectFileError when it cannot be read or is no
  // project); ApplyProjectFile, on the user-interface thread, makes what was
  // read the project, as LoadProjectFile does after its save question.
  static std::optional<TIniFile> ReadProjectFile(const TMsgArray& messages,
                                                 const std::string& fileName,
                                                 TProgressSink* progress);
  void ApplyProjectFile(const std::string& fileName, TIniFile ini);
  // File → Save: saves to LastProject, or asks for a name
  // when there is none. False when the dialog was cancelled.
  bool SaveProject() { return Save(true); }
  // File → Save as: always asks for a name.
  bool SaveProjectAs() { return Save(false); }
  // Choosing a recent project: an existing file is loaded (after the save
  // question); a missing one leaves the recent list and "MsgUnableRead"
  // says so, while the current project, LastProject and Modified stay as
  // they were. False when nothing was loaded.
  bool OpenRecent(const std::string& fileName);
  // "Export synonyms to dictionary": asks for a text file and writes the store to it. False
  // when the dialog was cancelled; throws when the file cannot be written.
  bool ExportSynonyms();

  // RefreshFromProject: rebuilds the synonym word list and selects and shows
  // its first entry, selects and shows the first link, tells the project's
  // listeners that the whole content was replaced (the views show it anew),
  // and clears Modified.
  void RefreshFromProject();

  // Where loads report the bytes of the project file read so far, and learn
  // of a cancel while reading; null (the default) reports nothing. Not
  // owned; it must outlive the loads it is set for.
  void SetLoadProgress(TProgressSink* progress) { loadProgress_ = progress; }
  TProgressSink* LoadProgress() const { return loadProgress_; }

 private:
  bool Save(bool asCommand);
  bool LoadFile(const std::string& fileName);

  TProjectForm& form_;
  TMsgArray& messages_;
  TProjectDialogs& dialogs_;
  TProgressSink* loadProgress_ = nullptr;
};

}  // namespace vb
