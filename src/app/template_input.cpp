/*
 * Reads the template commands' input. A project file is loaded into the application context, and
 * its article, synonyms and clean-up flags are taken from there; any other file is read as plain
 * template text. A synonyms file, when given, replaces whichever synonyms were taken.
 */
#include "app/template_input.h"

#include <filesystem>

#include "text/strings.h"

namespace vb {

bool IsProjectFile(const std::string& path) {
  return std::filesystem::path(path).extension() == ".velproj";
}

TTemplateInput LoadTemplateInput(TAppContext& app, const std::string& source,
                                 const std::optional<std::string>& synonymsFile,
                                 bool notUseOriginalWord, TTextEncoding encoding) {
  TTemplateInput input;
  if (IsProjectFile(source)) {
    app.Commands().LoadProjectFile(source);
    const TProject& project = app.Project();
    input.Text = JoinLinesCrLf(project.ArticleLines());
    input.Synonyms = project.Synonyms().ToSynonymSource(notUseOriginalWord);
    input.Cleanup = project.CleanupFlags();
  } else {
    // Splitting and joining again makes every line end in CR LF, whatever line breaks the file
    // used; Cleanup keeps its default value.
    input.Text = JoinLinesCrLf(SplitLines(ReadInputText(source, encoding)));
  }
  if (synonymsFile) {
    std::vector<std::string> store;
    for (auto& line : SplitLines(ReadInputText(*synonymsFile, encoding)))
      if (!Trim(line).empty()) store.push_back(std::move(line));
    // This replaces the project's synonyms, if there were any.
    input.Synonyms = TSynonymSource::FromStoreLines(std::move(store), notUseOriginalWord);
  }
  return input;
}

}  // namespace vb
