// The mediation SDK's consent source and the consent record it yields, from
// the SDK's answers to each initialiser's opt-in flag.
#include <gtest/gtest.h>

#include "sdk/max_privacy_check_tool.h"
#include "sdk/sdk_fakes_fixture.h"

namespace trovik::test {
namespace {

using Geo = platform::ConsentFlowUserGeography;
using PrivacyData = sdk::PrivacyManager::PrivacyData;

// These tests put a real MaxPrivacyCheckTool where PrivacyManager looks for its consent source, so
// an answer given by the mediation fake travels through the tool into the record that IsOptIn
// reads.
class ConsentSourceTest : public SdkFakesTest {
 protected:
  // Registers the tool under its base type but returns the concrete pointer, so a test can also
  // call CheckTarget on it directly. It has to run before PrivacyManager::Initialize, which builds
  // a default record when no source is registered. `timeout` is in seconds.
  std::shared_ptr<sdk::MaxPrivacyCheckTool> AddTool(float timeout = 10) {
    auto tool = std::make_shared<sdk::MaxPrivacyCheckTool>();
    tool->_sdkKey = "TEST-key-not-for-logs";
    tool->_consentTimeoutSeconds = timeout;
    sdk::SdkAssets::Add<sdk::PrivacyCheckTool>(sdk::SdkAssets::PrivacyPath, tool);
    return tool;
  }
  // Runs PrivacyManager::Initialize; the SDK reports `geo` after `after` seconds.
  void InitializeWithAnswer(Geo geo, double after = 0.5) {
    auto handle = engine->scheduler().Start(owner, sdk::PrivacyManager::Initialize());
    // The task must still be waiting after this step, so `after` has to stay below the tool's
    // timeout. The default 0.5 s fits even the shortest limit used with this helper, 2 s.
    StepSeconds(after);
    EXPECT_FALSE(handle.IsDone());
    sdks.mediation->ReportInitialized(geo);
    StepSeconds(0.2);  // the next 0.1 s poll takes it
    ASSERT_TRUE(handle.Succeeded());
  }
};

// --- the opt-in matrix -------------------------------------------------------------------

struct OptInMatrixCase {
  const char* name;
  Geo geo;
  bool developmentBuild;
  // An id missing here has no answer and counts as refused wherever the map decides.
  std::map<int, bool> stored;  // the SDK's additional-consent answers
  bool max, adjust, none;      // IsOptIn(1301), IsOptIn(2822), IsOptIn(-1)
};

// googletest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the case.
void PrintTo(const OptInMatrixCase& c, std::ostream* os) { *os << c.name; }

class OptInMatrix : public ConsentSourceTest, public ::testing::WithParamInterface<OptInMatrixCase> {};

// In a release build outside the consent region the stored answers are ignored and all three ids
// are opted in. In the consent region, or in a development build, the stored answer decides. With
// 1301 granted and 2822 refused, a release build under Gdpr gives true and false; with both
// refused under Other it still gives true and true.
TEST_P(OptInMatrix, EveryProviderGetsTheFlagOfRegionBuildAndItsOwnAnswer) {
  const auto& c = GetParam();
  developmentBuild = c.developmentBuild;
  RebuildEngine();
  // The answers must be in the fake before the SDK reports in, since that report lets the tool
  // fill the record.
  sdks.mediation->consent = c.stored;
  AddTool();
  // The six initialisers' ids, with -1 four times.
  sdk::SDKInitialize::ATPList = {1301, -1, -1, -1, 2822, -1};
  InitializeWithAnswer(c.geo);
  const auto& data = *sdk::PrivacyManager::Data();
  EXPECT_EQ(data.IsGDPRUser, c.geo == Geo::Gdpr);
  EXPECT_EQ(sdk::PrivacyManager::IsOptIn(1301), c.max);
  EXPECT_EQ(sdk::PrivacyManager::IsOptIn(2822), c.adjust);
  // No case stores an answer for -1, so it is true only in the rows where the map is ignored.
  EXPECT_EQ(sdk::PrivacyManager::IsOptIn(-1), c.none);
  // One entry per distinct id: the duplicates of -1 collapse.
  EXPECT_EQ(data.AdditionalConsentStatus.size(), 3u);
}

// Each row reads name, region, development build, stored answers, then the three expected flags.
// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptInMatrix,
    ::testing::Values(
        OptInMatrixCase{"elsewhere_release_all_in", Geo::Other, false, {}, true, true, true},
        OptInMatrixCase{
            "elsewhere_release_refusals_ignored", Geo::Other, false, {{1301, false}, {2822, false}}, true, true, true},
        OptInMatrixCase{"unknown_region_release_all_in", Geo::Unknown, false, {}, true, true, true},
        OptInMatrixCase{"consent_region_accept_all", Geo::Gdpr, false, {{1301, true}, {2822, true}}, true, true, false},
        OptInMatrixCase{
            "consent_region_mediation_only", Geo::Gdpr, false, {{1301, true}, {2822, false}}, true, false, false},
        OptInMatrixCase{
            "consent_region_attribution_only", Geo::Gdpr, false, {{1301, false}, {2822, true}}, false, true, false},
        OptInMatrixCase{
            "consent_region_reject_all", Geo::Gdpr, false, {{1301, false}, {2822, false}}, false, false, false},
        OptInMatrixCase{"consent_region_never_asked", Geo::Gdpr, false, {}, false, false, false},
        OptInMatrixCase{
            "dev_build_elsewhere_map_decides", Geo::Other, true, {{1301, true}, {2822, false}}, true, false, false},
        OptInMatrixCase{"dev_build_elsewhere_nothing_stored", Geo::Other, true, {}, false, false, false},
        OptInMatrixCase{
            "dev_build_consent_region_accept_all", Geo::Gdpr, true, {{1301, true}, {2822, true}}, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- CheckTarget -------------------------------------------------------------------------

TEST_F(ConsentSourceTest, CheckTargetStartsTheSdkWithItsKeyAndAsksEachDistinctIdInFirstOccurrenceOrder) {
  auto tool = AddTool();
  sdks.mediation->consent = {{2822, true}};
  auto handle = engine->scheduler().Start(owner, tool->CheckTarget({-1, 2822, -1, 1301, 2822}));
  // No time has been stepped yet: Start runs the task up to its first wait, so both calls are
  // already recorded, with the key set before the SDK is started.
  EXPECT_EQ(sdks.CallsOf("Mediation."), (std::vector<std::string>{"Mediation.SetSdkKey", "Mediation.InitializeSdk"}));
  EXPECT_EQ(sdks.mediation->sdkKey, "TEST-key-not-for-logs");
  sdks.mediation->ReportInitialized(Geo::Gdpr);
  StepSeconds(0.2);
  ASSERT_TRUE(handle.Succeeded());
  const PrivacyData& data = *handle.Result();
  std::vector<std::pair<int, bool>> entries(data.AdditionalConsentStatus.begin(), data.AdditionalConsentStatus.end());
  // Five requested ids give three entries, here in ascending id order. Only 2822 has a stored
  // grant; 1301 and -1 have no answer and are entered as false rather than left out.
  EXPECT_EQ(entries, (std::vector<std::pair<int, bool>>{{-1, false}, {1301, false}, {2822, true}}));
  EXPECT_FALSE(data.IsIos);
  EXPECT_FALSE(data.IsATTAuthorized);
  EXPECT_FALSE(LogMentions("TEST-key-not-for-logs"));
}

TEST_F(ConsentSourceTest, AdditionalConsentIsTrueOnlyForAStoredGrant) {
  auto tool = AddTool();
  sdks.mediation->consent = {{1301, true}, {2822, false}};
  EXPECT_TRUE(tool->GetAdditionalConsentStatus(1301));
  EXPECT_FALSE(tool->GetAdditionalConsentStatus(2822));
  EXPECT_FALSE(tool->GetAdditionalConsentStatus(42));
}

TEST_F(ConsentSourceTest, ASilentSdkEndsTheStartupConsentWaitAtItsLimitOptedOut) {
  AddTool(3);
  sdk::SDKInitialize::ATPList = {1301, 2822, -1};
  developmentBuild = false;
  auto handle = engine->scheduler().Start(owner, sdk::PrivacyManager::Initialize());
  // The checks at 2.8 s and 3.2 s bracket the 3 s limit, with room for the polling interval. The
  // task then ends as succeeded, so a silent SDK delays the start-up but does not fail it.
  StepSeconds(2.8);
  EXPECT_FALSE(handle.IsDone());
  StepSeconds(0.4);
  ASSERT_TRUE(handle.Succeeded());
  // A timeout is recorded as the consent region. That makes the empty map decide even in a release
  // build, which would otherwise opt everyone in.
  EXPECT_TRUE(sdk::PrivacyManager::IsGDPRUser());
  for (int id : {1301, 2822, -1}) EXPECT_FALSE(sdk::PrivacyManager::IsOptIn(id)) << id;
  EXPECT_TRUE(LogMentions(LogLevel::Error, "no consent answer from the ad-mediation SDK within 3 s"));
  EXPECT_FALSE(LogMentions("TEST-key-not-for-logs"));
  // A late answer changes nothing for this run.
  sdks.mediation->consent = {{1301, true}};
  // Both the region and the stored grant would now opt 1301 in, so the false below shows that the
  // record was left as the timeout made it.
  sdks.mediation->ReportInitialized(Geo::Other);
  StepSeconds(0.5);
  EXPECT_FALSE(sdk::PrivacyManager::IsOptIn(1301));
}

TEST_F(ConsentSourceTest, WithoutTheMediationSdkTheToolAnswersLikeNoConsentSource) {
  engine.reset();
  auto services = NewServices();
  // IsOptIn(2822) can be true with no stored answers only because this is a release build outside
  // the consent region.
  device->settings().developmentBuild = false;
  engine = std::make_unique<Engine>(EngineConfig{}, std::move(services));
  AddTool();
  auto handle = Run(sdk::PrivacyManager::Initialize());
  ASSERT_TRUE(handle.Succeeded());
  EXPECT_FALSE(sdk::PrivacyManager::IsGDPRUser());
  EXPECT_TRUE(sdk::PrivacyManager::IsOptIn(2822));
  // An absent SDK differs from a silent one: there is no wait for an answer, no error line, and
  // the region flag stays false.
  EXPECT_TRUE(Log::Get().Lines().empty());
}

// --- re-opening -----------------------------------------------------------------------------

TEST_F(ConsentSourceTest, ReopenedFlowTakesTheNewAnswersAndPushesThemToEveryInitializer) {
  AddTool();
  auto max = std::make_shared<FakeInitializer>("MaxInitializer", 1301);
  auto adjust = std::make_shared<FakeInitializer>("AdjustInitializer", 2822);
  sdk::SDKInitialize::SDKInitializers = {max, adjust};
  sdk::SDKInitialize::ATPList = {1301, 2822};
  sdks.mediation->consent = {{1301, false}, {2822, false}};
  InitializeWithAnswer(Geo::Gdpr);
  // Drops the lines of the first initialisation, so that the exact comparison below sees the
  // re-opened flow alone.
  Log::Get().Clear();

  auto reopened = engine->scheduler().Start(owner, sdk::PrivacyManager::ReOpenCmpFlow());
  EXPECT_EQ(sdks.mediation->Count("ShowCmpForExistingUser"), 1);
  StepSeconds(1);
  EXPECT_FALSE(reopened.IsDone());
  // The answers change while the dialog is open and before it finishes, as the tool reads them
  // after the flow ends.
  sdks.mediation->consent = {{1301, true}, {2822, false}};
  ASSERT_TRUE(sdks.mediation->FinishCmp(std::string("dialog error is ignored")));
  StepSeconds(0.2);
  ASSERT_TRUE(reopened.Succeeded());
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"MaxInitializer Opt is True", "AdjustInitializer Opt is False"}));
  // A single entry also shows that the first initialisation pushed no flag to the initialisers;
  // the re-opened flow did.
  EXPECT_EQ(max->calls, std::vector<std::string>{"OptIn"});
  EXPECT_EQ(adjust->calls, std::vector<std::string>{"OptOut"});
}

TEST_F(ConsentSourceTest, AReopenedFlowThatNeverEndsStopsAtTheLimitAndOptsEverySdkOut) {
  AddTool(2);
  auto max = std::make_shared<FakeInitializer>("MaxInitializer", 1301);
  sdk::SDKInitialize::SDKInitializers = {max};
  sdk::SDKInitialize::ATPList = {1301};
  sdks.mediation->consent = {{1301, true}};
  InitializeWithAnswer(Geo::Gdpr);
  EXPECT_TRUE(sdk::PrivacyManager::IsOptIn(1301));
  // Three seconds of running exceed the tool's 2 s limit, and nothing calls FinishCmp in between.
  auto reopened = Run(sdk::PrivacyManager::ReOpenCmpFlow(), 3);
  ASSERT_TRUE(reopened.Succeeded());
  // The fake still stores a grant for 1301, and it was in force a moment ago. A flow that times
  // out therefore replaces the old consent with a refusal instead of keeping it.
  EXPECT_FALSE(sdk::PrivacyManager::IsOptIn(1301));
  EXPECT_EQ(max->calls, std::vector<std::string>{"OptOut"});
  EXPECT_TRUE(LogMentions(LogLevel::Error, "MaxPrivacyCheckTool.LoadAndShowCmpFlow: no consent answer"));
}

}  // namespace
}  // namespace trovik::test
