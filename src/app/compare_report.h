// The report of a compare: every text's highest, lowest and average match,
// as an aligned table (optionally with each text's match with every other),
// CSV or JSON. Written piece by piece to a sink, and each row's matches are
// read only while that row is written, so no report ever holds every pair.
// Windows-1251 text; file names go out as the system's bytes. Any thread
// that may read the statistics and matches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "similarity/compare_stat.h"

namespace vb {

enum class TCompareReportFormat { Table, Csv, Json };

using TReportSink = std::function<void(const std::string& text)>;

// Table columns: Row, Max, Min, Avg, Text (the file name, or "row N");
// `details` adds one "with row K: P%" line per match under each row.
void WriteCompareReport(const std::vector<TCompareStat>& stats, const TRowMatchSource& matches,
                        TCompareReportFormat format, bool details, const TReportSink& sink);

}  // namespace vb
