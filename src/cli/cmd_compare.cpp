// velbrook-cli compare: how similar texts are — two files, a group of files,
// or the rows of one file — with the statistics of every text, and saving
// the texts whose statistic meets a condition.
#include <cstdio>
#include <sstream>
#include <string>

#include "app/compare_report.h"
#include "app/file_compare.h"
#include "cli/command.h"
#include "cli/console_progress.h"
#include "cli/io.h"
#include "cli/session.h"
#include "compare/compare_command.h"
#include "compare/compare_results.h"

namespace vb::cli {
namespace {

// "max <= 20" -> condition; UsageError otherwise.
TSaveCondition ParseSaveCondition(const std::string& spec) {
  // The spec is split on whitespace into three tokens, and anything after the third is never read.
  // A missing token stays empty, so it fails the matching check below and its error message quotes
  // it as ''.
  std::istringstream in(spec);
  std::string where, cmp, value;
  in >> where >> cmp >> value;
  TSaveCondition c;
  // Each statistic word maps to the stored value of one TSaveWhere member. For example, "avg"
  // becomes AverageMatch. Any other word, including an upper-case "MAX", is refused.
  if (where == "max")
    c.Where = ToStored(TSaveWhere::MaxMatch);
  else if (where == "min")
    c.Where = ToStored(TSaveWhere::MinMatch);
  else if (where == "avg")
    c.Where = ToStored(TSaveWhere::AverageMatch);
  else
    throw EUsageError("--save-if: the statistic must be max, min or avg, not '" + where + "'");
  // Only these three operators are accepted, so "<" or ">=" ends in the usage error below.
  if (cmp == "<=")
    c.Comparison = ToStored(TSaveComparison::LessOrEqual);
  else if (cmp == ">")
    c.Comparison = ToStored(TSaveComparison::Greater);
  else if (cmp == "=")
    c.Comparison = ToStored(TSaveComparison::Equal);
  else
    throw EUsageError("--save-if: the comparison must be <=, > or =, not '" + cmp + "'");
  // strtod leaves end at the first character it could not read, so a value such as "20%" stops at
  // '%' and is refused. An empty value is checked on its own because strtod of "" leaves end on
  // the terminating '\0'. The accepted range is inclusive at both kSaveValueMin and kSaveValueMax.
  char* end = nullptr;
  c.Value = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || c.Value < kSaveValueMin || c.Value > kSaveValueMax)
    throw EUsageError("--save-if: the value must be a number from 0.00001 to 100, not '" + value +
                      "'");
  return c;
}

// Every usage check runs before the session is built or any text is read: the mode count, the
// format, the --save-if spec with its --to, and the file counts. After that the texts are
// compared, then printed, and only when a condition was given are they saved. A Ctrl+C while the
// report is being written returns before the saving step, so an interrupted report never leaves
// saved files.
int RunCompareCommand(const TArgs& args) {
  // The three bools add up to the number of modes given. For example, "--two --rows" gives 2 and
  // is refused, and giving no mode gives 0.
  const int modes = args.Has("two") + args.Has("files") + args.Has("rows");
  if (modes != 1) throw EUsageError("give exactly one of --two, --files, --rows");
  // Choice yields an index into kFormats, and that index is cast straight to TCompareReportFormat.
  // The list order must therefore stay the enum order. Without --format the index is 0, which is
  // table.
  static const std::vector<std::string> kFormats = {"table", "csv", "json"};
  const auto format =
      static_cast<TCompareReportFormat>(args.Choice("format", kFormats).value_or(0));
  std::optional<TSaveCondition> condition;
  // The condition is parsed before --to is checked, so a bad spec is reported even when --to is
  // also missing.
  if (args.Has("save-if")) {
    condition = ParseSaveCondition(*args.Value("save-if"));
    if (!args.Has("to")) throw EUsageError("--save-if needs --to DIR");
  }
  const auto& files = args.Positional();

  TSession session;
  session.Presenter().Quiet = {"MsgCompRes", "MsgShowDet"};
  // The word lists returned here are kept by reference and handed to RunCompare. An empty name is
  // passed when --lang is absent.
  const TLanguageWordLists& lists = session.UseLanguage(args.ValueOr("lang", ""));
  TFileCompare compare;
  // The shingle length comes from --shingle, defaulting to kCompareShingleDefault, within
  // kCompareShingleMin to kCompareShingleMax.
  compare.ShingleLength = static_cast<int32_t>(
      args.IntOr("shingle", kCompareShingleDefault, kCompareShingleMin, kCompareShingleMax));
  compare.PseudoLemma = args.Has("pseudo");
  compare.VisibleText = args.Has("visible-text");
  compare.Encoding = args.TextEncoding();
  compare.Files = files;
  if (args.Has("two")) {
    if (files.size() != 2) throw EUsageError("--two needs exactly two files");
    compare.Type = TCompareType::TwoTexts;
  } else if (args.Has("files")) {
    if (files.size() < 2) throw EUsageError("--files needs at least two files");
    compare.Type = TCompareType::FileGroup;
  } else {
    // In rows mode the single file comes from the --rows value, so any positional argument is a
    // mistake. compare.Files is then replaced by that one file.
    if (!files.empty()) throw EUsageError("unexpected argument '" + files[0] + "'");
    compare.Type = TCompareType::RowsOfFile;
    compare.Files = {*args.Value("rows")};
  }
  TCompareTab tab = MakeCompareTab(compare);

  TConsoleProgress progress(args.Has("quiet"));
  // RunCompare needs the tab built from the settings above. The run options are derived from the
  // same TFileCompare, so the tab and the options agree.
  TCompareOutcome outcome =
      RunCompare(tab, lists, session.Messages(), &progress, MakeCompareRunOptions(compare));
  progress.Finish();
  // An interruption counts when either the run reported it or the progress line saw Ctrl+C. This
  // flag feeds CompareEnd on every later return.
  const bool interrupted = outcome.Cancelled || progress.Cancelled();
  // When nothing was compared there is no report to print or texts to save. The exit code is
  // decided from the outcome alone.
  if (!outcome.Compared) return ExitCode(CompareEnd(outcome, interrupted, nullptr));
  if (outcome.Cancelled) std::fprintf(stderr, "Interrupted: showing what was compared.\n");
  if (outcome.MarkupCounted)
    std::fprintf(stderr,
                 "note: the texts hold HTML markup, compared here as words; --visible-text "
                 "compares what a reader sees (as Multiply measures its articles)\n");
  // Two texts in table format print just their single match figure, in Windows-1251. Every other
  // mode and format writes the full report.
  if (compare.Type == TCompareType::TwoTexts && format == TCompareReportFormat::Table) {
    WriteOut("Compare result: " + std::to_string(outcome.Match) + "%\n", Encoding::Cp1251);
  } else {
    // Ctrl+C while the report is written stops the writing there.
    struct EReportInterrupted {};
    // The callback is called for each piece of report text. Throwing from it unwinds out of
    // WriteCompareReport at the next piece written after Ctrl+C, and the catch below turns that
    // into the Interrupted exit.
    try {
      WriteCompareReport(outcome.Stats, outcome.Matches, format, args.Has("details"),
                         [&progress](const std::string& text) {
                           if (progress.Cancelled()) throw EReportInterrupted{};
                           WriteSystemText(text);  // numbers and file names
                         });
    } catch (const EReportInterrupted&) {
      // stdout is flushed first so the partial report appears before the stderr note when both go
      // to one terminal.
      std::fflush(stdout);
      std::fprintf(stderr, "Interrupted: the report is incomplete; nothing was saved.\n");
      return ExitCode(TCommandEnd::Interrupted);
    }
  }
  std::fflush(stdout);
  if (!condition) return ExitCode(CompareEnd(outcome, interrupted, nullptr));
  const std::string folder = *args.Value("to");
  std::string error;
  TSaveByConditionResult saved =
      SaveComparedTexts(outcome, session.Messages(), folder, *condition, error, compare.Encoding);
  // A non-empty error aborts the command. Failures of single texts are not reported through it;
  // they come back in saved.Failed and are printed below.
  if (!error.empty()) throw ECliError(error);
  for (const TRenamedSave& renamed : saved.Renamed)
    std::fprintf(stderr, "%s saved as %s: its name was taken\n", renamed.Source.c_str(),
                 renamed.Path.c_str());
  if (saved.LeftAsSource > 0)
    std::fprintf(stderr, "%d text(s) left as they are: the target is their own source file\n",
                 saved.LeftAsSource);
  std::fprintf(stderr, "Saved %zu text(s) to %s\n", saved.Saved.size(), folder.c_str());
  if (saved.Failed > 0)
    std::fprintf(stderr, "error: %d text(s) could not be written; first: %s\n", saved.Failed,
                 saved.FirstFailure.Describe().c_str());
  // The save result is passed along so the exit code can take the failed writes into account.
  return ExitCode(CompareEnd(outcome, interrupted, &saved));
}

}  // namespace

