// Scripted runs of the SDK layer through the headless runner, as a player
// meets it: the consent dialog and its stored answers, test ads on a stage
// clear and behind the hint button, ad fill and initialiser faults, direct
// starts, and the debug options panel.
#include <fstream>

#include "flow/flow_run.h"

namespace trovik::sdkflow {
namespace {

using e2e::json;
using e2e::Output;
using e2e::Play;
using e2e::SaveDir;

// The bundled game with these options and a data directory.
e2e::Launch BundledIn(const std::filesystem::path& dir, std::vector<std::string> args) {
  return flow::Bundled(dir, std::move(args));
}

TEST(SdkFlow, AConsentRegionLaunchAsksOnceAndTheAnswersReachEveryInitialiser) {
  test::TempDir dir;
  // The first dump falls half a second in, with the dialog still up. The wait of 4 s after the
  // answer outlasts the minimum time of the start-up scene, so the second dump sees the title.
  const std::string script = "frames 30\ndump\nconsent choose 1301=yes,2822=no\nwait 4\ndump\n";
  auto r = Play(script, BundledIn(dir.path(), {"--geo consent"}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["scene"], "SdkLoad");
  EXPECT_EQ(r.State(0)["consentDialog"], true);
  EXPECT_EQ(r.State(0)["privacy"], nullptr);  // the start-up waits for the answer
  // The answer names only 1301 and 2822, and -1 comes out as false. That is why
  // GameAnalyticsInitializer is opted out, while 1301=yes opts MaxInitializer in and 2822=no opts
  // AdjustInitializer out.
  const json privacy = {{"isIos", false},
                        {"isGDPRUser", true},
                        {"isATTAuthorized", false},
                        {"additionalConsent", {{"-1", false}, {"1301", true}, {"2822", false}}}};
  EXPECT_EQ(r.State(1)["consentDialog"], false);
  EXPECT_EQ(r.State(1)["privacy"], privacy);
  EXPECT_TRUE(r.Has("I ___MaxInitializer initialized with optInFlag:True")) << r.Dump();
  EXPECT_TRUE(r.Has("I ___AdjustInitializer initialized with optInFlag:False"));
  EXPECT_TRUE(r.Has("I ___GameAnalyticsInitializer initialized with optInFlag:False"));  // no provider id
  EXPECT_TRUE(r.Has("SCENE Title"));

  // A relaunch on the same data directory finds the stored answers.
  auto again = Play("frames 30\ndump\nwait 4\ndump\n", BundledIn(dir.path(), {"--geo consent"}));
  ASSERT_EQ(again.status, 0) << again.Dump();
  // Taken at the same frame as the first dump above, where the dialog was showing, so its absence
  // here comes from the stored answers.
  EXPECT_EQ(again.State(0)["consentDialog"], false);
  EXPECT_EQ(again.State(1)["privacy"], privacy);
  EXPECT_TRUE(again.Has("I ___MaxInitializer initialized with optInFlag:True"));
}

// The answers are the reverse of the case above, so the two flags must swap. This shows that each
// initialiser follows its own id.
TEST(SdkFlow, AnsweredConsentComesFromTheOptionsWithoutADialog) {
  test::TempDir dir;
  auto r = Play("frames 30\ndump\nwait 4\ndump\n", BundledIn(dir.path(), {"--geo consent", "--consent 1301=no,2822=yes"}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["consentDialog"], false);
  EXPECT_EQ(r.State(1)["privacy"]["additionalConsent"], json({{"-1", false}, {"1301", false}, {"2822", true}}));
  EXPECT_TRUE(r.Has("I ___AdjustInitializer initialized with optInFlag:True"));
  EXPECT_TRUE(r.Has("I ___MaxInitializer initialized with optInFlag:False"));
}

TEST(SdkFlow, AConsentLineWithNoDialogOnScreenStopsTheScript) {
  struct Case {
    std::string args, script;
  };
  const Case cases[] = {{"", "frames 30\nconsent accept\n"},                       // outside consent regions
                        {"--geo consent", "frames 30\nconsent reject\nconsent reject\n"}};  // answered already
  for (const Case& c : cases) {
    test::TempDir dir;
    // The added dump is how the stop is proved: a refused line ends the run with status 2 before
    // the dump is reached, so no state is recorded. In the second case the first reject is
    // accepted and only the repeat is refused.
    auto r = Play(c.script + "dump\n", BundledIn(dir.path(), {c.args}));
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(": no consent dialog is shown: consent "), std::string::npos) << r.err;
    EXPECT_TRUE(r.states.empty());
  }
}

TEST(SdkFlow, AStageClearShowsATestInterstitialUntilItIsClosed) {
  SaveDir save(json{{"_progress", 5}});
  // The three dumps follow the clear: the interstitial up with the audio paused, the ad closed
  // with the audio running, then the clear window. That window is checked only once the item
  // window has been closed as well.
  auto r = Play("stage 1\nframes 2\nads ready\ntap Goal\nframes 30\ndump\nads close\nframes 2\ndump\n"
                "tap GetItemWindow/CloseButton\nframes 30\ndump\n",
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["ads"]["interstitial"]["showing"], true);
  EXPECT_EQ(r.State(0)["audio"]["paused"], true);
  EXPECT_EQ(r.State(1)["ads"]["interstitial"]["showing"], false);
  EXPECT_EQ(r.State(1)["audio"]["paused"], false);
  EXPECT_EQ(r.State(2)["activeWindow"], "GameClearWindow");
  // Exactly one call, so closing the ad or the item window must not ask for another interstitial.
  EXPECT_EQ(r.Count("SDK AdMediationSdk.ShowInterstitial [\"test-android-interstitial\"]"), 1u) << r.Dump();
}

TEST(SdkFlow, TheHintButtonPlaysATestRewardedVideoThenShowsTheHint) {
  SaveDir save;
  // The reward is given before the close, as the hint depends on the video having been earned and
  // not just closed.
  auto r = Play("stage 1\nframes 2\nads ready\ntap HintButton\nframes 30\ntap HintPanel/HintVideoButton\nframes 2\n"
                "dump\nads reward\nads close\nframes 30\ndump\n",
                save.launch());
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["ads"]["rewarded"]["showing"], true);
  EXPECT_EQ(r.State(1)["ads"]["rewarded"]["showing"], false);
  // The script's stage 1 is reported as Stage002, since the script counts from 0 and the event
  // from 1.
  EXPECT_TRUE(r.Has("SDK Analytics.DesignEvent [\"ViewHint:Stage002\"]")) << r.Dump();
}

TEST(SdkFlow, WhatRewardedLoadsReturnDecidesBetweenTheVideoAndTheNoVideoNotice) {
  struct Case {
    const char* fill;
    bool video;
    json lastError;
  };
  // A load that fills shows the video and leaves lastError null. The other two values are load
  // failures and must come back unchanged as lastError, with no video.
  const Case cases[] = {{"fill", true, nullptr}, {"204", false, 204}, {"-1009", false, -1009}};
  for (const Case& c : cases) {
    SaveDir save;
    auto launch = save.launch();
    // The script has no "ads ready" line, so this option alone decides what the rewarded load
    // returns.
    launch.extraArgs = {std::string("--ad-fill rewarded=") + c.fill};
    auto r = Play("stage 1\nframes 2\ntap HintButton\nframes 30\ntap HintPanel/HintVideoButton\nframes 2\ndump\n",
                  launch);
    ASSERT_EQ(r.status, 0) << c.fill << r.Dump();
    EXPECT_EQ(r.State(0)["ads"]["rewarded"]["showing"], c.video) << c.fill;
    EXPECT_EQ(r.State(0)["ads"]["rewarded"]["lastError"], c.lastError) << c.fill;
    // Without a loaded video the show call itself must be missing, not merely fail.
    EXPECT_EQ(r.Has("SDK MobileAds.ShowReward []"), c.video) << c.fill;
  }
}

TEST(SdkFlow, ARewardedVideoThatFailsToDisplayGivesTheSoundBackAndNoReward) {
  SaveDir save;
  auto launch = save.launch();
  launch.extraArgs = {"--ad-fill", "rewarded=nodisplay"};
  // Here the load succeeds and the display fails, so ShowReward is called, unlike with a failed
  // load. The script never closes an ad, so the return of the music has to come from the failure
  // itself.
  auto r = Play("stage 1\nframes 2\ntap HintButton\nframes 30\ntap HintPanel/HintVideoButton\nframes 60\ndump\n",
                launch);
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_TRUE(r.Has("SDK MobileAds.ShowReward []")) << r.Dump();
  EXPECT_EQ(r.State(0)["ads"]["rewarded"]["showing"], false);
  EXPECT_EQ(r.State(0)["ads"]["rewarded"]["lastError"], -23);
  // The close report came: the music the video held is playing again.
  EXPECT_EQ(r.State(0)["audio"]["bgmPaused"], false) << r.State(0)["audio"].dump();
  EXPECT_FALSE(r.Has("SDK Analytics.DesignEvent [\"ViewHint:Stage001\"]")) << r.Dump();
}

TEST(SdkFlow, AnInitialiserThatFailsNeverHoldsTheTitleBack) {
  struct Case {
    const char* fault;
    double wait;
    const char* line;
  };
  // The silent fault needs the longer wait: the initialiser gives up only after 5 s, so a dump at
  // 4 s would come before its log line and the title.
  const Case cases[] = {
      {"AdjustInitializer=throw", 4, "E ___AdjustInitializer initialize failed"},
      {"FaceBookInitializer=throw", 4, "E ___FaceBookInitializer initialize failed"},
      {"FaceBookInitializer=silent", 9,
       "E FaceBookInitializer: the social SDK did not report its start within 5 s; continuing opted out"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    auto r = Play("wait " + std::to_string(c.wait) + "\ndump\n",
                  BundledIn(dir.path(), {std::string("--sdk-fault ") + c.fault}));
    ASSERT_EQ(r.status, 0) << c.fault << r.Dump();
    EXPECT_TRUE(r.Has(c.line)) << c.fault << r.Dump();
    EXPECT_TRUE(r.Has("SCENE Title")) << c.fault;
    // Both facades are bound even though one initialiser failed; binding must not depend on every
    // SDK starting well.
    EXPECT_EQ(r.State(0)["facades"], json({{"ads", true}, {"analytics", true}})) << c.fault;
  }
}

TEST(SdkFlow, DirectStartsBindTheFacadesInTheirOwnFrame) {
  struct Case {
    const char* args;
    const char* script;
    int frame;
  };
  // With --start the scene is there from the launch, so the dump sees frame 1. A script line takes
  // effect one frame later, hence frame 2. No waits are scripted, so a facade bound a frame late
  // would fail the check.
  const Case cases[] = {{"--start Game", "dump\n", 1}, {"", "stage 0\ndump\n", 2}, {"", "scene Select\ndump\n", 2}};
  for (const Case& c : cases) {
    test::TempDir dir;
    auto r = Play(c.script, BundledIn(dir.path(), {c.args}));
    ASSERT_EQ(r.status, 0) << c.args << c.script << r.Dump();
    EXPECT_EQ(r.State(0)["frame"], c.frame) << c.script;
    EXPECT_EQ(r.State(0)["facades"], json({{"ads", true}, {"analytics", true}})) << c.script;
    EXPECT_NE(r.State(0)["privacy"], nullptr) << c.script;
    // Exactly one call, so a start that skips ahead must not initialise the ads a second time.
    EXPECT_EQ(r.Count("SDK MobileAds.Initialize []"), 1u) << c.script;
  }
}

TEST(SdkFlow, TheDebugPanelWritesTheClearedStageAndIsOnlyInDevelopmentBuilds) {
  test::TempDir dir;
  // Two taps take the cleared stage to 2, and one tap turns the ads switch off. The second dump
  // shows that the panel has closed.
  auto r = Play("wait 4\ndebug open\ntap DebugClearedUp\ntap DebugClearedUp\ntap DebugAdsSwitch\n"
                "tap DebugMediationScreen\ndump\ndebug close\ndump\n",
                BundledIn(dir.path(), {}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["debugPanel"]["open"], true);
  EXPECT_EQ(r.State(0)["debugPanel"]["clearedStage"], 2);
  EXPECT_EQ(r.State(0)["debugPanel"]["adsSwitch"], false);
  EXPECT_EQ(r.State(0)["debugPanel"]["mediationScreen"], true);
  EXPECT_EQ(r.State(1)["debugPanel"]["open"], false);
  // Read from disk after the run, so the cleared stage is checked in the save file itself and not
  // just in the panel's display.
  std::ifstream f(dir.path() / "SaveData", std::ios::binary);
  EXPECT_EQ(json::parse(f)["_progress"], 2);

  // A release build refuses the debug line, which ends the script with status 2.
  auto release = Play("debug open\n", BundledIn(dir.path(), {"--release"}));
  EXPECT_EQ(release.status, 2);
  EXPECT_NE(release.err.find("development builds only"), std::string::npos) << release.err;
}

TEST(SdkFlow, TheDebugResetEmptiesTheSettingsAndProgressAndShowsTheTitle) {
  test::TempDir dir;
  // Progress starts at 1, so the 0 read after the reset cannot simply be the value of a new save.
  e2e::WriteSave(dir.path(), {{"_progress", 1}, {"_isOpeningWatch", true}});
  auto r = Play("frames 30\nconsent accept\nwait 4\ndebug open\ntap DebugResetGame\nframes 2\ndump\n",
                BundledIn(dir.path(), {"--geo consent"}));
  ASSERT_EQ(r.status, 0) << r.Dump();
  EXPECT_EQ(r.State(0)["save"]["_progress"], 0);
  EXPECT_EQ(r.State(0)["debugPanel"]["open"], false);
  // One title comes from the normal start-up and the second from the reset.
  EXPECT_GE(r.Count("SCENE Title"), 2u);
  // The consent answers went with the settings: the next launch asks again.
  auto again = Play("frames 30\ndump\n", BundledIn(dir.path(), {"--geo consent"}));
  EXPECT_EQ(again.State(0)["consentDialog"], true) << again.Dump();
}

}  // namespace
}  // namespace trovik::sdkflow
