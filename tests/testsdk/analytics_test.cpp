// The test analytics SDKs and the fault switches: calls reach the call log
// (keys redacted), events reach the event store with their stage, and every
// SDK's start-up can be made to throw or never call back.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/event_store/event_store.h"
#include "platform/ad_revenue_attribution_sdk.h"
#include "platform/app_analytics_sdk.h"
#include "platform/attribution_sdk.h"
#include "platform/progression_analytics_sdk.h"
#include "platform/social_sdk.h"
#include "testsdk_fixture.h"

namespace trovik::test {
namespace {

using platform::ProgressionStatus;
using testsdk::SdkFault;
using testsdk::TestSdkOptions;

// Calls the analytics, attribution and social SDKs through their platform interfaces and checks
// the two places where calls leave a trace: the call log, read as lines of text, and the event
// store, read from the data directory. Launch has to come first, because the accessors dereference
// services held by the running engine. The later tests select faults in the launch options, making
// start-up calls throw or stay silent.
class AnalyticsSdks : public TestSdkFixture {
 public:  // the fault table's calls reach the SDKs through these
  using TestSdkFixture::ads;
  // The service is looked up on each call, so after a second Launch the same accessor reaches the
  // engine that is running then. A missing service would be a null dereference.
  platform::ProgressionAnalyticsSdk& progression() { return *engine->service<platform::ProgressionAnalyticsSdk>(); }
  platform::AttributionSdk& attribution() { return *engine->service<platform::AttributionSdk>(); }
  platform::AdRevenueAttributionSdk& adRevenue() { return *engine->service<platform::AdRevenueAttributionSdk>(); }
  platform::AppAnalyticsSdk& appAnalytics() { return *engine->service<platform::AppAnalyticsSdk>(); }
  platform::SocialSdk& social() { return *engine->service<platform::SocialSdk>(); }

 protected:

