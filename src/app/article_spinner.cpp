/*
 * Builds articles one at a time from its own parsed copy of the template: each Next steps the
 * blocks to a new combination, assembles them and, unless raw, tidies the text.
 */
#include "app/article_spinner.h"

#include "finishing/link_placement.h"
#include "finishing/text_cleanup.h"

namespace vb {

TArticleSpinner::TArticleSpinner(const TTemplateInput& input, TGenerationMode mode,
                                 TRandomSource& random, bool raw)
    : parsed_(ParseTemplateCopy(input.Text, input.Synonyms)),
      cleanup_(input.Cleanup),
      mode_(mode),
      random_(random),
      raw_(raw) {}

bool TArticleSpinner::Next(std::string& article) {
  // A false return leaves `article` untouched.
  if (!AdvanceTemplate(parsed_.Blocks, mode_, random_)) return false;
  AssembleArticle(parsed_.Blocks, parsed_.TemplateText, article, random_);
  if (!raw_) {
    CleanUpArticle(article, false, cleanup_.DeleteSpaces, cleanup_.InsertSpaces,
                   cleanup_.DeleteExtraSpaces, cleanup_.CapitalizeSentences);
    RemoveNoLinkMarks(article);
  }
  return true;
}

}  // namespace vb
