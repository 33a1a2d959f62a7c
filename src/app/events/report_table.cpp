// The report as a text table: a header, one row per stage, the random-mode
// rows, the unknown row when it holds anything, the total, then one summary line.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/events/event_report.h"

namespace trovik::events {

namespace {

constexpr std::array<const char*, 7> kHeader = {"stage", "starts", "clears", "fails", "hints", "answers", "revenue"};

// The cells must keep the order of kHeader, since headings and values are matched by index alone.
std::array<std::string, 7> Cells(const ReportRow& row) {
  return {row.label,
          std::to_string(row.starts),
          std::to_string(row.clears),
          std::to_string(row.fails),
          std::to_string(row.hints),
          std::to_string(row.answers),
          fmt::format("{:.6f}", row.revenue)};
}

// Revenue counts by itself, so an unknown row without a single event count is still printed when
// it carries money.
bool HoldsAnything(const ReportRow& row) {
  return row.starts || row.clears || row.fails || row.hints || row.answers || row.revenue != 0;
}

}  // namespace

std::string FormatReportTable(const EventReport& report) {
  std::vector<std::array<std::string, 7>> lines;
  // The header is stored as an ordinary line, so its words take part in the column widths:
  // "answers" keeps its column at least 7 wide.
  lines.push_back({});
  std::copy(kHeader.begin(), kHeader.end(), lines.back().begin());
  for (const ReportRow& row : report.stages) lines.push_back(Cells(row));
  for (const ReportRow& row : report.random) lines.push_back(Cells(row));
  if (HoldsAnything(report.unknown)) lines.push_back(Cells(report.unknown));
  lines.push_back(Cells(report.total));

  std::array<size_t, 7> width{};
  for (const auto& cells : lines)
    for (size_t c = 0; c < cells.size(); ++c) width[c] = std::max(width[c], cells[c].size());

  std::string out;
  for (const auto& cells : lines) {
    // The inner braces take the width from the next argument. Labels are left-aligned; numbers are
    // right-aligned after two spaces, so their digits line up.
    out += fmt::format("{:<{}}", cells[0], width[0]);
    for (size_t c = 1; c < cells.size(); ++c) out += fmt::format("  {:>{}}", cells[c], width[c]);
    out += '\n';
  }
  // An empty revenueSdk selects the wording for a report without ad revenue.
  const std::string revenue =
      report.revenueSdk.empty() ? "no ad revenue events" : "ad revenue from " + report.revenueSdk + " events";
  out += fmt::format("{} events in {} sessions; {}\n", report.eventCount, report.sessionCount, revenue);
  return out;
}

}  // namespace trovik::events
