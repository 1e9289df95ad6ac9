// Where the articles of a Multiply run go, as the generation settings say:
// the folder to make before a run starts, and whether a single output file
// would overwrite one of the run's own inputs. User-interface thread, before
// a run.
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
// The first of `inputs` that the single output file would overwrite.
std::optional<std::string> OutputOverwrites(const TGenerationSettings& settings,
                                            const std::vector<std::string>& inputs);

// Makes a missing folder and its parents; "<folder>: <reason>" when it
// cannot.
std::optional<std::string> MakeFolder(const std::string& folder);

}  // namespace vb