  // Reads the store under the fixture's data directory, so events from an earlier launch of the
  // same test are included. A failed read marks the test as failed but does not stop it; the
  // caller then sees whatever was read.
  std::vector<events::StoredEvent> StoredEvents() {
    std::vector<events::StoredEvent> events;
    std::string error;
    EXPECT_TRUE(events::ReadEventStore(dataDir->path(), &events, &error)) << error;
    return events;
  }
};

// Asks the engine for raw pointers rather than using the accessors, which would dereference a
// missing service before it could be reported.
TEST_F(AnalyticsSdks, EveryInterfaceIsProvided) {
  Launch();
  EXPECT_NE(engine->service<platform::AdMediationSdk>(), nullptr);
  EXPECT_NE(engine->service<platform::ProgressionAnalyticsSdk>(), nullptr);
  EXPECT_NE(engine->service<platform::AttributionSdk>(), nullptr);
  EXPECT_NE(engine->service<platform::AdRevenueAttributionSdk>(), nullptr);
  EXPECT_NE(engine->service<platform::AppAnalyticsSdk>(), nullptr);
  EXPECT_NE(engine->service<platform::SocialSdk>(), nullptr);
}

// A line is the interface and method followed by the arguments as a JSON array. Enums appear as
// their number, Start as 1, and a list argument becomes a nested array.
TEST_F(AnalyticsSdks, CallsReachTheCallLogInTheRunnersShape) {
  Launch();
  progression().NewDesignEvent("ViewHint:Stage007");
  progression().NewProgressionEvent(ProgressionStatus::Start, "stage7");
  attribution().SendEvent("stage_clear");
  social().SetDataProcessingOptions({"LDU"}, 1, 1000);
  EXPECT_TRUE(HasCall("ProgressionAnalyticsSdk.NewDesignEvent [\"ViewHint:Stage007\"]"));
  EXPECT_TRUE(HasCall("ProgressionAnalyticsSdk.NewProgressionEvent [1,\"stage7\"]"));
  EXPECT_TRUE(HasCall("AttributionSdk.SendEvent [\"stage_clear\"]"));
  EXPECT_TRUE(HasCall("SocialSdk.SetDataProcessingOptions [[\"LDU\"],1,1000]"));
}

// Both keys contain the word "secret", so one search over the log lines and stored fields finds
// either key wherever it turns up. The event sent after UseApiKey puts a record in the store that
// could have carried the key.
TEST_F(AnalyticsSdks, KeysAppearInNoLineAndNoStoredEvent) {
  Launch();
  ads().SetSdkKey("mediation-secret-key");
  attribution().UseApiKey("attribution-secret-key");
  attribution().SendEvent("after_key");
  EXPECT_TRUE(HasCall("AdMediationSdk.SetSdkKey [\"***\"]"));
  EXPECT_TRUE(HasCall("AttributionSdk.UseApiKey [\"***\"]"));
  for (const auto& line : CallLines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  for (const auto& e : StoredEvents()) EXPECT_EQ(e.fields.find("secret"), std::string::npos) << e.fields;
}

// Sends a run of calls across the SDKs and checks the stored records by position. Initialize
// leaves no record but setting a custom dimension does, which brings the count to eight.
TEST_F(AnalyticsSdks, EventsReachTheStoreWithTheStageInPlay) {
  Launch();
  progression().Initialize();
  progression().NewProgressionEvent(ProgressionStatus::Start, "stage7");
  progression().NewDesignEvent("ViewHint:Stage007");
  platform::AdEvent ad;
  ad.action = platform::AdAction::Show;
  ad.adType = platform::AdType::Interstitial;
  ad.adSdkName = "test";
  ad.adPlacement = "Interstitial";
  ad.duration = 1500;
  progression().NewAdEvent(ad);
  progression().SetCustomDimension02("group-b");
  progression().NewProgressionEvent(ProgressionStatus::Complete, "stage7");
  // The same sale is reported by two routes and stored twice: the paid impression as record 5,
  // named after the format, and the tracked report as record 6, named after the ad unit.
  sdks->ReportPaidImpression(testsdk::AdFormat::Interstitial, 0.5);
  platform::AdRevenueReport report;
  report.source = platform::AdRevenueAttributionSdk::MediationRevenueSource;
  report.revenue = 0.5;
  report.adRevenueNetwork = "TestNetwork";
  report.adRevenueUnit = "inter-unit";
  report.adRevenuePlacement = "Default";
  adRevenue().TrackAdRevenue(report);
  attribution().SendEvent("stage_clear");

  const auto events = StoredEvents();
  ASSERT_EQ(events.size(), 8u);
  // Joins the SDK, kind and name of a record, so one comparison covers all three and a mismatch
  // prints readable text.
  const auto at = [&](size_t i) { return events[i].sdk + " " + events[i].kind + " " + events[i].name; };
  EXPECT_EQ(at(0), "ProgressionAnalytics progression stage7");
  EXPECT_EQ(events[0].status, events::kStatusStart);
  EXPECT_EQ(at(1), "ProgressionAnalytics design ViewHint:Stage007");
  EXPECT_EQ(at(2), "ProgressionAnalytics ad Interstitial");
  EXPECT_EQ(events[2].status, static_cast<int>(platform::AdAction::Show));
  EXPECT_EQ(events[2].value, 1500);
  // Details without a column of their own sit in `fields` as JSON, where the ad type is kept as
  // its enum number.
  EXPECT_EQ(nlohmann::json::parse(events[2].fields)["adType"], 4);
  EXPECT_EQ(at(3), "ProgressionAnalytics custom customDimension02");
  EXPECT_EQ(events[4].status, events::kStatusComplete);
  EXPECT_EQ(at(5), "AdRevenue revenue interstitial");
  EXPECT_EQ(events[5].value, 0.5);
  EXPECT_EQ(at(6), "Attribution revenue inter-unit");
  EXPECT_EQ(nlohmann::json::parse(events[6].fields)["currency"], "USD");
  EXPECT_EQ(at(7), "Attribution custom stage_clear");
  // The start event put stage7 in play, and every later record carries it, including those of the
  // other SDKs and those sent after the stage was completed. Record 0, the start event itself, is
  // not checked for it.
  for (size_t i = 1; i < events.size(); ++i) EXPECT_EQ(events[i].stage, "stage7") << at(i);
}

// All three events are stored whatever their fate. Only the "submitted" field differs: false
// before Initialize, false while submission is off, true once both conditions are met.
TEST_F(AnalyticsSdks, EventsSentBeforeStartOrWithSubmissionOffAreMarkedUnsent) {
  Launch();
  progression().NewDesignEvent("early");
  progression().Initialize();
  progression().SetEnabledEventSubmission(false);
  progression().NewDesignEvent("opted_out");
  progression().SetEnabledEventSubmission(true);
  progression().NewDesignEvent("sent");
  const auto events = StoredEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(events[0].fields)["submitted"], false);
  EXPECT_EQ(nlohmann::json::parse(events[1].fields)["submitted"], false);
  EXPECT_EQ(nlohmann::json::parse(events[2].fields)["submitted"], true);
}

// The second Launch keeps the data directory, so the store is added to and not started afresh: one
// event from each launch makes two.
TEST_F(AnalyticsSdks, StoredEventsOutliveTheLaunch) {
  Launch();
  progression().NewDesignEvent("CommonEvent:FirstOpen");
  Launch();
  progression().NewDesignEvent("CommonEvent:OpeningViewFinish");
  EXPECT_EQ(StoredEvents().size(), 2u);
}

// 1 s before the pause and 0.5 s after it give about 1500 ms; the 2 s in between do not count. A
// timer that ignored the pause would read about 3500, far outside the tolerance of 40.
TEST_F(AnalyticsSdks, TheDisplayTimerLeavesPausesOut) {
  Launch();
  progression().StartTimer("Default");
  StepSeconds(1);
  progression().PauseTimer("Default");
  StepSeconds(2);
  progression().ResumeTimer("Default");
  StepSeconds(0.5);
  const long long ms = progression().StopTimer("Default");
  EXPECT_NEAR(static_cast<double>(ms), 1500, 40);
  EXPECT_EQ(progression().StopTimer("Default"), 0) << "a stopped timer is forgotten";
}

// The values are set at launch but stay hidden until Initialize has been called and some time has
// passed. Until then a lookup falls back to the caller's default, as it does later for a key that
// has no value.
TEST_F(AnalyticsSdks, RemoteConfigsArriveAfterStartUp) {
  TestSdkOptions o;
  o.remoteConfigs = {{"interval", "45"}};
  Launch(o);
  EXPECT_FALSE(progression().IsRemoteConfigsReady());
  EXPECT_EQ(progression().GetRemoteConfigsValueAsString("interval", std::nullopt), std::nullopt);
  progression().Initialize();
  StepSeconds(0.5);
  EXPECT_TRUE(progression().IsRemoteConfigsReady());
  EXPECT_EQ(progression().GetRemoteConfigsValueAsString("interval", std::nullopt), "45");
  EXPECT_EQ(progression().GetRemoteConfigsValueAsString("missing", "d"), "d");
}

// One frame after the calls neither callback has run; within another half second both have,
// exactly once for the social SDK. A dependency status other than available is still delivered
// through the normal callback, not as an exception.
TEST_F(AnalyticsSdks, AppAnalyticsAndSocialCallBackInALaterFrame) {
  TestSdkOptions o;
  o.appAnalyticsDependencyStatus = platform::DependencyStatus::UnavailableMissing;
  Launch(o);
  std::optional<platform::DependencyStatus> status;
  int socialDone = 0;
  appAnalytics().CheckAndFixDependencies([&](platform::DependencyStatus s) { status = s; });
  social().Init([&] { ++socialDone; });
  StepFrames(1);
  EXPECT_FALSE(status.has_value());
  EXPECT_EQ(socialDone, 0);
  StepSeconds(0.5);
  EXPECT_EQ(status, platform::DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(appAnalytics().HasDefaultApp()) << "no default app without its dependencies";
  EXPECT_EQ(socialDone, 1);
}

// --- faults ----------------------------------------------------------------------------------

struct FaultCase {
  // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  std::string name;  // the initialiser the fault is selected for
  // The call the initialiser makes first.
  std::function<void(AnalyticsSdks&)> call;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Runs one body over the table of start-up calls, with AnalyticsSdks' accessors.
class ThrowingSdk : public AnalyticsSdks, public ::testing::WithParamInterface<FaultCase> {};

// The second Launch passes no options and so clears the fault. The same call then has to succeed,
// which shows that the exception came from the switch and not from the call itself.
TEST_P(ThrowingSdk, ItsStartUpCallThrows) {
  const FaultCase& c = GetParam();
  TestSdkOptions o;
  o.faults[c.name] = SdkFault::Throw;
  Launch(o);
  EXPECT_THROW(c.call(*this), std::exception);
  Launch();  // without the fault the same call works
  EXPECT_NO_THROW(c.call(*this));
}

// Each entry pairs a fault name with the call that must throw. The call is not always the one
// named for starting up: for the mediation SDK it is the consent setter, and for the attribution
// SDK the one that takes the key.
INSTANTIATE_TEST_SUITE_P(
    Initializers, ThrowingSdk,
    ::testing::Values(
        FaultCase{testsdk::fault_target::Max, [](AnalyticsSdks& t) { t.ads().SetHasUserConsent(true); }},
        FaultCase{testsdk::fault_target::GameAnalytics, [](AnalyticsSdks& t) { t.progression().Initialize(); }},
        FaultCase{testsdk::fault_target::Firebase,
                  [](AnalyticsSdks& t) { t.appAnalytics().CheckAndFixDependencies([](platform::DependencyStatus) {}); }},
        FaultCase{testsdk::fault_target::FaceBook, [](AnalyticsSdks& t) { t.social().Init([] {}); }},
        FaultCase{testsdk::fault_target::Adjust, [](AnalyticsSdks& t) { t.adRevenue().Start(); }},
        FaultCase{testsdk::fault_target::Tenjin, [](AnalyticsSdks& t) { t.attribution().UseApiKey("k"); }},
        // The SDK's own name selects it too.
        FaultCase{"SocialSdk", [](AnalyticsSdks& t) { t.social().Init([] {}); }}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The calls return normally here; only their answers are missing. Four callbacks share one
// counter, and 30 s is far beyond the half second in which they arrive in the other tests. The
// progression SDK has no start-up callback, so its silence shows as remote configs that never
// become ready.
TEST_F(AnalyticsSdks, ASilentSdkNeverCallsBack) {
  TestSdkOptions o;
  o.faults[testsdk::fault_target::Max] = SdkFault::Silent;
  o.faults[testsdk::fault_target::Firebase] = SdkFault::Silent;
  o.faults[testsdk::fault_target::FaceBook] = SdkFault::Silent;
  o.faults[testsdk::fault_target::GameAnalytics] = SdkFault::Silent;
  Launch(o);
  int calledBack = 0;
  ads().events().sdkInitialized.Add([&](const platform::AdMediationConfiguration&) { ++calledBack; });
  ads().InitializeSdk();
  ads().ShowCmpForExistingUser([&](const std::optional<std::string>&) { ++calledBack; });
  appAnalytics().CheckAndFixDependencies([&](platform::DependencyStatus) { ++calledBack; });
  social().Init([&] { ++calledBack; });
  progression().Initialize();
  StepSeconds(30);
  EXPECT_EQ(calledBack, 0);
  EXPECT_FALSE(ads().IsInitialized());
  EXPECT_FALSE(progression().IsRemoteConfigsReady());
}

TEST_F(AnalyticsSdks, FaultNamesAndFillsParseFromTheirOptionText) {
  EXPECT_EQ(testsdk::ParseSdkFault("throw"), SdkFault::Throw);
  EXPECT_EQ(testsdk::ParseSdkFault("silent"), SdkFault::Silent);
  EXPECT_EQ(testsdk::ParseSdkFault("loud"), std::nullopt);
  EXPECT_EQ(testsdk::ParseAdFill("fill"), testsdk::AdFill::Fill());
  EXPECT_EQ(testsdk::ParseAdFill("-1009"), testsdk::AdFill::Error(-1009));
  EXPECT_EQ(testsdk::ParseAdFill("204"), testsdk::AdFill::Error(204));
  // The whole text has to be a number: "20x" and "1e3" begin with digits but are refused, not read
  // as 20 or 1.
  for (const char* bad : {"", "fil", "20x", "-", "1e3"}) EXPECT_EQ(testsdk::ParseAdFill(bad), std::nullopt) << bad;
  EXPECT_EQ(testsdk::ParseAdFormat("mrec"), testsdk::AdFormat::MRec);
  EXPECT_EQ(testsdk::ParseAdFormat("video"), std::nullopt);
}

}  // namespace
}  // namespace trovik::test
