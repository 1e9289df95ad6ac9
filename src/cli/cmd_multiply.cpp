// velbrook-cli multiply: the main job. Generates up to N distinct articles
// from a project with the settings of the Clone/Multiply tab (read from the
// application settings, overridden by options), writes them and prints the
// run statistics.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/output_target.h"
#include "app/run_summary.h"
#include "cli/command.h"
#include "cli/console_progress.h"
#include "cli/control_bounds.h"
#include "cli/io.h"
#include "cli/session.h"
#include "finishing/link_placement.h"
#include "generation/clone_options.h"
#include "generation/multiply_run.h"
#include "text/strings.h"

namespace vb::cli {
namespace {

// A name's position is the index of its item in the checked list. ApplyOptionList accepts either
// the name or that index, so the order here must stay the order of the list.
const char* const kLinkOptionNames[kLinkOptionCount] = {
    "identical-priority", "last-paragraph", "title", "rotate", "one-match", "random-match"};
const char* const kOutputOptionNames[kOutputOptionCount] = {
    "one-per-row", "counter", "zero-based", "html", "http", "simple-http"};

// "title,rotate" / "2,3" / "none" -> the checked set of a list.
void ApplyOptionList(TCheckedList& list, const std::string& option, const std::string& value,
                     const char* const* names, int count) {
  // Every item is unchecked first, so the given list replaces the stored set rather than adding to
  // it. "none" or an empty value leaves everything unchecked.
  for (int i = 0; i < count; ++i) list.SetChecked(static_cast<size_t>(i), false);
  if (value == "none" || value.empty()) return;
  // Items are trimmed, so "title, rotate" works. An empty item, as in "title,,rotate", matches
  // nothing and is refused.
  for (const std::string& raw : SplitByString(value, ",")) {
    std::string item = Trim(raw);
    int index = -1;
    // An item matches either a name or its decimal index. For example, "2" selects "title" in the
    // link list.
    for (int i = 0; i < count; ++i)
      if (item == names[i] || item == std::to_string(i)) index = i;
    if (index < 0) {
      // The error message lists every known name so the user can see the accepted spellings.
      std::string known;
      for (int i = 0; i < count; ++i) known += std::string(i ? ", " : "") + names[i];
      throw EUsageError("--" + option + ": unknown item '" + item + "' (known: " + known + ")");
    }
    list.SetChecked(static_cast<size_t>(index), true);
  }
}

// Each option changes the setting only when it is given. Otherwise the value read from the
// application settings stays as it is. Numeric options are held to the ranges of the tab's
// controls.
void ApplyOverrides(const TArgs& args, TGenerationSettings& s) {
  s.ArticleCount = ControlBoundedOption(args, "count", "spGenCnt", s.ArticleCount);
  s.MaxIterations = ControlBoundedOption(args, "max-iterations", "spGenMax", s.MaxIterations);
  s.LinksPerArticle = ControlBoundedOption(args, "links", "spGenLinks", s.LinksPerArticle);
  s.ShingleLength = ControlBoundedOption(args, "shingle", "spGenShingle", s.ShingleLength);
  s.MaxMatch = ControlBoundedOption(args, "max-match", "spGenMaxMatch", s.MaxMatch);
  // --type is matched against kModeNames, and the setting takes the index Choice returns.
  if (auto type = args.Choice("type", kModeNames)) s.GenerationType = *type;
  // Switch reads the on/off pair. When neither flag is given, the stored value is kept.
  s.Compare = args.Switch("compare", "no-compare").value_or(s.Compare);
  if (args.Has("pseudo")) s.PseudoLemma = true;
  if (auto size = args.Value("check-size")) {
    // Both sizes take the range of the tab's size controls.
    const TGenControl* min_size = FindGenerationControl("spGenMinSize");
    const TGenControl* max_size = FindGenerationControl("spGenMaxSize");
    auto parts = SplitByString(*size, ":");
    int64_t lo = 0, hi = 0;
    // The value must split into exactly two integers, so "a:b:c" and "300" are refused. The low
    // bound is checked against the min-size control and the high bound against the max-size
    // control, and "500:300" is refused because lo > hi.
    if (parts.size() != 2 || !ParseInteger(parts[0], lo) || !ParseInteger(parts[1], hi) ||
        lo < min_size->Min || hi > max_size->Max || lo > hi)
      throw EUsageError("--check-size needs MIN:MAX with " + std::to_string(min_size->Min) +
                        " <= MIN <= MAX <= " + std::to_string(max_size->Max) + ", not '" + *size +
                        "'");
    s.CheckSize = true;
    s.MinSize = static_cast<int32_t>(lo);
    s.MaxSize = static_cast<int32_t>(hi);
  }
  s.IncludeCrLf = args.Switch("include-crlf", "no-include-crlf").value_or(s.IncludeCrLf);
  if (auto v = args.Value("link-options"))
    ApplyOptionList(s.LinkOptions, "link-options", *v, kLinkOptionNames, kLinkOptionCount);
  if (auto v = args.Value("output-options"))
    ApplyOptionList(s.OutputOptions, "output-options", *v, kOutputOptionNames, kOutputOptionCount);
  if (auto v = args.Value("prefix")) s.ArticlePrefix = *v;
  if (auto v = args.Value("suffix")) s.ArticleSuffix = *v;
  if (auto out = args.Value("out")) {
    if (*out == "stdout") {
      s.OutputType = ToStored(TOutputType::ProgramWindow);
    } else if (out->rfind("single:", 0) == 0 && out->size() > 7) {
      s.OutputType = ToStored(TOutputType::SingleFile);
      s.TargetFile = out->substr(7);
    } else if (out->rfind("files:", 0) == 0 && out->size() > 6) {
      s.OutputType = ToStored(TOutputType::Files);
      std::string rest = out->substr(6);
      // files:DIR[:EXT] — the extension is what follows the last ':' when it
      // holds no '/'.
      auto colon = rest.rfind(':');
      // The extension is cut off only when the last colon has no '/' after it and is not the first
      // character. For example, "files:out:txt" gives dir "out" and ext "txt", "files:a:b/c" keeps
      // "a:b/c" as the dir, and "files::txt" keeps ":txt".
      if (colon != std::string::npos && rest.find('/', colon) == std::string::npos && colon > 0) {
        s.FileExtension = rest.substr(colon + 1);
        rest.resize(colon);
      }
      s.TargetDir = rest;
    } else {
      throw EUsageError("--out must be single:FILE, files:DIR[:EXT] or stdout, not '" + *out + "'");
    }
  } else {
    ShowArticlesWhenNoTarget(s);  // nowhere to write: print them
  }
}

int RunMultiply(const TArgs& args) {
  const std::string& project_file = args.OnlyPositional("PROJECT.velproj");
  const Encoding enc = args.Has("utf8") ? Encoding::Utf8 : Encoding::Cp1251;
  // The line-end choice is set before the session or anything else can write output.
  UseLfLineEnds(args.Has("lf"));
  TSession session;
  TAppContext& app = session.App();
  // The tab's settings as the window left them; read, never written back.
  session.LoadSettings();
  session.LoadProject(project_file);
  session.UseLanguage(args.ValueOr("lang", ""));

  TGenerationSettings settings = app.Generation();
  ApplyOverrides(args, settings);
  TMultiplyRunOptions run_options;
  // The seed is set only when given, so without --seed the run keeps the default of
  // TMultiplyRunOptions.
  if (args.Has("seed"))
    run_options.Seed = static_cast<uint32_t>(args.IntOr("seed", 0, 0, 0xFFFFFFFFll));
  // Workers default to 0. Per the help text, 0 lets the run choose how many.
  run_options.WorkerCount = static_cast<int32_t>(args.IntOr("workers", 0, 0, 256));
  run_options.Utf8Files = args.Has("utf8");
  run_options.LfLineEnds = args.Has("lf");

  // Every argument and the target are checked before anything is made; only
  // then is the missing folder the articles go to made.
  if (auto refusal = app.PrepareRun(settings, run_options)) {
    // A refusal is marked either as a usage mistake or as a plain runtime error. The two are
    // thrown as different exception types.
    if (refusal->Usage) throw EUsageError(refusal->Message);
    throw ECliError(refusal->Message);
  }

  TConsoleProgress progress(args.Has("quiet"));
  TMultiplyResult result =
      app.RunMultiply(settings, &progress, run_options, args.Has("no-original"));
  progress.Finish();
  TGeneratedArticles& articles = app.GeneratedArticles();

  const bool to_stdout = ToOutputType(settings.OutputType) == TOutputType::ProgramWindow;
  if (to_stdout) {
    // The generated list is read through TReadAccess for the whole loop.
    const TGeneratedArticles::TReadAccess list(articles);
    // Each article is followed by CR LF, passed through WriteOut in the chosen encoding.
    static const std::string kLineEnd = "\r\n";
    for (const auto& item : *list) {
      // Ctrl+C while printing ends the printing as it ends the run.
      if (progress.Cancelled()) break;
      WriteOut(item->Text, enc);
      WriteOut(kLineEnd, enc);
    }
    // After Ctrl+C, buffered article text that was not yet written is dropped rather than flushed.
    if (progress.Cancelled()) DropPendingOutput();
    FlushOut();
  }
  const bool interrupted = progress.Cancelled();
  const std::string summary = RunSummaryText(app.Messages(), result);
  // When the articles went to stdout, the summary goes to stderr so stdout holds only articles.
  if (to_stdout)
    WriteErr(summary, enc);
  else
    WriteOut(summary, enc);
  // Paths are the system's own bytes: printed as they are.
  if (!to_stdout) std::printf("Written to %s\n", OutputDestination(settings).c_str());
  // stdout is flushed before the warnings so its text comes first when both streams share a
  // terminal.
  std::fflush(stdout);

  // Anchor text and reasons pass through ForTerminal before printing, like every error line below.
  for (const TSkippedAnchor& skipped : result.Problems.SkippedAnchors)
    std::fprintf(stderr, "warning: link anchor '%s' skipped: %s\n",
                 ForTerminal(skipped.Anchor).c_str(), ForTerminal(skipped.Reason).c_str());
  for (const auto& e : result.Problems.Errors)
    std::fprintf(stderr, "error: %s\n", ForTerminal(e).c_str());
  if (result.Problems.WriteFailures > 0)
    std::fprintf(stderr, "error: %d article(s) could not be written; first: %s\n",
                 result.Problems.WriteFailures,
                 ForTerminal(result.Problems.FirstWriteFailure.Describe()).c_str());
  // MultiplyEnd judges only the run. A Ctrl+C that came while the articles were printing is added
  // here, so the exit becomes Interrupted even after a completed run.
  TCommandEnd end = MultiplyEnd(result);
  if (interrupted && end != TCommandEnd::Interrupted) {
    std::fprintf(stderr, "Interrupted: not every article was printed.\n");
    end = TCommandEnd::Interrupted;
  }
  return ExitCode(end);
}

}  // namespace

// The option table gives each option's value count. The paired flags (--compare/--no-compare,
// --include-crlf/--no-include-crlf) are registered separately and resolved by Switch.
TCommand MultiplyCommand() {
  return {"multiply",
          "generate distinct articles from a project (the main job)",
          "Usage: velbrook-cli multiply PROJECT.velproj [OPTIONS]\n\n"
          "Generates up to N articles from the project's template, synonyms and links,\n"
          "rejects those too similar to one already kept, tidies, links, encodes,\n"
          "numbers and writes them, then prints the run statistics. Settings not given\n"
          "here come from the application settings (the Clone/Multiply tab of the\n"
          "window). Ctrl+C ends the run in an orderly way, keeping what was written\n"
          "(exit code 130).\n\n"
          "Options:\n"
          "  --count N              articles to create, 1-65535\n"
          "  --max-iterations N     iteration limit, 1-500000\n"
          "  --type TYPE            sequential, random or parallel\n"
          "  --compare, --no-compare   reject articles too similar to kept ones (or not)\n"
          "  --shingle N            words per shingle, 3-50\n"
          "  --max-match P          highest match allowed, 0-100 (%)\n"
          "  --pseudo               pseudo-lemmatise words before comparing\n"
          "  --check-size MIN:MAX   keep only articles of MIN to MAX characters\n"
          "  --include-crlf, --no-include-crlf   count line breaks in the size (or not)\n"
          "  --links N              links per article, 0-255\n"
          "  --link-options LIST    comma list of: identical-priority, last-paragraph,\n"
          "                         title, rotate, one-match, random-match (or none)\n"
          "  --output-options LIST  comma list of: one-per-row, counter, zero-based,\n"
          "                         html, http, simple-http (or none)\n"
          "  --prefix TEXT          text before each article (with 'counter': %d etc.)\n"
          "  --suffix TEXT          text after each article\n"
          "  --out WHERE            single:FILE, files:DIR[:EXT] or stdout\n"
          "                         (default: the stored setting, or stdout)\n"
          "  --lang NAME|FILE       article language for the similarity test\n"
          "  --no-original          do not use the original word as one of its synonyms\n"
          "  --seed S               seed of the random choices\n"
          "  --workers N            number of workers for a random run (default: one per\n"
          "                         processor for random runs of 50 iterations or more)\n"
          "  --utf8                 write and print UTF-8 instead of Windows-1251 (every\n"
          "                         output: single file, files, stdout)\n"
          "  --lf                   end lines with LF instead of CR LF in every output (a\n"
          "                         terminal always gets LF and its own encoding)\n"
          "  --quiet                no progress line\n",
          {{"count", 1},
           {"max-iterations", 1},
           {"type", 1},
           {"compare", 0},
           {"no-compare", 0},
           {"shingle", 1},
           {"max-match", 1},
           {"pseudo", 0},
           {"check-size", 1},
           {"include-crlf", 0},
           {"no-include-crlf", 0},
           {"links", 1},
           {"link-options", 1},
           {"output-options", 1},
           {"prefix", 1},
           {"suffix", 1},
           {"out", 1},
           {"lang", 1},
           {"no-original", 0},
           {"seed", 1},
           {"workers", 1},
           {"utf8", 0},
           {"lf", 0},
           {"quiet", 0}},
          RunMultiply};
}

}  // namespace vb::cli
