/*
 * Builds the spin and check input either from a project loaded into the session (its article
 * lines, synonyms and clean-up flags) or from a plain text file, with line ends rewritten to CR
 * LF. A synonyms file, when given, replaces whatever synonyms the source supplied.
 */
#include "cli/template_input.h"

#include "text/strings.h"

namespace vb::cli {

TemplateInput LoadTemplateInput(Session& session, const std::string& source,
                                const std::optional<std::string>& synonyms_file,
                                bool not_use_original_word, Encoding enc) {
  TemplateInput input;
  if (IsProjectFile(source)) {
    session.LoadProject(source);
    const TProject& project = session.project();
    input.text = JoinLinesCrLf(project.ArticleLines());
    input.synonyms = project.Synonyms().ToSynonymSource(not_use_original_word);
    input.cleanup = project.CleanupFlags();
  } else {
    input.text = JoinLinesCrLf(SplitLines(ReadText(source, enc)));
  }
  if (synonyms_file) {
    std::vector<std::string> store;
    // Blank and whitespace-only lines are dropped before the store lines are parsed.
    for (auto& line : SplitLines(ReadText(*synonyms_file, enc)))
      if (!Trim(line).empty()) store.push_back(std::move(line));
    input.synonyms = TSynonymSource::FromStoreLines(std::move(store), not_use_original_word);
  }
  return input;
}

}  // namespace vb::cli