// Each option is paired with the number of values it takes, matching the help text. For example,
// --save-if takes three values, --rows and --to take one, and the mode flags --two and --files
// take none, since their files are positional.
TCommand CompareCommand() {
  return {"compare",
          "measure how similar texts are",
          "Usage: velbrook-cli compare --two A B | --files F1 F2 [F...] | --rows FILE [OPTIONS]\n\n"
          "Compares every text with every other by w-shingling and prints, for each\n"
          "text, its highest, lowest and average match with the others. --two prints\n"
          "the match of two files; --files compares whole files; --rows compares the\n"
          "rows of one file (one article per row; blank rows take part in nothing).\n\n"
          "Options:\n"
          "  --shingle N          words per shingle, 3 to 50 (default 10)\n"
          "  --pseudo             cut words to pseudo-lemmas first\n"
          "  --visible-text       compare the texts as a reader of their HTML sees them:\n"
          "                       tags and attributes left out, character references\n"
          "                       such as &amp; decoded (Multiply measures its articles\n"
          "                       before links and prefix, so check written articles\n"
          "                       with this and the run's --shingle and --lang)\n"
          "  --lang NAME|FILE     language of the texts (stop words, endings)\n"
          "  --format FORMAT      table (default), csv or json\n"
          "  --details            with table: each text's match with every other\n"
          "  --save-if STAT CMP VALUE\n"
          "                       save every text whose STAT (max, min, avg) is CMP\n"
          "                       (<=, >, =) VALUE, one file each, to --to DIR; texts\n"
          "                       from files keep their file names (a name already\n"
          "                       taken gets a number: a-2.txt); a text whose target\n"
          "                       is its own source file is left as it is\n"
          "  --to DIR             the folder for --save-if\n"
          "  --utf8               read the texts as UTF-8\n"
          "  --lossy              with --utf8: put '?' for bytes that are not UTF-8 and\n"
          "                       characters Windows-1251 lacks instead of refusing\n"
          "  --quiet              no progress line\n",
          {{"two", 0},
           {"files", 0},
           {"rows", 1},
           {"shingle", 1},
           {"pseudo", 0},
           {"visible-text", 0},
           {"lang", 1},
           {"format", 1},
           {"details", 0},
           {"save-if", 3},
           {"to", 1},
           {"utf8", 0},
           {"lossy", 0},
           {"quiet", 0}},
          RunCompareCommand};
}

}  // namespace vb::cli
