// Saving the articles a run kept (the results the window shows) after the
// run: to one file or to a folder with a file per article, through the same
// writer and file naming as a run that writes to files. Any thread; the
// list is read under its own lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generation/article_writer.h"
#include "generation/clone_thread.h"

namespace vb {

struct TResultSaveRequest {
  // 0-based positions in the list; empty: every article.
  std::vector<int32_t> Positions;
  bool ToFolder = false;
  std::string Target;                 // the file, or the folder
  std::string FileExtension = "txt";  // of the files in a folder
};

struct TResultSaveOutcome {
  int32_t Written = 0;
  std::optional<TWriteFailure> Failure;  // the first write that failed; it stops the save
};

// Each article keeps its own number ("article<number>.<extension>" in a
// folder); in one file the articles follow each other in list order, each
// followed by CR LF, and the file is replaced.
TResultSaveOutcome SaveResultArticles(TGeneratedArticles& articles,
                                      const TResultSaveRequest& request);

}  // namespace vb
