// The per-stage report: which row each kind of event counts in, and the table
// the tool prints.
#include <gtest/gtest.h>

#include <limits>

#include "app/events/event_report.h"
#include "backends/event_store/event_store.h"
#include "eventstore/event_samples.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

using events::EventReport;
using events::ReportRow;
using events::StoredEvent;

// Fills in the stage and session by hand, so a report can be built without a store. The event is
// taken by value, which leaves the caller's sample unchanged. Every event gets the same session,
// hence the session count of 1 below.
StoredEvent InPlay(StoredEvent e, std::string stage) {
  e.stage = std::move(stage);
  e.session = "run-1";
  return e;
}

// Initialised by position, so the field order is the order of the numbers in the tables below:
// starts, clears, fails, hints, answers, revenue.
struct ExpectedRow {
  const char* label;
  long starts, clears, fails, hints, answers;
  double revenue;
};

// Rows are compared by index, so their order is checked too. The size assertion returns from this
// function on a mismatch, which keeps the loop from reading past the end of the rows.
void ExpectRows(const std::vector<ReportRow>& rows, const std::vector<ExpectedRow>& want) {
  ASSERT_EQ(rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const ReportRow& got = rows[i];
    SCOPED_TRACE(want[i].label);
    EXPECT_EQ(got.label, want[i].label);
    EXPECT_EQ(got.starts, want[i].starts);
    EXPECT_EQ(got.clears, want[i].clears);
    EXPECT_EQ(got.fails, want[i].fails);
    EXPECT_EQ(got.hints, want[i].hints);
    EXPECT_EQ(got.answers, want[i].answers);
    EXPECT_DOUBLE_EQ(got.revenue, want[i].revenue);
  }
}

// One session of 27 events that mixes countable events with ones that must add nothing: a start
// repeated by another SDK, a second report of the same revenue, a malformed stage number and a NaN
// amount. The expected rows below depend on this exact list, so adding an event means updating the
// row, the total and the event count.
std::vector<StoredEvent> CraftedRun() {
  using events::kStatusComplete, events::kStatusFail, events::kStatusStart;
  StoredEvent duplicate = Progression("stage1", kStatusStart);
  duplicate.sdk = events::sdk::AppAnalytics;  // the same start seen by a second receiver
  return {
      InPlay(Revenue(0.5), ""),  // before any stage: unknown
      InPlay(Design("CommonEvent:FirstOpen"), ""),
      InPlay(Progression("stage1", kStatusStart), "stage1"),
      InPlay(duplicate, "stage1"),
      InPlay(Design("ViewHint:Stage001"), "stage1"),
      InPlay(Revenue(0.01), "stage1"),
      InPlay(Revenue(0.25, events::sdk::Attribution), "stage1"),  // the same impression's report
      InPlay(Progression("stage1", kStatusFail), "stage1"),
      InPlay(Progression("stage1", kStatusStart), "stage1"),
      InPlay(Progression("stage1", kStatusComplete), "stage1"),
      InPlay(Revenue(0.02), "stage1"),  // the interstitial after the clear
      InPlay(Design("Stage_1:Revenue_0.03"), "stage1"),
      InPlay(Progression("stage12", kStatusStart), "stage12"),
      InPlay(Design("ViewHint:Stage012"), "stage12"),
      InPlay(Design("ViewHint:Stage012_2"), "stage12"),  // second stage of the chain
      InPlay(Design("ViewAnswer:Stage012_2"), "stage12"),
      InPlay(Design("ViewHint:StageX12"), "stage12"),  // not a stage number
      InPlay(Revenue(std::numeric_limits<double>::quiet_NaN()), "stage12"),
      InPlay(Progression("stage12", kStatusComplete), "stage12"),
      InPlay(Progression("stage10", kStatusStart), "stage10"),
      InPlay(Progression("RandomStage_0", kStatusStart), "RandomStage_0"),
      InPlay(Progression("stage2", kStatusFail), "RandomStage_0"),  // a random-mode fail names the stage
      InPlay(Progression("RandomStage_0", kStatusStart), "RandomStage_0"),
      InPlay(Revenue(0.125), "RandomStage_0"),
      InPlay(Progression("RandomStage_1", kStatusComplete), "RandomStage_1"),
      InPlay(Progression("RandomStage_1", kStatusStart), "RandomStage_1"),
      InPlay(Progression("Tutorial", kStatusStart), "Tutorial"),
  };
}

