// velbrook-cli spin: assembles articles from a template and prints them.
#include <memory>
#include <string>

#include "app/article_spinner.h"
#include "app/template_input.h"
#include "cli/command.h"
#include "cli/io.h"
#include "cli/session.h"

namespace vb::cli {
namespace {

// Prints up to --count articles from a template or a project, each followed by a numbered
// separator. Returns 0 even when none could be made.
int RunSpin(const TArgs& args) {
  const std::string& source = args.OnlyPositional("TEMPLATE_FILE or PROJECT.velproj");
  const Encoding enc = args.TextEncoding();
  // The line-end choice is process-wide and is set before anything is written.
  UseLfLineEnds(args.Has("lf"));
  // When --mode is absent, -1 is passed, and an empty result falls back to Random.
  const TGenerationMode mode = ToGenerationMode(args.Choice("mode", kModeNames).value_or(-1))
                                   .value_or(TGenerationMode::Random);
  // The count stays between 1 and 1,000,000 and defaults to 10.
  const auto count = args.IntOr("count", 10, 1, 1'000'000);
  std::unique_ptr<TRandomSource> seeded;
  // A seed gives a private generator, so the same seed repeats a run; the range covers every
  // 32-bit value, so the cast keeps it whole.
  if (args.Has("seed"))
    seeded = std::make_unique<TLocalRandom>(
        static_cast<uint32_t>(args.IntOr("seed", 0, 0, 0xFFFFFFFFll)));
  // Without --seed the shared global source is used.
  TRandomSource& random = seeded ? *seeded : TGlobalRandom::Instance();

  TSession session;
  TTemplateInput input = LoadTemplateInput(session.App(), source, args.Value("synonyms"),
                                           args.Has("no-original"), enc);
  TArticleSpinner spinner(input, mode, random, args.Has("raw"));
  std::string article;
  int64_t produced = 0;
  // Stops at the count or when the spinner yields no further article, whichever comes first.
  while (produced < count && spinner.Next(article)) {
    ++produced;
    // A non-empty article without a final newline gets CR LF so that the separator starts its own
    // line.
    if (!article.empty() && article.back() != '\n') article += "\r\n";
    // Separators use CR LF; WriteOut turns them into LF on a terminal or with --lf.
    article += "---------- " + std::to_string(produced) + " ----------\r\n";
    WriteOut(article, enc);
  }
  // The count is at least 1, so zero means the first Next already failed. The message goes to
  // standard error and leaves standard output empty.
  if (produced == 0)
    WriteErr("No article: the template has no block that can change.\n", Encoding::Cp1251);
  return 0;
}

}  // namespace

TCommand SpinCommand() {
  return {"spin",
          "assemble articles from a template file and print them",
          "Usage: velbrook-cli spin TEMPLATE_FILE|PROJECT.velproj [OPTIONS]\n\n"
          "Assembles up to N articles from the template and prints each one followed\n"
          "by a separator line. Spacing, punctuation and sentence capitals are tidied\n"
          "(as a project's options say) unless --raw is given, and the no-link fences are removed. "
          "Output is Windows-1251 unless --utf8 is given.\n\n"
          "Options:\n"
          "  --mode MODE          sequential, random (default) or parallel\n"
          "  --count N            at most N articles (default 10)\n"
          "  --seed S             seed of the random choices, for a reproducible run\n"
          "  --synonyms FILE      synonym store: one 'phrase||synonym||synonym' a line\n"
          "                       (replaces a project's own synonyms)\n"
          "  --no-original        do not use the original word as one of its synonyms\n"
          "  --raw                print the articles untidied\n"
          "  --utf8               read and write UTF-8 instead of Windows-1251; input\n"
          "                       that is not UTF-8, or holds characters Windows-1251\n"
          "                       lacks, is an error naming the file and byte\n"
          "  --lossy              with --utf8: put '?' for such bytes and characters\n"
          "  --lf                 end lines with LF instead of CR LF (a terminal always\n"
          "                       gets LF and its own encoding)\n",
          {{"mode", 1},
           {"count", 1},
           {"seed", 1},
           {"synonyms", 1},
           {"no-original", 0},
           {"raw", 0},
           {"utf8", 0},
           {"lossy", 0},
           {"lf", 0}},
          RunSpin};
}

}  // namespace vb::cli
