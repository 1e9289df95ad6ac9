/*
 * Renders compare statistics as JSON, CSV or an aligned table, handing text to the sink in pieces.
 * One vector is refilled with each row's matches only while that row is written, and the string
 * being built is cleared after every hand-off to the sink.
 */
#include "app/compare_report.h"

#include <cstdio>

#include "app/json_text.h"
#include "compare/compare_command.h"
#include "text/strings.h"

namespace vb {
namespace {

std::string CsvField(const std::string& text) {
  // A field is quoted only when it holds a comma, quote or line break, and inner quotes are
  // doubled: a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  return "\"" + ReplaceAllExact(text, "\"", "\"\"") + "\"";
}

std::string Label(const TCompareStat& s, size_t row) {
  // Row numbers count from one, so index 2 with no file name gives "row 3".
  return s.FileName.empty() ? "row " + std::to_string(row + 1) : s.FileName;
}

}  // namespace

void WriteCompareReport(const std::vector<TCompareStat>& stats, const TRowMatchSource& matches,
                        TCompareReportFormat format, bool details, const TReportSink& sink) {
  std::vector<TRowMatch> row;
  std::string out;
  auto flush = [&out, &sink] {
    sink(out);
    out.clear();
  };
  if (format == TCompareReportFormat::Json) {
    out = "[\n";
    for (size_t i = 0; i < stats.size(); ++i) {
      const auto& s = stats[i];
      out += "  {\"row\": " + std::to_string(i + 1) + ", \"file\": " + JsonString(s.FileName);
      // A row that was not compared gets no max, min or avg keys; in CSV those three cells are
      // left empty.
      if (s.Compared())
        out += ", \"max\": " + std::to_string(s.Stat().Max) +
               ", \"min\": " + std::to_string(s.Stat().Min) +
               ", \"avg\": " + std::to_string(s.Stat().Average);
      out += ", \"matches\": {";
      matches.MatchesOf(i, row);
      for (size_t k = 0; k < row.size(); ++k)
        out += (k ? ", \"" : "\"") + std::to_string(row[k].Key) +
               "\": " + std::to_string(row[k].Match);
      // Only the last row goes without a comma, so the array stays valid JSON; each row goes to
      // the sink on its own.
      out += i + 1 < stats.size() ? "}},\n" : "}}\n";
      flush();
    }
    out += "]\n";
    flush();
    return;
  }
  if (format == TCompareReportFormat::Csv) {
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
      // CSV and table text goes out once the buffer passes 64 KiB, and the rest goes out after the
      // loop.
      if (out.size() > 65536) flush();
    }
    flush();
    return;
  }
  out = "  Row    Max    Min    Avg  Text\n";
  char buf[64];
  for (size_t i = 0; i < stats.size(); ++i) {
    const auto& s = stats[i];
    std::snprintf(buf, sizeof buf, "%5zu %6s %6s %6s  ", i + 1,
                  CompareCell(s, s.Stat().Max).c_str(), CompareCell(s, s.Stat().Min).c_str(),
                  CompareCell(s, s.Stat().Average).c_str());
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

}  // namespace vb
