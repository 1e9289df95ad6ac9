// velbrook-cli compare: how similar texts are — two files, a group of files,
// or the rows of one file — with the statistics of every text, and saving
// the texts whose statistic meets a condition.
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/command.h"
#include "cli/console_progress.h"
#include "cli/io.h"
#include "cli/session.h"
#include "compare/compare_command.h"
#include "compare/compare_results.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace vb::cli {
namespace {

// File names are the system's own bytes and go out as they are.
std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  return "\"" + ReplaceAllExact(text, "\"", "\"\"") + "\"";
}

// "max <= 20" -> condition; UsageError otherwise.
TSaveCondition ParseSaveCondition(const std::string& spec) {
  std::istringstream in(spec);
  std::string where, cmp, value;
  in >> where >> cmp >> value;
  TSaveCondition c;
  if (where == "max") c.Where = ToStored(TSaveWhere::swMaxMatch);
  else if (where == "min") c.Where = ToStored(TSaveWhere::swMinMatch);
  else if (where == "avg") c.Where = ToStored(TSaveWhere::swAverageMatch);
  else throw UsageError("--save-if: the statistic must be max, min or avg, not '" + where + "'");
  if (cmp == "<=") c.Comparison = ToStored(TSaveComparison::scLessOrEqual);
  else if (cmp == ">") c.Comparison = ToStored(TSaveComparison::scGreater);
  else if (cmp == "=") c.Comparison = ToStored(TSaveComparison::scEqual);
  else throw UsageError("--save-if: the comparison must be <=, > or =, not '" + cmp + "'");
  char* end = nullptr;
  c.Value = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0' || c.Value < kSaveValueMin || c.Value > kSaveValueMax)
    throw UsageError("--save-if: the value must be a number from 0.00001 to 100, not '" + value + "'");
  return c;
}

std::string Label(const TCompareStat& s, size_t row) {
  return s.FileName.empty() ? "row " + std::to_string(row + 1) : s.FileName;
}

// Writes the report row by row: the per-row matches (json, or --details
// with the table) are computed for one row at a time and written at once,
// so no report ever holds every pair.
void WriteResults(const std::vector<TCompareStat>& stats, const TRowMatchSource& matches,
                  const std::string& format, bool details) {
  std::vector<TRowMatch> row;
  std::string out;
  auto flush = [&out] {
    WriteOut(out, Encoding::kCp1251);
    out.clear();
  };
  if (format == "json") {
    out = "[\n";
    for (size_t i = 0; i < stats.size(); ++i) {
      const auto& s = stats[i];
      out += "  {\"row\": " + std::to_string(i + 1) + ", \"file\": " + JsonString(s.FileName);
      if (s.Compared())
        out += ", \"max\": " + std::to_string(s.Stat().Max) + ", \"min\": " +
               std::to_string(s.Stat().Min) + ", \"avg\": " + std::to_string(s.Stat().Average);
      out += ", \"matches\": {";
      matches.MatchesOf(i, row);
      for (size_t k = 0; k < row.size(); ++k)
        out += (k ? ", \"" : "\"") + std::to_string(row[k].Key) + "\": " + std::to_string(row[k].Match);
      out += i + 1 < stats.size() ? "}},\n" : "}}\n";
      flush();
    }
    out += "]\n";
    flush();
    return;
  }
  if (format == "csv") {
    out = "row,file,max,min,avg\r\n";
    for (size_t i = 0; i < stats.size(); ++i) {
      const auto& s = stats[i];
      out += std::to_string(i + 1) + "," + CsvField(s.FileName) + ",";
      if (s.Compared())
        out += std::to_string(s.Stat().Max) + "," + std::to_string(s.Stat().Min) + "," +
               std::to_string(s.Stat().Average);
      else
        out += ",,";
      out += "\r\n";
      if (out.size() > 65536) flush();
    }
    flush();
    return;
  }
  out = "  Row    Max    Min    Avg  Text\n";
  char buf[64];
  for (size_t i = 0; i < stats.size(); ++i) {
    const auto& s = stats[i];
    std::snprintf(buf, sizeof buf, "%5zu %6s %6s %6s  ", i + 1, CompareCell(s, s.Stat().Max).c_str(),
                  CompareCell(s, s.Stat().Min).c_str(), CompareCell(s, s.Stat().Average).c_str());
    out += buf + Label(s, i) + "\n";
    if (details) {
      matches.MatchesOf(i, row);
      for (const TRowMatch& m : row)
        out += "        with row " + std::to_string(m.Key) + ": " + std::to_string(m.Match) + "%\n";
    }
    if (out.size() > 65536) flush();
  }
  flush();
}

