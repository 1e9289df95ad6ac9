// What spin and check read: a template file or a project turned into the
// editor's text (every line followed by CR LF), the synonym source the parser
// reads and the project's clean-up options.
#pragma once

#include <optional>
#include <string>

#include "cli/io.h"
#include "cli/session.h"
#include "engine/synonym_source.h"
#include "project/project.h"

namespace vb::cli {

struct TemplateInput {
  std::string text;  // Windows-1251, every line followed by CR LF
  TSynonymSource synonyms;
  TCleanupFlags cleanup;  // the project's, or all on for a plain template
};

// `source` is a template file or a .velproj project (whose synonyms are used
// unless `synonyms_file` is given). `synonyms_file` holds store lines
// ("phrase||synonym||synonym"), one a line.
TemplateInput LoadTemplateInput(Session& session, const std::string& source,
                                const std::optional<std::string>& synonyms_file,
                                bool not_use_original_word, Encoding enc);

}  // namespace vb::cli
