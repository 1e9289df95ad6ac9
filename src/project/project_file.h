// Reading and writing project files through the project binder: the error a
// project command raises when a file cannot be read or written, the check
// that a file can be read before the binder touches it, and loads with a
// temporary binding list that is put back on every way out.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vb {

class TMsgArray;
class TProjectForm;

// A project file that cannot be read or written. The message names the file
// and the reason; it ends the command and goes to the error display.
class EProjectFileError : public std::runtime_error {
 public:
  EProjectFileError(std::string fileName, const std::string& message)
      : std::runtime_error(message), fileName_(std::move(fileName)) {}
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
};

// Why the file cannot be read (missing, a folder, no permission), or nothing
// when it can.
std::optional<std::string> FileReadProblem(const std::string& fileName);

// The error for a file that could not be read for `reason`: the
// catalogue's "MsgUnableRead" text, or the same words when it has none.
EProjectFileError UnableToReadError(const TMsgArray& messages, const std::string& fileName,
                                    const std::string& reason);

// Throws EProjectFileError with the catalogue's "MsgUnableRead" text
// ("Unable to read file "%s": %s") when the file cannot be read.
void RequireReadableFile(const TMsgArray& messages, const std::string& fileName);

// Loads `fileName` into the form through its WregPrj with `bindings` as the
// binding list for this one load; the binder's own list is put back
// afterwards, also when the load throws. INIFile keeps the file name.
void LoadWithBindings(TProjectForm& form, const std::string& fileName,
                      const std::vector<std::string>& bindings);

}  // namespace vb
