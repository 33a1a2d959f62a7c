// The start-up scene as a launch meets it: the minimum time, waiting for a
// connection, the offline banner over later scenes, and direct starts.
#include <gtest/gtest.h>

#include "flow/flow_run.h"

namespace trovik::flow {
namespace {

TEST(BootFlow, OnlineLaunchStaysThreeSecondsInTheStartUpSceneThenShowsTheTitle) {
  // 2.95 s after launch the start-up scene is still up; by 3.05 s the title
  // has been loaded (and has gone on).
  auto r = e2e::Play("wait 2.95\ndump\nwait 0.1\ndump\n", Bundled());
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 2u);
  EXPECT_EQ(r.State(0)["scene"], "SdkLoad");
  EXPECT_EQ(r.State(0)["sdkLoad"]["finished"], false);
  EXPECT_EQ(r.State(0)["offlineBanner"], false);
  ASSERT_GE(r.Scenes().size(), 2u) << r.Dump();
  EXPECT_EQ(r.Scenes()[0], "SdkLoad");
  EXPECT_EQ(r.Scenes()[1], "Title");
  EXPECT_FALSE(r.Has(kOfflineLine));
  // The test mediation SDK's consent record outside a consent region: every
  // initialiser's provider id asked once, none answered.
  EXPECT_EQ(r.State(1)["privacy"], json({{"isIos", false},
                                         {"isGDPRUser", false},
                                         {"isATTAuthorized", false},
                                         {"additionalConsent", {{"-1", false}, {"1301", false}, {"2822", false}}}}));
  // The authored adapters: the start-up binds both facades.
  EXPECT_EQ(r.State(1)["facades"], json({{"ads", true}, {"analytics", true}}));
}

TEST(BootFlow, OfflineAtLaunchRetriesEveryTenthOfASecondAndShowsNoTitleUntilOnline) {
  const std::string script =
      "dump\n"     // the launch frame: game manager started, banner shown
      "wait 5\n"   // far past the minimum time
      "dump\n"
      "online\n"
      "wait 0.5\n"  // the SDKs start once online: a consent poll and a social-SDK poll
      "dump\n";
  auto r = e2e::Play(script, Bundled({}, {"--offline"}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_EQ(r.states.size(), 3u);
  EXPECT_EQ(r.State(0)["offlineBanner"], true);
  EXPECT_EQ(r.State(0)["offlineBannerText"], "No internet connection.\nPlease check your network.");
  EXPECT_EQ(r.State(1)["scene"], "SdkLoad");
  EXPECT_EQ(r.State(1)["privacy"], nullptr);  // consent is not asked while offline
  // Every 0.1 s over five seconds: one line at launch and one per retry.
  const size_t offline = r.Count(kOfflineLine);
  EXPECT_GE(offline, 50u);
  EXPECT_LE(offline, 52u);
  size_t lastRetry = 0;
  for (size_t i = 0; i < r.lines.size(); ++i)
    if (r.lines[i] == kOfflineLine) lastRetry = i;
  ASSERT_NE(r.Find("SCENE Title"), std::string::npos);
  EXPECT_GT(r.Find("SCENE Title"), lastRetry);  // no title while offline
  // Online again: the minimum time is long past, so the title follows as soon
  // as the SDKs are up, and the retries stop.
  EXPECT_NE(r.State(2)["scene"], "SdkLoad");
  EXPECT_TRUE(r.Has("SCENE Title"));
  EXPECT_EQ(r.Find(kOfflineLine, r.Find("SCENE Title")), std::string::npos);
  EXPECT_EQ(r.State(2)["offlineBanner"], false);
}

TEST(BootFlow, BannerFollowsReachabilityOverEveryLaterSceneInTheLanguageOfTheDevice) {
  struct Case {
    const char* lang;
    const char* text;
  };
  const Case cases[] = {{"en", "No internet connection.\nPlease check your network."},
                        {"ja", "インターネットに接続されていません。\n接続を確認してください。"}};
  for (const auto& c : cases) {
    auto launch = Bundled();
    launch.lang = c.lang;
    auto r = e2e::Play("wait 4\noffline\nframes 1\ndump\nonline\nframes 1\ndump\n", launch);
    ASSERT_EQ(r.status, 0) << r.Dump();
    ASSERT_EQ(r.states.size(), 2u);
    EXPECT_NE(r.State(0)["scene"], "SdkLoad") << c.lang;
    EXPECT_EQ(r.State(0)["offlineBanner"], true) << c.lang;
    EXPECT_EQ(r.State(0)["offlineBannerText"], c.text) << c.lang;
    EXPECT_EQ(r.State(1)["offlineBanner"], false) << c.lang;
    EXPECT_FALSE(r.Has(kOfflineLine)) << c.lang;  // only the start-up scene waits
  }
}

TEST(BootFlow, DirectStartOpensTheSceneAtOnceWithTheStartUpSceneObjects) {
  auto r = e2e::Play("dump\noffline\nframes 1\ndump\n", Bundled({}, {"--start", "Select"}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  ASSERT_FALSE(r.Scenes().empty());
  EXPECT_EQ(r.Scenes()[0], "Select");
  ASSERT_EQ(r.states.size(), 2u);
  EXPECT_EQ(r.State(0)["scene"], "Select");
  EXPECT_EQ(r.State(0)["frame"], 1);
  EXPECT_EQ(r.State(0)["initialized"], true);
  EXPECT_EQ(r.State(0)["soundEnabled"], true);
  EXPECT_NE(r.State(0)["privacy"], nullptr);
  EXPECT_EQ(r.State(1)["offlineBanner"], true);
}

TEST(BootFlow, DirectStartOfTheLoadingScreenWaitsForTheGameThenMovesOn) {
  // The loading screen reads the stage list in its first frame, the frame the
  // game manager starts up in.
  auto r = e2e::Play("frames 200\ndump\n", Bundled({}, {"--start", "Load"}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_TRUE(r.Starting("E ").empty()) << r.Dump();
  ASSERT_GE(r.Scenes().size(), 2u) << r.Dump();
  EXPECT_EQ(r.Scenes()[0], "Load");
  EXPECT_NE(r.State(0)["scene"], "Load");
}

TEST(BootFlow, StartOptionTakesBootOrASceneName) {
  auto boot = e2e::Play("dump\n", Bundled({}, {"--start", "boot"}));
  ASSERT_EQ(boot.status, 0) << boot.Dump();
  EXPECT_EQ(boot.State(0)["scene"], "SdkLoad");
  for (const char* bad : {"SdkLoad", "title", "7"}) {
    auto r = e2e::Play("dump\n", Bundled({}, {"--start", bad}));
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--start"), std::string::npos) << r.err;
    EXPECT_TRUE(r.states.empty());
  }
}

TEST(BootFlow, LifecycleCommandsAreAcceptedAndTheRunGoesOn) {
  auto r = e2e::Play("pause\nresume\nfocus off\nfocus on\nquit\ndump\n", Bundled());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.states.size(), 1u);
  auto bad = e2e::Play("focus maybe\n", Bundled());
  EXPECT_EQ(bad.status, 2);
}

}  // namespace
}  // namespace trovik::flow
