/*
 * Drives the start-up scene frame by frame in a two-scene build and checks when "Next" comes up,
 * what the initialisers were told and which log lines they left. Fakes go into SdkAssets and
 * callbacks into OnInitializedSDK before Launch, so that the start-up finds them when its scene
 * runs. The SDK layer keeps its state in statics, so it is reset on both sides of a case;
 * otherwise a bound adapter or stored consent data would leak into the next one.
 */
#include <gtest/gtest.h>

#include "sdk/online_waiter.h"
#include "sdk/sdk_test_doubles.h"
#include "support/engine_fixture.h"

namespace trovik::test {
namespace {

class SdkLoadSequence : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ResetSdkLayer();
    engine->setSceneSource(std::make_shared<BootSceneSource>());
  }
  // Runs after the test body has returned, when locals captured by reference in OnInitializedSDK
  // callbacks are gone, so the callbacks are dropped here.
  void TearDown() override {
    ResetSdkLayer();
    EngineFixture::TearDown();
  }
  void Launch() { ASSERT_TRUE(engine->LoadSceneNow(0)); }
  // Steps until the next scene is up; the time it came up, or -1 after 20 s.
  double RunUntilNextScene() {
    // 1200 frames at 60 a second make the 20 s limit. The -1 fails every caller's lower bound, be
    // it 0, 3.0 or 5.0.
    for (int i = 0; i < 20 * 60; ++i) {
      StepFrames();
      if (engine->activeScene().name == "Next") return engine->time();
    }
    return -1;
  }
  std::vector<std::string> SequenceLines() const {
    std::vector<std::string> lines;
    // rfind from position 0 matches only at the start of the text, so lines that merely contain
    // the underscores are left out.
    for (const auto& l : Log::Get().Lines())
      if (l.text.rfind("___", 0) == 0) lines.push_back(std::string(1, LogLevelLetter(l.level)) + " " + l.text);
    return lines;
  }
};

TEST_F(SdkLoadSequence, OnlineWithNoAssetsStaysThreeSecondsAndLeavesFacadesUnbound) {
  Launch();
  const double next = RunUntilNextScene();
  // The load asked for at 3.0 s happens at the start of the next frame.
  EXPECT_GE(next, 3.0);
  EXPECT_LE(next, 3.0 + 3 * kFrame);
  EXPECT_TRUE(SequenceLines().empty());  // no offline line, no initialiser
  EXPECT_TRUE(sdk::PrivacyManager::HasData());
  EXPECT_FALSE(sdk::MobileAdsManager::IsBound());
  EXPECT_FALSE(sdk::AnalyticsManager::IsBound());
}

TEST_F(SdkLoadSequence, OfflineAtLaunchRetriesEveryTenthOfASecondUntilOnline) {
  device->setOnline(false);
  Launch();
  StepFrames(60 * 5);  // five seconds offline
  EXPECT_EQ(engine->activeScene().name, "Boot");
  const auto offlineLines = SequenceLines().size();
  // Five seconds at one line per 0.1 s make 50 lines; one either way allows for polls rounded to
  // whole frames.
  EXPECT_GE(offlineLines, 49u);
  EXPECT_LE(offlineLines, 51u);
  for (const auto& line : SequenceLines()) EXPECT_EQ(line, std::string("I ") + sdk::OnlineWaiter::OfflineLog);
  device->setOnline(true);
  const double next = RunUntilNextScene();
  // The minimum time had already passed: the next scene follows within a poll.
  EXPECT_GT(next, 5.0);
  EXPECT_LE(next, 5.0 + 0.1 + 3 * kFrame);
  EXPECT_EQ(SequenceLines().size(), offlineLines);
}

// Slow suspends for 0.5 s while the others run to their end or failure one by one, so its second
// line comes last. A start-up that awaited each in turn would put that line before "Quick
// initialize".
TEST_F(SdkLoadSequence, InitializersStartTogetherWithTheirFlagsAndFailuresAreLogged) {
  device->settings().developmentBuild = false;  // outside consent regions every SDK is opted in
  auto slow = std::make_shared<FakeInitializer>("Slow", 1301, StartKind::AfterSeconds, 0.5f);
  auto quick = std::make_shared<FakeInitializer>("Quick", -1);
  auto throws = std::make_shared<FakeInitializer>("Throws", -1, StartKind::ThrowsAtCall);
  auto fails = std::make_shared<FakeInitializer>("Fails", 2822, StartKind::FailsInTask);
  for (const auto& i : {slow, quick, throws, fails}) sdk::SdkAssets::Add<sdk::SDKInitializer>("Initialize", i);
  Launch();
  ASSERT_GT(RunUntilNextScene(), 0);
  EXPECT_EQ(sdk::SDKInitialize::ATPList, (std::vector<int>{1301, -1, -1, 2822}));
  EXPECT_EQ(SequenceLines(), (std::vector<std::string>{
                                 "I ___Slow initialize",
                                 "I ___Quick initialize",
                                 "I ___Quick initialized with optInFlag:True",
                                 "I ___Throws initialize",
                                 "E ___Throws initialize failed",
                                 "I ___Fails initialize",
                                 "E ___Fails initialize failed",
                                 "I ___Slow initialized with optInFlag:True",
                             }));
  EXPECT_EQ(slow->initializeFlags, std::vector<bool>{true});
  // The fake records its flag before it throws, so a failed start still shows what it was told.
  EXPECT_EQ(fails->initializeFlags, std::vector<bool>{true});
}

