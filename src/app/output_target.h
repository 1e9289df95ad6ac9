// Where the articles of a Multiply run go, as the generation settings say:
// the folder to make before a run starts, whether an output file would
// overwrite one of the run's own inputs, and whether the target can take
// the articles at all. User-interface thread, before a run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generation/clone_options.h"

namespace vb {

// The folder the articles are written to or into; empty when they go to no
// file (the program window) or a single file names no folder.
std::string OutputFolder(const TGenerationSettings& settings);
// The target folder for one file per article, else the target file.
const std::string& OutputDestination(const TGenerationSettings& settings);

// True when both names lead to one file, existing or not.
bool SameFile(const std::string& a, const std::string& b);
// An input the run's output would overwrite, and the output file's name.
struct TOverwrittenInput {
  std::string Output;
  std::string Input;
};
// The first of `inputs` that an output file would overwrite: the single
// file, or one of the files "article1.EXT" to "article<count>.EXT" of the
// target folder, however either path is spelled, and any of those files
// already there that resolves to an input (a symbolic or hard link).
std::optional<TOverwrittenInput> OutputOverwrites(const TGenerationSettings& settings,
                                                  const std::vector<std::string>& inputs);

// Why the output target cannot take the articles, checked before a run
// without changing anything: no target set, a single file that is not a
// regular file or is read-only, a folder that is something else, or a
// folder (existing, or the nearest existing one above it) this user may
// not write into. "<path>: <reason>"; nothing for the program window.
std::optional<std::string> OutputTargetRefusal(const TGenerationSettings& settings);

// No target file or folder is set: the articles are shown instead (the
// command line prints them).
void ShowArticlesWhenNoTarget(TGenerationSettings& settings);

// Makes a missing folder and its parents; "<folder>: <reason>" when it
// cannot.
std::optional<std::string> MakeFolder(const std::string& folder);

}  // namespace vb
