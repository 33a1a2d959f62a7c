// The per-stage report over a store's events: how often each stage was
// started, cleared and failed, how often its hint and answer were viewed, and
// the ad revenue paid while it was played. trovik-events prints it as a table
// and draws it as a funnel.
#pragma once

#include <string>
#include <vector>

#include "backends/event_store/stored_event.h"

namespace trovik::events {

struct ReportRow {
  enum class Kind { Stage, Random, Unknown, Total };
  Kind kind = Kind::Stage;
  long number = 0;    // the stage number, or the random-mode count in the name
  std::string label;  // "7", "RandomStage_0", "unknown", "total"
  long starts = 0;
  long clears = 0;
  long fails = 0;
  long hints = 0;
  long answers = 0;
  double revenue = 0;

  friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

struct EventReport {
  std::vector<ReportRow> stages;  // stage number order
  std::vector<ReportRow> random;  // random-mode count order
  ReportRow unknown;              // revenue paid with no stage in play
  ReportRow total;
  std::string revenueSdk;         // whose revenue events were summed ("" when none)
  long eventCount = 0;
  long sessionCount = 0;
};

EventReport BuildReport(const std::vector<StoredEvent>& events);

// The report as an aligned text table, one row per line.
std::string FormatReportTable(const EventReport& report);

// The stage funnel (starts, clears and fails per stage) as a standalone SVG.
std::string FormatReportSvg(const EventReport& report);

}  // namespace trovik::events