int RunCompareCommand(const Args& args) {
  const int modes = args.Has("two") + args.Has("files") + args.Has("rows");
  if (modes != 1) throw UsageError("give exactly one of --two, --files, --rows");
  static const std::vector<std::string> kFormats = {"table", "csv", "json"};
  const std::string format = kFormats[static_cast<size_t>(args.Choice("format", kFormats).value_or(0))];
  std::optional<TSaveCondition> condition;
  if (args.Has("save-if")) {
    condition = ParseSaveCondition(*args.Value("save-if"));
    if (!args.Has("to")) throw UsageError("--save-if needs --to DIR");
  }
  const auto& files = args.Positional();

  Session session;
  session.presenter().quiet = {"MsgCompRes", "MsgShowDet"};
  const TLanguageWordLists& lists = session.UseLanguage(args.ValueOr("lang", ""));
  TCompareTab tab;
  tab.ShingleLength = static_cast<int32_t>(args.IntOr("shingle", kCompareShingleDefault,
                                                      kCompareShingleMin, kCompareShingleMax));
  tab.PseudoLemma = args.Has("pseudo");
  const Encoding enc = EncodingOption(args.Has("utf8"), args.Has("lossy"));
  if (args.Has("two")) {
    if (files.size() != 2) throw UsageError("--two needs exactly two files");
    tab.CompareType = ToStored(TCompareType::ctTwoTexts);
    tab.Text1 = ReadText(files[0], enc);
    tab.Text2 = ReadText(files[1], enc);
  } else if (args.Has("files")) {
    if (files.size() < 2) throw UsageError("--files needs at least two files");
    tab.CompareType = ToStored(TCompareType::ctFileGroup);
    AddCompareFiles(tab, files);
  } else {
    if (!files.empty()) throw UsageError("unexpected argument '" + files[0] + "'");
    tab.CompareType = ToStored(TCompareType::ctRowsOfFile);
    tab.ArticlesFile = *args.Value("rows");
    if (enc != Encoding::kCp1251) {
      tab.CompareType = ToStored(TCompareType::ctRows);
      tab.Articles = ReadText(tab.ArticlesFile, enc);
    }
  }

  ConsoleProgress progress(args.Has("quiet"));
  TCompareOutcome outcome = RunCompare(tab, lists, session.messages(), &progress);
  progress.Finish();
  const bool interrupted = outcome.Cancelled || progress.Cancelled();
  if (!outcome.Compared) return interrupted ? 130 : 1;
  if (outcome.Cancelled) std::fprintf(stderr, "Interrupted: showing what was compared.\n");
  if (ToCompareType(tab.CompareType) == TCompareType::ctTwoTexts && format == "table") {
    WriteOut("Compare result: " + std::to_string(outcome.Match) + "%\n", Encoding::kCp1251);
  } else {
    WriteResults(outcome.Stats, outcome.Matches, format, args.Has("details"));
  }
  std::fflush(stdout);
  if (condition) {
    std::error_code ec;
    std::filesystem::create_directories(*args.Value("to"), ec);
    if (ec) throw CliError(*args.Value("to") + ": " + ec.message());
    TCompareResults results(outcome.Stats, outcome.Matches, session.messages());
    TSaveByConditionResult saved = results.SaveByCondition(*args.Value("to"), *condition);
    std::fprintf(stderr, "Saved %zu text(s) to %s\n", saved.Saved.size(), args.Value("to")->c_str());
    if (saved.Failed > 0) {
      std::fprintf(stderr, "error: %d text(s) could not be written; first: %s\n", saved.Failed,
                   saved.FirstFailure.Describe().c_str());
      return 1;
    }
  }
  return interrupted ? 130 : 0;
}

}  // namespace

Command CompareCommand() {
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
          "  --lang NAME|FILE     language of the texts (stop words, endings)\n"
          "  --format FORMAT      table (default), csv or json\n"
          "  --details            with table: each text's match with every other\n"
          "  --save-if STAT CMP VALUE\n"
          "                       save every text whose STAT (max, min, avg) is CMP\n"
          "                       (<=, >, =) VALUE, one file each, to --to DIR; texts\n"
          "                       from files keep their file names\n"
          "  --to DIR             the folder for --save-if\n"
          "  --utf8               read the texts as UTF-8\n"
          "  --lossy              with --utf8: put '?' for bytes that are not UTF-8 and\n"
          "                       characters Windows-1251 lacks instead of refusing\n"
          "  --quiet              no progress line\n",
          {{"two", 0}, {"files", 0}, {"rows", 1}, {"shingle", 1}, {"pseudo", 0}, {"lang", 1},
           {"format", 1}, {"details", 0}, {"save-if", 3}, {"to", 1}, {"utf8", 0}, {"lossy", 0}, {"quiet", 0}},
          RunCompareCommand};
}

}  // namespace vb::cli
