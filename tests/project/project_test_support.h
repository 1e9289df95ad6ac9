// Shared pieces of the project tests: a temporary folder that also holds
// the registry roots (so no test touches real settings), whole-file helpers,
// scripted file dialogs and a project wired up the way the window wires it.
#pragma once

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "project/project_commands.h"
#include "support/temp_folder.h"

namespace vb::testing {

// A temporary folder that is also the settings folder while it lives.
class TempFolder : public TempDir {
 public:
  TempFolder() {
    if (const char* old = std::getenv("VELBROOK_CONFIG_DIR")) oldConfig_ = old;
    ::setenv("VELBROOK_CONFIG_DIR", Path().c_str(), 1);
  }
  ~TempFolder() {
    if (oldConfig_)
      ::setenv("VELBROOK_CONFIG_DIR", oldConfig_->c_str(), 1);
    else
      ::unsetenv("VELBROOK_CONFIG_DIR");
  }

 private:
  std::optional<std::string> oldConfig_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Answers the file dialogs from queues; an empty queue cancels. Counts the
// questions asked.
class ScriptedDialogs : public TProjectDialogs {
 public:
  std::deque<std::optional<std::string>> open, save, exportTo;
  int openAsked = 0, saveAsked = 0, exportAsked = 0;

  std::optional<std::string> AskOpenFileName() override { return Next(open, openAsked); }
  std::optional<std::string> AskSaveFileName() override { return Next(save, saveAsked); }
  std::optional<std::string> AskExportFileName() override { return Next(exportTo, exportAsked); }

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue,
                                         int& asked) {
    ++asked;
    if (queue.empty()) return std::nullopt;
    std::optional<std::string> answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

// The program's catalogue answering from a script, a project, its form and
// the commands, with binder errors turned into test failures.
struct ProjectFixture {
  TempFolder folder;
  TScriptedMsgPresenter presenter;
  TMsgArray messages;
  ScriptedDialogs dialogs;
  TProject project;
  TProjectForm form{project};
  TProjectCommands commands{form, messages, dialogs};

  ProjectFixture() {
    LoadProgramMessages(messages);
    messages.SetPresenter(&presenter);
    form.WregPrj().SetErrorHandler([](const std::string& message) { ADD_FAILURE() << message; });
  }
  std::string File(const std::string& name) const { return folder.File(name); }
};

}  // namespace vb::testing
