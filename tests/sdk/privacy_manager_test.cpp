/*
 * Tests the opt-in decision on hand-made records, then the manager that holds the current record.
 * In the manager tests a check tool registered under "Privacy" supplies the record during
 * Initialize, the static queries read it, and ReOpenCmpFlow or SetOpt pushes the resulting flags
 * to the initialisers. Record, registered tools and initialiser lists are static state, so they
 * are reset around each fixture test, and the tests that loop reset the record themselves.
 * Initialize is a task and has to finish before the queries reflect its record.
 */
#include <gtest/gtest.h>

#include "sdk/sdk_test_doubles.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

using PrivacyData = sdk::PrivacyManager::PrivacyData;

struct OptInCase {
  const char* what;
  // Brace order: IsIos, IsGDPRUser, IsATTAuthorized, then the consent answer for each provider id.
  PrivacyData data;
  bool developmentBuild;
  int atpId;
  bool expected;
};

// On the Apple platform the tracking authorisation decides alone: without it a granted 1301 is
// still false, and with it 2822 is true despite an empty map. Elsewhere the map decides in the
// consent region or in a development build, and an id that is not in it, such as 42, is refused.
// What remains, a release build outside the regions, opts in every id, even one refused in the
// map.
TEST(PrivacyData, IsOptInFollowsPlatformRegionBuildAndConsent) {
  const std::map<int, bool> maxOnly{{1301, true}, {2822, false}, {-1, false}};
  const OptInCase cases[] = {
      {"outside regions, release: every SDK", {false, false, false, {}}, false, 1301, true},
      {"outside regions, release, -1", {false, false, false, {{-1, false}}}, false, -1, true},
      {"outside regions, release, refused in map", {false, false, false, maxOnly}, false, 2822, true},
      {"consent region, accepted vendor", {false, true, false, maxOnly}, false, 1301, true},
      {"consent region, refused vendor", {false, true, false, maxOnly}, false, 2822, false},
      {"consent region, no provider id", {false, true, false, maxOnly}, false, -1, false},
      {"consent region, id not asked", {false, true, false, maxOnly}, false, 42, false},
      {"development build outside regions: the map decides", {false, false, false, maxOnly}, true, 1301, true},
      {"development build outside regions, refused", {false, false, false, maxOnly}, true, 2822, false},
      {"development build, empty map", {false, false, false, {}}, true, 1301, false},
      {"apple platform, tracking refused", {true, false, false, maxOnly}, false, 1301, false},
      {"apple platform, tracking authorised", {true, true, true, {}}, true, 2822, true},
  };
  // All rows share one test, so the row's text is streamed to tell which one failed, and EXPECT
  // lets the remaining rows run.
  for (const auto& c : cases) EXPECT_EQ(c.data.IsOptIn(c.atpId, c.developmentBuild), c.expected) << c.what;
}

class PrivacyManagerTest : public EngineFixture {
 protected:
  // The SDK layer is reset after the engine fixture is set up and, in TearDown, before it is taken
  // down, so the reset runs while the engine fixture is in place at both ends.
  void SetUp() override {
    EngineFixture::SetUp();
    ResetSdkLayer();
  }
  void TearDown() override {
    ResetSdkLayer();
    EngineFixture::TearDown();
  }
  // Runs a task on the engine's scheduler until it is done (at most 2 s).
  void RunToEnd(Task<void> task) {
    auto handle = engine->scheduler().Start(owner, std::move(task));
    // The frame limit turns a task that never ends into a failed assertion below instead of a
    // hanging test.
    for (int i = 0; i < 120 && !handle.IsDone(); ++i) StepFrames();
    ASSERT_TRUE(handle.Succeeded());
  }
  Life owner;
};

// With no record the queries answer false instead of failing, so a caller that asks too early gets
// "not opted in".
TEST_F(PrivacyManagerTest, EveryQueryIsFalseBeforeInitialize) {
  EXPECT_FALSE(sdk::PrivacyManager::HasData());
  EXPECT_FALSE(sdk::PrivacyManager::IsOptIn(1301));
  EXPECT_FALSE(sdk::PrivacyManager::IsGDPRUser());
  EXPECT_FALSE(sdk::PrivacyManager::IsRequireAtt());
}

TEST_F(PrivacyManagerTest, WithoutConsentSourceTheDefaultRecordIsBuilt) {
  for (auto platform : {platform::RuntimePlatform::Android, platform::RuntimePlatform::IPhonePlayer}) {
    // Drops the record of the previous pass, so HasData below speaks for this platform alone.
    sdk::PrivacyManager::Reset();
    device->settings().platform = platform;
    RunToEnd(sdk::PrivacyManager::Initialize());
    const bool ios = platform == platform::RuntimePlatform::IPhonePlayer;
    ASSERT_TRUE(sdk::PrivacyManager::HasData());
    const auto& data = *sdk::PrivacyManager::Data();
    EXPECT_EQ(data.IsIos, ios);
    EXPECT_FALSE(data.IsGDPRUser);
    EXPECT_FALSE(data.IsATTAuthorized);
    EXPECT_TRUE(data.AdditionalConsentStatus.empty());
    // The default record on the Apple platform is not authorised for tracking, and the
    // authorisation is reported as still required there.
    EXPECT_EQ(sdk::PrivacyManager::IsRequireAtt(), ios);
    EXPECT_FALSE(sdk::PrivacyManager::IsEUUser());
  }
  // No opt-in or opt-out call and no line at initialisation.
  EXPECT_TRUE(Log::Get().Lines().empty());
}

