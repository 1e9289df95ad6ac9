// TArticleSpinner: articles straight from a template, without a Multiply run
// and its similarity test: one combination after another in a multiply
// type, each tidied as the clean-up options say (unless raw) and without its
// no-link fences. Owns its parse; one thread at a time.
#pragma once

#include <string>

#include "app/template_input.h"
#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "text/random.h"

namespace vb {

class TArticleSpinner {
 public:
  // `random` must outlive the spinner.
  TArticleSpinner(const TTemplateInput& input, TGenerationMode mode, TRandomSource& random,
                  bool raw);

  // Moves to the next combination and assembles it into `article`; false
  // when the template has no block that can change any more.
  bool Next(std::string& article);

 private:
  TParsedTemplate parsed_;
  TCleanupFlags cleanup_;
  TGenerationMode mode_;
  TRandomSource& random_;
  bool raw_;
};

}  // namespace vb