TEST(EventReportRows, CountEachEventInItsStageRow) {
  const EventReport report = events::BuildReport(CraftedRun());
  // Rows are in numeric order, so 2 comes before 10. Stage 1 has two starts because the duplicate
  // from the other SDK is ignored, and its revenue is 0.01 + 0.02, without the attribution report
  // of 0.25 or the amount in the design event's name. Stage 2 exists only through the fail sent
  // during random play.
  ExpectRows(report.stages, {
                                {"1", 2, 1, 1, 1, 0, 0.03},
                                {"2", 0, 0, 1, 0, 0, 0},
                                {"10", 1, 0, 0, 0, 0, 0},
                                {"12", 1, 1, 0, 2, 1, 0},
                            });
  ExpectRows(report.random, {
                                {"RandomStage_0", 2, 0, 0, 0, 0, 0.125},
                                {"RandomStage_1", 1, 1, 0, 0, 0, 0},
                            });
  // The unknown row takes the 0.5 earned before any stage and the Tutorial start, whose name is
  // neither a numbered nor a random stage.
  ExpectRows({report.unknown}, {{"unknown", 1, 0, 0, 0, 0, 0.5}});
  // The total spans numbered, random and unknown rows: 4 + 3 + 1 = 8 starts, and 0.03 + 0.125 +
  // 0.5 = 0.655 revenue.
  ExpectRows({report.total}, {{"total", 8, 3, 2, 3, 1, 0.655}});
  EXPECT_EQ(report.revenueSdk, events::sdk::AdRevenue);
  // Every stored event is counted here, including those that add to no row.
  EXPECT_EQ(report.eventCount, 27);
  EXPECT_EQ(report.sessionCount, 1);
}

TEST(EventReportRows, AttributionReportsCountWhenNoImpressionsWereStored) {
  // With no AdRevenue events present, the attribution reports become the revenue source: 0.25 +
  // 0.5 = 0.75.
  const EventReport report = events::BuildReport({InPlay(Revenue(0.25, events::sdk::Attribution), "stage4"),
                                                  InPlay(Revenue(0.5, events::sdk::Attribution), "stage4")});
  EXPECT_EQ(report.revenueSdk, events::sdk::Attribution);
  ExpectRows(report.stages, {{"4", 0, 0, 0, 0, 0, 0.75}});
}

TEST(EventReportRows, RevenueCountsUnderTheStageTheStoreSawInPlay) {
  TempDir dir;
  auto store = events::EventStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  // Here the store itself assigns the stage. The amounts 1, 2 and 4 make each sum traceable: 6
  // means that the revenue during stage 5 and the one after its clear both count there, while the
  // 1 from before the start stays unknown.
  store->Append(Revenue(1));
  store->Append(Progression("stage5", events::kStatusStart));
  store->Append(Revenue(2));
  store->Append(Progression("stage5", events::kStatusComplete));
  store->Append(Revenue(4));
  const EventReport report = events::BuildReport(store->ReadAll());
  ExpectRows(report.stages, {{"5", 1, 1, 0, 0, 0, 6}});
  EXPECT_DOUBLE_EQ(report.unknown.revenue, 1);
}

TEST(EventReportTable, AlignsColumnsAndShowsUnknownOnlyWhenUsed) {
  using events::kStatusStart;
  // The first column is as wide as its longest entry plus two spaces, so RandomStage_10 pushes the
  // numbers to the right. No event falls outside a stage, so the unknown row is left out.
  const std::string table = events::FormatReportTable(events::BuildReport({
      InPlay(Progression("stage3", kStatusStart), "stage3"),
      InPlay(Revenue(0.0125), "stage3"),
      InPlay(Progression("RandomStage_10", kStatusStart), "RandomStage_10"),
  }));
  EXPECT_EQ(table,
            "stage           starts  clears  fails  hints  answers   revenue\n"
            "3                    1       0      0      0        0  0.012500\n"
            "RandomStage_10       1       0      0      0        0  0.000000\n"
            "total                2       0      0      0        0  0.012500\n"
            "3 events in 1 sessions; ad revenue from AdRevenue events\n");
  // With no events the header word sets the column width, the total row still appears, and the
  // last line says there was no revenue.
  const std::string empty = events::FormatReportTable(events::BuildReport({}));
  EXPECT_EQ(empty,
            "stage  starts  clears  fails  hints  answers   revenue\n"
            "total       0       0      0      0        0  0.000000\n"
            "0 events in 0 sessions; no ad revenue events\n");
}

}  // namespace
}  // namespace trovik::test