TEST_F(PrivacyManagerTest, RegionNamesAllReadTheOneConsentRegionFlag) {
  for (bool region : {false, true}) {
    sdk::PrivacyManager::Reset();
    // Removes the tool of the first pass, so the second pass reads its region from its own tool
    // under the same key.
    sdk::SdkAssets::Clear();
    sdk::SdkAssets::Add<sdk::PrivacyCheckTool>("Privacy",
                                               std::make_shared<FakeCheckTool>(PrivacyData(false, region, false, {})));
    RunToEnd(sdk::PrivacyManager::Initialize());
    EXPECT_EQ(sdk::PrivacyManager::IsGDPRUser(), region);
    EXPECT_EQ(sdk::PrivacyManager::IsEUUser(), region);
    EXPECT_EQ(sdk::PrivacyManager::IsCalifolniaUser(), region);
    EXPECT_EQ(sdk::PrivacyManager::IsRequireOptCheck(), region);
  }
}

TEST_F(PrivacyManagerTest, ConsentSourceIsAskedWithTheProviderIdList) {
  auto tool = std::make_shared<FakeCheckTool>(PrivacyData(false, true, false, {{1301, true}, {2822, false}}));
  sdk::SdkAssets::Add<sdk::PrivacyCheckTool>("Privacy", tool);
  sdk::SDKInitialize::ATPList = {1301, 2822, -1, -1};
  RunToEnd(sdk::PrivacyManager::Initialize());
  // The manager hands the list over unchanged, with -1 twice; collapsing duplicates is left to the
  // check tool.
  EXPECT_EQ(tool->askedAtStart, (std::vector<int>{1301, 2822, -1, -1}));
  EXPECT_TRUE(sdk::PrivacyManager::IsOptIn(1301));
  EXPECT_FALSE(sdk::PrivacyManager::IsOptIn(2822));
}

TEST_F(PrivacyManagerTest, ReopeningWithoutConsentSourceDoesNothing) {
  RunToEnd(sdk::PrivacyManager::Initialize());
  auto ini = std::make_shared<FakeInitializer>("Max", 1301);
  sdk::SDKInitialize::SDKInitializers = {ini};
  RunToEnd(sdk::PrivacyManager::ReOpenCmpFlow());
  // Without a source there is no new answer, so the initialiser is not called at all, not even
  // with the flag it would have now.
  EXPECT_TRUE(ini->calls.empty());
  EXPECT_TRUE(Log::Get().Lines().empty());
}

TEST_F(PrivacyManagerTest, ReopeningAppliesTheNewAnswerToEveryInitializerInOrder) {
  auto tool = std::make_shared<FakeCheckTool>(PrivacyData(false, true, false, {}));
  // The starting record has an empty map, so the grant for 1301 can only come from this second
  // answer.
  tool->reopenAnswer = PrivacyData(false, true, false, {{1301, true}, {2822, false}, {-1, false}});
  sdk::SdkAssets::Add<sdk::PrivacyCheckTool>("Privacy", tool);
  RunToEnd(sdk::PrivacyManager::Initialize());
  auto max = std::make_shared<FakeInitializer>("MaxInitializer", 1301);
  auto adjust = std::make_shared<FakeInitializer>("AdjustInitializer", 2822);
  auto tenjin = std::make_shared<FakeInitializer>("TenjinInitializer", -1);
  sdk::SDKInitialize::SDKInitializers = {max, adjust, tenjin};
  RunToEnd(sdk::PrivacyManager::ReOpenCmpFlow());
  EXPECT_EQ(tool->reopened, 1);
  std::vector<std::string> lines;
  for (const auto& l : Log::Get().Lines()) lines.push_back(l.text);
  // One line for each initialiser, in list order. TenjinInitializer has the id -1, whose entry is
  // false, so it is opted out like the refused 2822.
  EXPECT_EQ(lines, (std::vector<std::string>{"MaxInitializer Opt is True", "AdjustInitializer Opt is False",
                                             "TenjinInitializer Opt is False"}));
  EXPECT_EQ(max->calls, std::vector<std::string>{"OptIn"});
  EXPECT_EQ(adjust->calls, std::vector<std::string>{"OptOut"});
  EXPECT_EQ(tenjin->calls, std::vector<std::string>{"OptOut"});
}

TEST_F(PrivacyManagerTest, AnOptErrorIsLoggedAndTheLaterInitializersStillGetTheNewConsent) {
  // No consent source is registered, so the record is the default one without any grants, and the
  // flag pushed here is false.
  RunToEnd(sdk::PrivacyManager::Initialize());
  auto first = std::make_shared<FakeInitializer>("First", -1);
  auto failing = std::make_shared<FakeInitializer>("Failing", -1, StartKind::OptThrows);
  auto last = std::make_shared<FakeInitializer>("Last", -1);
  sdk::SDKInitialize::SDKInitializers = {first, failing, last};
  sdk::PrivacyManager::SetOpt();
  EXPECT_EQ(first->calls.size(), 1u);
  // The failing initialiser has recorded its call although it threw, and it is not tried a second
  // time. Its error is caught on its own, which lets the loop reach the last initialiser.
  EXPECT_EQ(failing->calls.size(), 1u);
  EXPECT_EQ(last->calls, std::vector<std::string>{"OptOut"});
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "Failing Opt failed: refused"));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Info, "Last Opt is False"));
}

}  // namespace
}  // namespace trovik::test
