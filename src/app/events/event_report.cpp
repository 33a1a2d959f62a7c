// Building the report: which row each stored event counts in.
#include "app/events/event_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace trovik::events {

namespace {

// The number that makes up all of `text` after `prefix` ("stage12" -> 12).
std::optional<long> NumberAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  text.remove_prefix(prefix.size());
  long n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole rest: "stage12a" stops early and "stage" has no digits, so both
  // are refused, as is a value too large for a long. from_chars accepts a minus sign, hence the
  // separate test that turns "stage-3" away. Leading zeros are fine: "012" reads as 12.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-') return std::nullopt;
  return n;
}

// "ViewHint:Stage012" and "ViewHint:Stage012_2" (the second stage of a
// connected chain) are both views of stage 12.
std::optional<long> ViewedStage(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = name.substr(prefix.size());
  const size_t underscore = rest.find('_');
  // For "Stage012_2" the rest is "012_2": "_2" has to be a number itself, though its value is
  // dropped, and "012" gives 12. "012_" and "012_x" count as no view at all.
  if (underscore != std::string_view::npos && !NumberAfter(rest.substr(underscore), "_")) return std::nullopt;
  return NumberAfter(rest.substr(0, underscore), "");
}

// Collects the counts by row while events are read, then Finish copies them out in number order.
// Rows are created on first use, so a stage whose only event is a hint view still gets one.
// Inserting into a std::map leaves references to its other rows valid.
class RowTable {
 public:
  // The row a progression name belongs to: "stage7" and "RandomStage_0"; any
  // other name counts under unknown.
  ReportRow& ForProgression(std::string_view name) {
    if (auto n = NumberAfter(name, "stage")) return Row(stages_, ReportRow::Kind::Stage, *n);
    if (auto n = NumberAfter(name, "RandomStage_")) return Row(random_, ReportRow::Kind::Random, *n);
    return unknown_;
  }
  ReportRow& ForStage(long n) { return Row(stages_, ReportRow::Kind::Stage, n); }

  EventReport Finish() {
    EventReport report;
    unknown_.kind = ReportRow::Kind::Unknown;
    unknown_.label = "unknown";
    report.total.kind = ReportRow::Kind::Total;
    report.total.label = "total";
    for (auto& [n, row] : stages_) report.stages.push_back(row);
    for (auto& [n, row] : random_) report.random.push_back(row);
    report.unknown = unknown_;
    // The total is summed from the finished rows plus unknown, so it cannot disagree with the rows
    // printed above it.
    for (const auto* rows : {&report.stages, &report.random})
      for (const ReportRow& row : *rows) Add(report.total, row);
    Add(report.total, unknown_);
    return report;
  }

 private:
  static ReportRow& Row(std::map<long, ReportRow>& rows, ReportRow::Kind kind, long n) {
    // Kind, number and label are set only on creation; a later event for the same number finds the
    // row with its counts intact.
    auto [it, added] = rows.try_emplace(n);
    if (added) {
      it->second.kind = kind;
      it->second.number = n;
      it->second.label = kind == ReportRow::Kind::Stage ? std::to_string(n) : "RandomStage_" + std::to_string(n);
    }
    return it->second;
  }
  // Adds the counters only, leaving kind, number and label of the target alone. A counter added to
  // ReportRow needs a line here to reach the total.
  static void Add(ReportRow& to, const ReportRow& row) {
    to.starts += row.starts;
    to.clears += row.clears;
    to.fails += row.fails;
    to.hints += row.hints;
    to.answers += row.answers;
    to.revenue += row.revenue;
  }

  std::map<long, ReportRow> stages_, random_;
  ReportRow unknown_;
};

// The first of `candidates` that sent any event of one of `kinds`: the same
// event reaching two receivers is counted once.
std::string SourceOf(const std::vector<StoredEvent>& events, std::initializer_list<std::string_view> kinds,
                     std::initializer_list<std::string_view> candidates) {
  // Candidates form the outer loop, so their order is the preference: one matching event from the
  // first outweighs any number from the second.
  for (std::string_view sdkName : candidates)
    for (const StoredEvent& e : events)
      if (e.sdk == sdkName && std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end()) return e.sdk;
  return "";
}

}  // namespace

EventReport BuildReport(const std::vector<StoredEvent>& events) {
  // Progression and design events share one source. Once it is chosen, the other receiver's events
  // of both kinds are left out of the rows.
  const std::string analytics =
      SourceOf(events, {kind::Progression, kind::Design}, {sdk::ProgressionAnalytics, sdk::AppAnalytics});
  // Chosen separately from the analytics source, so counts and revenue may come from different
  // receivers.
  const std::string revenue = SourceOf(events, {kind::Revenue}, {sdk::AdRevenue, sdk::Attribution});
  RowTable rows;
  std::set<std::string> sessions;
  for (const StoredEvent& e : events) {
    // Each event adds its session, including those that count in no row.
    sessions.insert(e.session);
    if (e.sdk == analytics && e.kind == kind::Progression) {
      ReportRow& row = rows.ForProgression(e.name);
      if (e.status == kStatusStart) ++row.starts;
      if (e.status == kStatusComplete) ++row.clears;
      if (e.status == kStatusFail) ++row.fails;
    } else if (e.sdk == analytics && e.kind == kind::Design) {
      // A design event that is neither view is ignored, unlike a progression name that matches
      // nothing, which lands in the unknown row.
      if (auto n = ViewedStage(e.name, "ViewHint:Stage")) ++rows.ForStage(*n).hints;
      if (auto n = ViewedStage(e.name, "ViewAnswer:Stage")) ++rows.ForStage(*n).answers;
    } else if (e.sdk == revenue && e.kind == kind::Revenue && std::isfinite(e.value)) {
      // An empty or unrecognised stage puts the amount under unknown. Values that are not finite
      // were skipped above, because a single NaN would spoil both its row and the total.
      rows.ForProgression(e.stage).revenue += e.value;
    }
  }
  EventReport report = rows.Finish();
  report.revenueSdk = revenue;
  report.eventCount = static_cast<long>(events.size());
  report.sessionCount = static_cast<long>(sessions.size());
  return report;
}

}  // namespace trovik::events
