// What the template commands (spin, check) read: a template file or a
// project turned into the editor's text (every line followed by CR LF), the
// synonym source the parser reads and the clean-up options to apply.
// User-interface thread (a project is loaded into the context).
#pragma once

#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/input_text.h"
#include "engine/synonym_source.h"
#include "project/cleanup_flags.h"

namespace vb {

struct TTemplateInput {
  std::string Text;  // Windows-1251, every line followed by CR LF
  TSynonymSource Synonyms;
  TCleanupFlags Cleanup;  // the project's, or all on for a plain template
};

// True for a project file name (".velproj").
bool IsProjectFile(const std::string& path);

// `source` is a template file or a project file, which is loaded into `app`
// (its synonyms are used unless `synonymsFile` is given). `synonymsFile`
// holds store lines ("phrase||synonym||synonym"), one a line. TInputError
// when a file cannot be read.
TTemplateInput LoadTemplateInput(TAppContext& app, const std::string& source,
                                 const std::optional<std::string>& synonymsFile,
                                 bool notUseOriginalWord, TTextEncoding encoding);

}  // namespace vb