TEST_F(SdkLoadSequence, DevelopmentBuildWithoutConsentSourceOptsEverySdkOut) {
  auto max = std::make_shared<FakeInitializer>("MaxInitializer", 1301);
  sdk::SdkAssets::Add<sdk::SDKInitializer>("Initialize", max);
  Launch();
  ASSERT_GT(RunUntilNextScene(), 0);
  EXPECT_EQ(max->initializeFlags, std::vector<bool>{false});
  EXPECT_EQ(max->calls, std::vector<std::string>{"OptOut"});
}

TEST_F(SdkLoadSequence, MinimumTimeCountsFromTheSceneStart) {
  struct Case {
    float initSeconds;
    double earliest, latest;
  };
  // 1.2 s of start-up: about 1.8 s more; 3.5 s: the next scene right after.
  for (const Case c : {Case{1.2f, 3.0, 3.0 + 3 * kFrame}, Case{3.5f, 3.5, 3.5 + 3 * kFrame}}) {
    // gtest has already called SetUp for this body. Tearing down first keeps the calls paired and
    // starts the engine's clock afresh, which the bounds are measured on.
    TearDown();  // each case on a fresh engine
    SetUp();
    auto slow = std::make_shared<FakeInitializer>("Slow", -1, StartKind::AfterSeconds, c.initSeconds);
    sdk::SdkAssets::Add<sdk::SDKInitializer>("Initialize", slow);
    Launch();
    const double next = RunUntilNextScene();
    EXPECT_GE(next, c.earliest) << c.initSeconds;
    EXPECT_LE(next, c.latest) << c.initSeconds;
  }
}

TEST_F(SdkLoadSequence, OnlyTheFirstAdapterOfEachKindIsBound) {
  auto first = std::make_shared<CountingAds>();
  auto second = std::make_shared<CountingAds>();
  sdk::SdkAssets::Add<sdk::MobileAdsSDKAdapter>("Ads", first);
  sdk::SdkAssets::Add<sdk::MobileAdsSDKAdapter>("Ads", second);
  Launch();
  StepFrames(2);
  EXPECT_TRUE(sdk::MobileAdsManager::IsBound());
  EXPECT_EQ(first->initialized, 1);
  EXPECT_EQ(second->initialized, 0);
  EXPECT_TRUE(sdk::MobileAdsManager::IsReadyInter());
}

// An append can reallocate the vector while one of its callbacks runs, so the runner must work
// from a fixed set and not from the live list.
TEST_F(SdkLoadSequence, CallbacksRunOnceAndLateOnesAreDropped) {
  std::vector<std::string> ran;
  sdk::SDKLoadSceneManager::OnInitializedSDK.push_back([&] {
    ran.push_back("first");
    // Appended while the callbacks run: never run, gone at the scene change.
    sdk::SDKLoadSceneManager::OnInitializedSDK.push_back([&] { ran.push_back("late"); });
  });
  sdk::SDKLoadSceneManager::OnInitializedSDK.push_back([&] { ran.push_back("second"); });
  Launch();
  StepFrames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  ASSERT_GT(RunUntilNextScene(), 0);
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_TRUE(sdk::SDKLoadSceneManager::OnInitializedSDK.empty());
}

TEST_F(SdkLoadSequence, AFailingCallbackIsLoggedAndTheOthersAndTheTitleFollow) {
  bool laterRan = false;
  // The throwing callback is registered first, so laterRan can only become true if the run goes on
  // past the exception.
  sdk::SDKLoadSceneManager::OnInitializedSDK.push_back([] { throw std::runtime_error("broken"); });
  sdk::SDKLoadSceneManager::OnInitializedSDK.push_back([&] { laterRan = true; });
  Launch();
  EXPECT_GT(RunUntilNextScene(), 0);
  EXPECT_TRUE(laterRan);
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Error, "OnInitializedSDK callback failed: broken"));
}

}  // namespace
}  // namespace trovik::test
