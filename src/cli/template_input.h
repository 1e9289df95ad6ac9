// What spin and check read: a template file (or later a project) turned into
// the editor's text (every line followed by CR LF) and the synonym source the
// parser reads.
#pragma once

#include <optional>
#include <string>

#include "cli/io.h"
#include "engine/synonym_source.h"

namespace vb::cli {

struct TemplateInput {
  std::string text;          // Windows-1251, every line followed by CR LF
  TSynonymSource synonyms;
};

// `synonyms_file` holds store lines ("phrase||synonym||synonym"), one a line.
TemplateInput LoadTemplateInput(const std::string& template_file,
                                const std::optional<std::string>& synonyms_file,
                                bool not_use_original_word, Encoding enc);

}  // namespace vb::cli
