/*
 * Checks a file before the project binder reads it, builds the read error from the message
 * catalogue, and runs one binder load with a borrowed binding list. RequireReadableFile combines
 * FileReadProblem and UnableToReadError. LoadWithBindings puts the binder's own list back on exit.
 */
#include "project/project_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/msg_array.h"
#include "project/project_form.h"
#include "text/format.h"

namespace vb {

std::optional<std::string> FileReadProblem(const std::string& fileName) {
  if (fileName.empty()) return std::string("no file name given");
  struct stat st {};
  // The checks run cheapest first; a failed stat reports the system's text for errno, for example
  // for a missing path.
  if (::stat(fileName.c_str(), &st) != 0) return std::string(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return std::string("it is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return std::string("it is not a regular file");
  // Opening and closing at once only tests read permission; nothing is read here.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  ::close(fd);
  return std::nullopt;
}

EProjectFileError UnableToReadError(const TMsgArray& messages, const std::string& fileName,
                                    const std::string& reason) {
  const std::vector<TFormatArg> args = {TFormatArg(fileName), TFormatArg(reason)};
  std::string text;
  try {
    if (messages.MsgIndex("MsgUnableRead") >= 0) text = messages.MsgTextFmt("MsgUnableRead", args);
  } catch (const std::exception&) {
    text.clear();  // a translation that does not format: fall back to our own words
  }
  // An empty text also covers a catalogue without MsgUnableRead.
  if (text.empty()) text = FormatText("Unable to read file \"%s\": %s", args);
  return EProjectFileError(fileName, text);
}

void RequireReadableFile(const TMsgArray& messages, const std::string& fileName) {
  const std::optional<std::string> problem = FileReadProblem(fileName);
  if (problem) throw UnableToReadError(messages, fileName, *problem);
}

void LoadWithBindings(TProjectForm& form, const std::string& fileName,
                      const std::vector<std::string>& bindings) {
  TWreg& binder = form.WregPrj();
  // The copy of the binder's list is taken before SetComponents replaces it, and the destructor
  // puts it back whether LoadProperties returns or throws.
  struct RestoreBindings {
    TWreg& binder;
    std::vector<std::string> saved;
    ~RestoreBindings() { binder.SetComponents(std::move(saved)); }
  } restore{binder, binder.Components()};
  binder.SetComponents(bindings);
  binder.SetINIFile(fileName);
  binder.LoadProperties(&form);
}

}  // namespace vb
