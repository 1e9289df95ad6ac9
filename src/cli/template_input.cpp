#include "cli/template_input.h"

#include "text/strings.h"

namespace vb::cli {

TemplateInput LoadTemplateInput(const std::string& template_file,
                                const std::optional<std::string>& synonyms_file,
                                bool not_use_original_word, Encoding enc) {
  TemplateInput input;
  input.text = JoinLinesCrLf(SplitLines(ReadText(template_file, enc)));
  std::vector<std::string> store;
  if (synonyms_file) {
    for (auto& line : SplitLines(ReadText(*synonyms_file, enc)))
      if (!Trim(line).empty()) store.push_back(std::move(line));
  }
  input.synonyms = TSynonymSource::FromStoreLines(std::move(store), not_use_original_word);
  return input;
}

}  // namespace vb::cli
