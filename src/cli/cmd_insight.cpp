// velbrook-cli insight: where the articles of a project are alike and how
// many distinct articles its template can give at the maximum match.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/insight_preparation.h"
#include "app/json_text.h"
#include "cli/command.h"
#include "cli/console_progress.h"
#include "cli/control_bounds.h"
#include "cli/io.h"
#include "cli/session.h"
#include "generation/clone_options.h"

namespace vb::cli {
namespace {

// The value is formatted with printf precision, for example Fixed(12.345, 1) gives "12.3". The
// 64-byte buffer holds any double at the small precisions used here.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// The text is right-aligned by inserting spaces in front. For example, Pad("5.0%", 7) gives "
// 5.0%". Text already as wide as width, or wider, is returned untouched.
std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// A count over the limit is written as a JSON string holding its Text() form. Any other count is
// written as a plain JSON number.
std::string JsonCount(const TArticleCount& count) {
  return count.MoreThanLimit ? "\"" + count.Text() + "\"" : std::to_string(count.Value);
}

// The first three methods return from inside the switch. Extrapolated breaks out to the range
// wording below.
std::string CapacityLine(const TCapacityEstimate& c) {
  switch (c.Method) {
    case TCapacityMethod::NotRun:
      return "not estimated";
    case TCapacityMethod::NoVariety:
      return "0 (no block moves)";
    case TCapacityMethod::CompleteRun:
      return std::to_string(c.Estimate) + (c.Capped ? " or more" : "") + " (exact)";
    case TCapacityMethod::Extrapolated:
      break;
  }
  // A capped estimate that reached kLargestArticleCount is reported as a lower bound, without a
  // range.
  if (c.Capped && c.Estimate >= kLargestArticleCount)
    return std::to_string(c.Estimate) + " or more (the largest article count of a run)";
  // Capped estimates read "at least" and others read "about". The range is added unless the
  // estimate is capped and Low is not below it. For example, an uncapped 500 with Low 420 and High
  // 610 gives "about 500 (420 to 610, <confidence> confidence)".
  std::string line = (c.Capped ? "at least " : "about ") + std::to_string(c.Estimate);
  if (!c.Capped || c.Low < c.Estimate)
    line += " (" + std::to_string(c.Low) + " to " + std::to_string(c.High) + ", " + c.Confidence +
            " confidence)";
  return line;
}

std::string TableReport(const TInsightResult& r, int32_t maxMatch, size_t top) {
  const TInsightReport& s = r.Report;
  const TMatchDistribution& m = s.Matches;
  std::string out = "Sample: " + std::to_string(s.Sample) + " articles, " +
                    std::to_string(m.Pairs) + " pairs" + (r.Cancelled ? " (interrupted)" : "") +
                    "\n";
  // Sample can be smaller than Requested only when this flag is set. The note gives both numbers
  // so the reader sees how far the sample fell short.
  if (s.SampleCapped)
    out += "Note: the sample stopped at " + std::to_string(s.Sample) + " of " +
           std::to_string(s.Requested) +
           " articles: the articles are so long that more would not fit in the memory the "
           "insight may use.\n";
  out += "Pairwise match: min " + std::to_string(m.Min) + "%, median " + std::to_string(m.Median) +
         "%, 95th percentile " + std::to_string(m.P95) + "%, max " + std::to_string(m.Max) +
         "% (mean " + Fixed(m.Mean, 1) + "%; " + std::to_string(m.AboveMaxMatch) +
         " pairs above the maximum match of " + std::to_string(maxMatch) + "%)\n";
  out += "Shingles held by more than half of the sample: " + Fixed(s.SharedShingles, 1) + "%\n";
  out += "Distinct combinations: sequential " + s.Sequential.Text() + ", random " +
         s.Random.Text() + ", parallel " + s.Parallel.Text() + "\n";
  if (r.Capacity) {
    const TCapacityEstimate& c = *r.Capacity;
    out += "Articles a random run of " + std::to_string(c.IterationLimit) +
           " iterations keeps: " + CapacityLine(c) + "\n";
    if (!c.Explanation.empty()) out += "  " + c.Explanation + "\n";
  }
  // Passages that could not be traced are absent from the list below, so the contributions may not
  // cover the whole match.
  if (!s.Exact) out += "Note: parts of the template could not be traced; they are left out.\n";
  out += "\nPassages that make articles alike (share of the average match):\n";
  out += "  line:col   contrib  shared  kind       text\n";
  // At most top passages are listed, in the order the report holds them.
  for (size_t i = 0; i < s.Passages.size() && i < top; ++i) {
    const TPassageInsight& p = s.Passages[i];
    // The line:col cell is padded to 9 characters. For example, "12:5" gets 5 spaces, and a place
    // of 9 or more characters still gets one space so the columns never touch.
    const std::string place =
        std::to_string(p.Passage.Line) + ":" + std::to_string(p.Passage.Column);
    std::string kind = PassageKindName(p.Passage.Kind);
    // resize both pads short kind names and cuts longer ones to 10 characters, which keeps the
    // text column aligned.
    kind.resize(10, ' ');
    out += "  " + place + std::string(place.size() < 9 ? 9 - place.size() : 1, ' ') +
           Pad(Fixed(p.Contribution, 1) + "%", 7) + Pad(Fixed(p.Shared, 0) + "%", 8) + "  " + kind +
           " " + p.Excerpt + "\n";
  }
  // With passages present but top at 0, neither the rows nor this note is printed.
  if (s.Passages.empty()) out += "  (no passage takes part in a shingle)\n";
  return out;
}

// The JSON is built by hand. The project path goes through JsonString and every other text field
// through JsonText, while numbers are written bare with fixed decimals.
std::string JsonReport(const std::string& project, const TInsightResult& r, int32_t maxMatch,
                       size_t top) {
  const TInsightReport& s = r.Report;
  const TMatchDistribution& m = s.Matches;
  std::string out = "{\n";
  out += "  \"project\": " + JsonString(project) + ",\n";
  out += "  \"sample\": " + std::to_string(s.Sample) + ",\n";
  out += "  \"sample_requested\": " + std::to_string(s.Requested) + ",\n";
  out += "  \"sample_capped\": " + std::string(s.SampleCapped ? "true" : "false") + ",\n";
  out += "  \"interrupted\": " + std::string(r.Cancelled ? "true" : "false") + ",\n";
  out += "  \"matches\": {\"min\": " + std::to_string(m.Min) +
         ", \"median\": " + std::to_string(m.Median) + ", \"p95\": " + std::to_string(m.P95) +
         ", \"max\": " + std::to_string(m.Max) + ", \"mean\": " + Fixed(m.Mean, 2) +
         ", \"pairs\": " + std::to_string(m.Pairs) +
         ", \"above_max_match\": " + std::to_string(m.AboveMaxMatch) +
         ", \"max_match\": " + std::to_string(maxMatch) + "},\n";
  out += "  \"shared_shingles\": " + Fixed(s.SharedShingles, 2) + ",\n";
  out += "  \"combinations\": {\"sequential\": " + JsonCount(s.Sequential) +
         ", \"random\": " + JsonCount(s.Random) + ", \"parallel\": " + JsonCount(s.Parallel) +
         "},\n";
  // "capacity" is null when no estimate was made.
  if (r.Capacity) {
    const TCapacityEstimate& c = *r.Capacity;
    out += "  \"capacity\": {\"estimate\": " + std::to_string(c.Estimate) +
           ", \"method\": " + JsonText(CapacityMethodName(c.Method)) +
           ", \"low\": " + std::to_string(c.Low) + ", \"high\": " + std::to_string(c.High) +
           ", \"at_least\": " + (c.Capped ? "true" : "false") +
           ", \"confidence\": " + JsonText(c.Confidence) +
           ", \"iteration_limit\": " + std::to_string(c.IterationLimit) +
           ", \"trial_iterations\": " + std::to_string(c.TrialIterations) +
           ", \"trial_kept\": " + std::to_string(c.TrialKept) +
           ", \"trial_seconds\": " + Fixed(c.TrialSeconds, 2) +
           ", \"explanation\": " + JsonText(c.Explanation) + "},\n";
  } else {
    out += "  \"capacity\": null,\n";
  }
  out += "  \"exact\": " + std::string(s.Exact ? "true" : "false") + ",\n";
  out += "  \"passages\": [";
  for (size_t i = 0; i < s.Passages.size() && i < top; ++i) {
    const TPassageInsight& p = s.Passages[i];
    // A comma goes before every element after the first, so the array never ends in a trailing
    // comma.
    out += std::string(i ? "," : "") + "\n    {\"line\": " + std::to_string(p.Passage.Line) +
           ", \"column\": " + std::to_string(p.Passage.Column) +
           ", \"length\": " + std::to_string(p.Passage.Length) +
           ", \"kind\": " + JsonText(PassageKindName(p.Passage.Kind)) +
           ", \"text\": " + JsonText(p.Excerpt) +
           ", \"contribution\": " + Fixed(p.Contribution, 2) +
           ", \"points\": " + Fixed(p.Points, 2) + ", \"shared\": " + Fixed(p.Shared, 1) + "}";
  }
  // The closing newline and indent are added only when at least one element was written. Both an
  // empty list and a top of 0 close as "[]".
  out += std::string(s.Passages.empty() || top == 0 ? "" : "\n  ") + "]\n}\n";
  return out;
}

int RunInsightCommand(const TArgs& args) {
  const std::string& project_file = args.OnlyPositional("PROJECT.velproj");
  // The encoding applies only to the table. JSON text is written to stdout byte for byte with
  // fwrite.
  const Encoding enc = args.Has("utf8") ? Encoding::Utf8 : Encoding::Cp1251;
  // Choice index 1 is "json". A missing --format gives 0, which is table.
  const bool json = args.Choice("format", {"table", "json"}).value_or(0) == 1;
  TInsightSettings insight;
  // Each default is the value TInsightSettings already holds, so an absent option leaves it
  // unchanged.
  insight.SampleSize = static_cast<int32_t>(args.IntOr("sample", insight.SampleSize, 2, 100000));
  insight.Seed = static_cast<uint32_t>(args.IntOr("seed", insight.Seed, 0, 0xFFFFFFFFll));
  insight.TrialIterations =
      static_cast<int32_t>(args.IntOr("trial", insight.TrialIterations, 0, 500000));
  // The time is taken in whole seconds and stored in milliseconds. The default 5000 ms becomes 5
  // and then 5000 again, while any sub-second part of a default would be dropped.
  insight.TrialTime = std::chrono::milliseconds(
      1000 * args.IntOr("trial-seconds", insight.TrialTime.count() / 1000, 1, 3600));
  insight.WorkerCount = static_cast<int32_t>(args.IntOr("workers", insight.WorkerCount, 0, 256));
  const auto top = static_cast<size_t>(args.IntOr("top", 10, 0, 1000000));

  TSession session;
  TAppContext& app = session.App();
  // Settings are loaded first because app.Generation() below reads them. The options that follow
  // then override the stored values.
  session.LoadSettings();
  session.LoadProject(project_file);
  session.UseLanguage(args.ValueOr("lang", ""));
  TGenerationSettings settings = app.Generation();
  // ControlBoundedOption takes its bounds from the named window control, and the stored setting is
  // the default when the option is absent.
  settings.ShingleLength =
      ControlBoundedOption(args, "shingle", "spGenShingle", settings.ShingleLength);
  settings.MaxMatch = ControlBoundedOption(args, "max-match", "spGenMaxMatch", settings.MaxMatch);
  settings.MaxIterations =
      ControlBoundedOption(args, "max-iterations", "spGenMax", settings.MaxIterations);
  if (args.Has("pseudo")) settings.PseudoLemma = true;

  // The prepared state is passed by dereference to RunInsight, which reports progress and honours
  // Ctrl+C through the progress object.
  auto prepared =
      PrepareInsight(app.Project(), settings, app.WordLists(), args.Has("no-original"), insight);
  TConsoleProgress progress(args.Has("quiet"));
  const TInsightResult result = RunInsight(*prepared, app.Messages(), &progress);
  progress.Finish();

  if (json) {
    const std::string text = JsonReport(project_file, result, settings.MaxMatch, top);
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    // The file name is the system's bytes; the report is the core's text.
    WriteSystemText("Project: " + project_file + "\n");
    WriteOut(TableReport(result, settings.MaxMatch, top), enc);
  }
  std::fflush(stdout);
  // An interrupted insight still prints what it measured, but the command exits with the
  // Interrupted code.
  return result.Cancelled ? ExitCode(TCommandEnd::Interrupted) : 0;
}

}  // namespace

TCommand InsightCommand() {
  return {"insight",
          "show which passages make a project's articles alike and how many it can give",
          "Usage: velbrook-cli insight PROJECT.velproj [OPTIONS]\n\n"
          "Draws a sample of articles as a random Multiply would (same assembly and\n"
          "synonyms, nothing rejected), cuts them into shingles as the similarity test\n"
          "does, and reports: the match of every pair of sampled articles (minimum,\n"
          "median, 95th percentile, maximum), how many distinct combinations each\n"
          "multiply type has, an estimate of how many articles a random run keeps at\n"
          "the maximum match (from a short trial of the real run), and the template\n"
          "passages that cause most of the match, by line and column. Settings not\n"
          "given here come from the application settings (the Clone/Multiply tab).\n"
          "Ctrl+C stops early and reports what was measured (exit code 130).\n\n"
          "Options:\n"
          "  --sample N             articles to draw, 2-100000 (default 200)\n"
          "  --seed S               seed of the sample and the trial (default 1)\n"
          "  --shingle N            words per shingle, 3-50\n"
          "  --max-match P          highest match allowed, 0-100 (%)\n"
          "  --max-iterations N     iteration limit of the run to estimate, 1-500000\n"
          "  --pseudo               pseudo-lemmatise words before comparing\n"
          "  --lang NAME|FILE       article language for the similarity test\n"
          "  --no-original          do not use the original word as one of its synonyms\n"
          "  --top K                passages to list (default 10)\n"
          "  --format table|json    how to print the report (default table)\n"
          "  --trial N              iterations of the capacity trial, 0 for no\n"
          "                         estimate (default 20000)\n"
          "  --trial-seconds S      time the trial may take at most (default 5)\n"
          "  --workers N            workers of the trial (default 1, so that a seeded\n"
          "                         trial repeats; 0: as a run chooses)\n"
          "  --utf8                 print UTF-8 instead of Windows-1251 (JSON is\n"
          "                         always UTF-8)\n"
          "  --quiet                no progress line\n",
          {{"sample", 1},
           {"seed", 1},
           {"shingle", 1},
           {"max-match", 1},
           {"max-iterations", 1},
           {"pseudo", 0},
           {"lang", 1},
           {"no-original", 0},
           {"top", 1},
           {"format", 1},
           {"trial", 1},
           {"trial-seconds", 1},
           {"workers", 1},
           {"utf8", 0},
           {"quiet", 0}},
          RunInsightCommand};
}

}  // namespace vb::cli
