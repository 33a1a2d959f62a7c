// The test mediation SDK's ads: loads that take time, every load and display
// failure, the views and full-screen ads on screen, the rewarded countdown
// and the order of reward and close.
#include <string>
#include <vector>

#include "testsdk_fixture.h"

namespace trovik::test {
namespace {

using platform::AdErrorInfo;
using platform::AdInfo;
using testsdk::AdFill;
using testsdk::AdFormat;
using testsdk::TestSdkOptions;

// Drives the test SDK through the mediation interface and compares its reports with lists of short
// words. Each test launches through LaunchAndListen, which subscribes before anything is loaded,
// then steps time so that delayed reports arrive. The outcome is read from `seen` and `revenue`,
// from the SDK's state for a format, and from the nodes on screen. Reports gather in `seen` until
// it is cleared, so tests clear it once loading is no longer what they check.
constexpr const char* kInterId = "inter-unit";
constexpr const char* kRewardId = "reward-unit";
constexpr const char* kBannerId = "banner-unit";
constexpr const char* kMRecId = "mrec-unit";

// Every event of the SDK, in order, as short words.
class AdsFlow : public TestSdkFixture {
 protected:
  // Options are taken at launch, so a test fills them in before calling this. Only the channels
  // subscribed here leave a trace: an MRec load, for instance, adds no word to `seen`, and a paid
  // banner impression adds nothing to `revenue`.
  void LaunchAndListen(TestSdkOptions o = {}) {
    Launch(std::move(o));
    auto& e = ads().events();
    // `what` is copied into the inner lambda because the outer call has long returned when the
    // event fires. It fits the channels that pass a unit id and an AdInfo; the failure and reward
    // channels have other signatures and get their own lambdas below.
    const auto note = [this](std::string what) { return [this, what](const std::string&, const AdInfo&) { seen.push_back(what); }; };
    e.interstitialLoaded.Add(note("inter loaded"));
    e.interstitialDisplayed.Add(note("inter displayed"));
    e.interstitialHidden.Add(note("inter hidden"));
    e.interstitialClicked.Add(note("inter clicked"));
    // Amounts go to a list of their own, so a paid impression does not disturb the order compared
    // in `seen`.
    e.interstitialRevenuePaid.Add([this](const std::string&, const AdInfo& i) { revenue.push_back(i.revenue); });
    // The code is part of the word, so one comparison checks both the event and its cause, as in
    // "inter load failed 204".
    e.interstitialLoadFailed.Add([this](const std::string&, const AdErrorInfo& err) {
      seen.push_back("inter load failed " + std::to_string(err.code));
    });
    e.interstitialDisplayFailed.Add([this](const std::string&, const AdErrorInfo& err, const AdInfo&) {
      seen.push_back("inter display failed " + std::to_string(err.code));
    });
    e.rewardedLoaded.Add(note("reward loaded"));
    e.rewardedDisplayed.Add(note("reward displayed"));
    e.rewardedHidden.Add(note("reward hidden"));
    e.rewardedReceivedReward.Add(
        [this](const std::string&, const platform::AdReward&, const AdInfo&) { seen.push_back("reward granted"); });
    e.rewardedLoadFailed.Add([this](const std::string&, const AdErrorInfo& err) {
      seen.push_back("reward load failed " + std::to_string(err.code));
    });
    e.rewardedDisplayFailed.Add([this](const std::string&, const AdErrorInfo& err, const AdInfo&) {
      seen.push_back("reward display failed " + std::to_string(err.code));
    });
    e.bannerLoaded.Add(note("banner loaded"));
    e.bannerClicked.Add(note("banner clicked"));
    e.bannerLoadFailed.Add([this](const std::string&, const AdErrorInfo& err) {
      seen.push_back("banner load failed " + std::to_string(err.code));
    });
    e.mrecRevenuePaid.Add([this](const std::string&, const AdInfo& i) { revenue.push_back(i.revenue); });
  }
  // Leaves a rewarded ad ready and `seen` empty. The clear also drops the words of other formats
  // whose loads ended during the wait. A failed ASSERT here leaves only this helper, not the test
  // that called it.
  void LoadedRewarded() {
    ads().LoadRewardedAd(kRewardId);
    StepSeconds(1.5);
    ASSERT_TRUE(ads().IsRewardedAdReady(kRewardId));
    seen.clear();
  }

  std::vector<std::string> seen;
  std::vector<double> revenue;
};

using Seen = std::vector<std::string>;

// The checks close in on the load time: not ready after one frame, nor half a second later, but
// ready after 0.6 s more, about 1.1 s in all.
TEST_F(AdsFlow, ALoadTakesTimeThenReportsLoaded) {
  LaunchAndListen();
  ads().LoadInterstitial(kInterId);
  StepFrames(1);
  EXPECT_FALSE(ads().IsInterstitialReady(kInterId));
  EXPECT_TRUE(sdks->adState(AdFormat::Interstitial).loading);
  StepSeconds(0.5);
  EXPECT_FALSE(ads().IsInterstitialReady(kInterId)) << "loads take about a second";
  StepSeconds(0.6);
  EXPECT_TRUE(ads().IsInterstitialReady(kInterId));
  // Readiness belongs to the unit id, not to the format: an id that was never loaded stays unready
  // while the format holds an ad.
  EXPECT_FALSE(ads().IsInterstitialReady("another-unit"));
  EXPECT_EQ(seen, Seen{"inter loaded"});
  const auto state = sdks->adState(AdFormat::Interstitial);
  EXPECT_TRUE(state.loaded);
  EXPECT_EQ(state.adUnitId, kInterId);
  EXPECT_EQ(state.loads, 1);
}

// The second request comes at 0.5 s and the wait runs on to 2 s. A load of about a second started
// by that request would have ended by then, so a single "inter loaded" shows it was ignored.
TEST_F(AdsFlow, ASecondLoadWhileOneRunsChangesNothing) {
  LaunchAndListen();
  ads().LoadInterstitial(kInterId);
  StepSeconds(0.5);
  ads().LoadInterstitial(kInterId);
  StepSeconds(1.5);
  EXPECT_EQ(seen, Seen{"inter loaded"});
}

struct LoadFailureCase {
  AdFormat format;
  int code;
};
// Test listings show the case by format and code rather than as bytes.
void PrintTo(const LoadFailureCase& c, std::ostream* os) {
  *os << "format " << static_cast<int>(c.format) << " fails with " << c.code;
}

// Runs the same body for each format and code, with AdsFlow's listeners and lists.
class LoadFailure : public AdsFlow, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailure, ReportsTheSelectedCode) {
  const auto [format, code] = GetParam();
  TestSdkOptions o;
  o.adFill[format] = AdFill::Error(code);
  LaunchAndListen(o);
  std::string word;
  // Picks the request and the first word of the expected report together. The default branch
  // stands for the banner, so another format added to the case list needs a branch of its own
  // here.
  switch (format) {
    case AdFormat::Interstitial: ads().LoadInterstitial(kInterId), word = "inter"; break;
    case AdFormat::Rewarded: ads().LoadRewardedAd(kRewardId), word = "reward"; break;
    default: ads().CreateBanner(kBannerId, platform::AdViewPosition::BottomCenter), word = "banner"; break;
  }
  // Long enough for the failure to arrive, and for a banner it must also end before the SDK's own
  // retry, or the failure count below would no longer be 1.
  StepSeconds(1.5);
  EXPECT_EQ(seen, Seen{word + " load failed " + std::to_string(code)});
  const auto state = sdks->adState(format);
  EXPECT_FALSE(state.loaded);
  EXPECT_EQ(state.lastError, code);
  EXPECT_EQ(state.failures, 1);
  EXPECT_FALSE(ads().IsInterstitialReady(kInterId));
  EXPECT_FALSE(ads().IsRewardedAdReady(kRewardId));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, LoadFailure,
    ::testing::ValuesIn([] {
      // Three formats with five codes each give 15 cases.
      std::vector<LoadFailureCase> cases;
      for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
        for (int code : {204, -1000, -1001, -1009, -5001}) cases.push_back({f, code});
      return cases;
    }()),
    [](const ::testing::TestParamInfo<LoadFailureCase>& info) {
      // Test names may hold only letters, digits and underscores, so the minus sign is spelled
      // out: -1009 ends in "_minus1009" and 204 in "_204".
      const int code = info.param.code;
      return std::string(testsdk::FormatName(info.param.format)) + (code < 0 ? "_minus" : "_") +
             std::to_string(code < 0 ? -code : code);
    });

// The banner is created once and the test asks for nothing more. After the first failure only the
// fill changes, so the later "banner loaded" can come only from the SDK's own retry, which has to
// fall within the 11 s wait.
TEST_F(AdsFlow, AFailedBannerIsRetriedBySdkItself) {
  TestSdkOptions o;
  o.adFill[AdFormat::Banner] = AdFill::Error(-1009);
  LaunchAndListen(o);
  ads().CreateBanner(kBannerId, platform::AdViewPosition::BottomCenter);
  StepSeconds(1);
  sdks->SetAdFill(AdFormat::Banner, AdFill::Fill());
  StepSeconds(11);
  EXPECT_EQ(seen, (Seen{"banner load failed -1009", "banner loaded"}));
}

// Both switches act inside the call, with no step before the checks. While ads are unready a new
// load fails with 204. Turning them ready again fills the rewarded unit too, although only the
// interstitial was asked for a second time.
TEST_F(AdsFlow, AdsUnreadyDropsHeldAdsAndAdsReadyLoadsThemAtOnce) {
  LaunchAndListen();
  ads().LoadInterstitial(kInterId);
  ads().LoadRewardedAd(kRewardId);
  StepSeconds(1.5);
  ASSERT_TRUE(ads().IsInterstitialReady(kInterId));
  sdks->SetAdsReady(false);
  EXPECT_FALSE(ads().IsInterstitialReady(kInterId));
  EXPECT_FALSE(ads().IsRewardedAdReady(kRewardId));
  seen.clear();
  ads().LoadInterstitial(kInterId);
  StepSeconds(1.5);
  EXPECT_EQ(seen, Seen{"inter load failed 204"});
  seen.clear();
  sdks->SetAdsReady(true);
  EXPECT_TRUE(ads().IsInterstitialReady(kInterId));
  EXPECT_TRUE(ads().IsRewardedAdReady(kRewardId));
  EXPECT_EQ(seen, (Seen{"inter loaded", "reward loaded"}));
}

// Showing takes the ad at once, so the unit is unready before the display report has come. The
// close button appears only later; the 0.5 s and 2 s waits together are enough for it. The tap
// then reports "inter hidden" without a further step.
TEST_F(AdsFlow, AnInterstitialShowsClosesLaterAndIsShownOnce) {
  LaunchAndListen();
  ads().LoadInterstitial(kInterId);
  StepSeconds(1.5);
  seen.clear();
  ads().ShowInterstitial(kInterId);
  EXPECT_NE(Shown("TestInterstitial"), nullptr);
  EXPECT_EQ(Shown("TestInterstitialClose"), nullptr) << "the close button comes after a moment";
  EXPECT_FALSE(ads().IsInterstitialReady(kInterId));
  StepSeconds(0.5);
  EXPECT_EQ(seen, Seen{"inter displayed"});
  EXPECT_TRUE(sdks->adState(AdFormat::Interstitial).showing);
  StepSeconds(2);
  ASSERT_TRUE(Tap("TestInterstitialClose"));
  EXPECT_EQ(seen, (Seen{"inter displayed", "inter hidden"}));
  EXPECT_EQ(Shown("TestInterstitial"), nullptr);
  EXPECT_FALSE(sdks->fullScreenAdShowing());
  EXPECT_EQ(sdks->adState(AdFormat::Interstitial).impressions, 1);
}

// No time passes between show and close, so the display report is still pending when the ad goes
// away. It must come out before the hidden report, since a listener that saw them swapped would
// take the ad for still open. The extra second shows that neither report comes twice.
TEST_F(AdsFlow, ClosingBeforeTheDisplayReportStillReportsItFirst) {
  LaunchAndListen();
  ads().LoadInterstitial(kInterId);
  StepSeconds(1.5);
  seen.clear();
  ads().ShowInterstitial(kInterId);
  ASSERT_TRUE(sdks->CloseFullScreenAd());
  StepSeconds(1);
  EXPECT_EQ(seen, (Seen{"inter displayed", "inter hidden"}));
  EXPECT_FALSE(sdks->CloseFullScreenAd()) << "nothing left on screen";
}

// Neither format was ever loaded. Both calls return quietly, and code -24 arrives for each in the
// order of the calls.
TEST_F(AdsFlow, ShowWithNothingLoadedFailsToDisplay) {
  LaunchAndListen();
  ads().ShowInterstitial(kInterId);
  ads().ShowRewardedAd(kRewardId);
  EXPECT_TRUE(seen.empty()) << "failures arrive later, as any SDK report";
  StepSeconds(0.5);
  EXPECT_EQ(seen, (Seen{"inter display failed -24", "reward display failed -24"}));
  EXPECT_EQ(Shown("TestInterstitial"), nullptr);
}

// A failed display still consumes the ad: the unit is unready afterwards and has to be loaded
// again. The code is checked twice, as the number in the report and as the SDK's constant in the
// state.
TEST_F(AdsFlow, ASelectedDisplayFailureUsesUpTheAd) {
  TestSdkOptions o;
  o.displayFailure = {AdFormat::Rewarded};
  LaunchAndListen(o);
  LoadedRewarded();
  ads().ShowRewardedAd(kRewardId);
  StepSeconds(0.5);
  EXPECT_EQ(seen, Seen{"reward display failed -23"});
  EXPECT_EQ(Shown("TestRewarded"), nullptr);
  EXPECT_FALSE(ads().IsRewardedAdReady(kRewardId));
  EXPECT_EQ(sdks->adState(AdFormat::Rewarded).lastError, testsdk::kDisplayFailedCode);
}

// The refusal uses the same -24 as showing with nothing loaded, but here the ad was ready and
// stays ready for a later show.
TEST_F(AdsFlow, ASecondFullScreenAdWhileOneIsOnScreenFailsToDisplay) {
  LaunchAndListen();
  ads().LoadInterstitial(kInterId);
  // Its 1.5 s wait finishes the interstitial's load as well, and its clear removes that "inter
  // loaded" from `seen`.
  LoadedRewarded();
  ads().ShowRewardedAd(kRewardId);
  ads().ShowInterstitial(kInterId);
  StepSeconds(0.5);
  EXPECT_EQ(seen, (Seen{"reward displayed", "inter display failed -24"}));
  EXPECT_TRUE(ads().IsInterstitialReady(kInterId)) << "the refused ad is kept";
}

// The video lasts five seconds and the label shows the time left rounded up: 2.5 s in, 2.5 s
// remain and it reads "3". Three more seconds make 5.5 s, past the end, so the reward is granted
// while the ad stays up until it is closed.
TEST_F(AdsFlow, TheRewardedCountdownCountsThenGrantsAndTheCloseComesLast) {
  LaunchAndListen();
  LoadedRewarded();
  ads().ShowRewardedAd(kRewardId);
  Node* countdown = Shown("TestRewardedCountdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->text()->text, "5");
  StepSeconds(2.5);
  EXPECT_EQ(countdown->text()->text, "3");
  EXPECT_EQ(seen, Seen{"reward displayed"});
  StepSeconds(3);
  EXPECT_EQ(seen, (Seen{"reward displayed", "reward granted"}));
  EXPECT_TRUE(sdks->fullScreenAdShowing()) << "a finished video waits for its close";
  ASSERT_TRUE(Tap("TestRewardedClose"));
  EXPECT_EQ(seen, (Seen{"reward displayed", "reward granted", "reward hidden"}));
  EXPECT_EQ(Shown("TestRewarded"), nullptr);
}

// Closed 2 s into the five-second countdown. The 6 s wait afterwards passes the moment the reward
// would have come, so a countdown still running behind the closed ad would show up in `seen`.
TEST_F(AdsFlow, ARewardedAdClosedEarlyGrantsNothing) {
  LaunchAndListen();
  LoadedRewarded();
  ads().ShowRewardedAd(kRewardId);
  StepSeconds(2);
  ASSERT_TRUE(Tap("TestRewardedClose"));
  StepSeconds(6);
  EXPECT_EQ(seen, (Seen{"reward displayed", "reward hidden"}));
}

// Finishing right after the show reports the pending display first and then the reward, both
// inside the call. A second finish returns false and adds no report.
TEST_F(AdsFlow, FinishingTheRewardedAdGrantsNowAndCloseFollows) {
  LaunchAndListen();
  LoadedRewarded();
  ads().ShowRewardedAd(kRewardId);
  ASSERT_TRUE(sdks->FinishRewardedAd());
  EXPECT_EQ(seen, (Seen{"reward displayed", "reward granted"}));
  EXPECT_FALSE(sdks->FinishRewardedAd()) << "a reward is granted once";
  ASSERT_TRUE(sdks->CloseFullScreenAd());
  EXPECT_EQ(seen, (Seen{"reward displayed", "reward granted", "reward hidden"}));
}

// Creating a view and showing it are separate steps: the MRec stays off screen until ShowMRec, and
// a banner can be shown empty before its ad has loaded.
TEST_F(AdsFlow, TheBannerAndMRecSitWhereTheyAreCreated) {
  LaunchAndListen();
  ads().CreateBanner(kBannerId, platform::AdViewPosition::BottomCenter);
  ads().CreateMRec(kMRecId, platform::AdViewPosition::TopLeft);
  ads().ShowBanner(kBannerId);
  EXPECT_NE(Shown("TestBanner"), nullptr);
  EXPECT_EQ(Shown("TestBannerAd"), nullptr) << "an empty view until its ad loads";
  StepSeconds(1);
  Node* bannerAd = Shown("TestBannerAd");
  ASSERT_NE(bannerAd, nullptr);
  EXPECT_NE(bannerAd->FindChild("Label")->text()->text.find("Test Ad"), std::string::npos);
  // Positions are on a canvas 720 wide and 1280 high with y up. A centred banner therefore sits at
  // x 360, and an MRec at the top left has x below 360 and y above 640.
  const Vec2 banner = Shown("TestBanner")->canvasPosition();
  EXPECT_FLOAT_EQ(banner.x, 360);
  EXPECT_LT(banner.y, 100);  // the bottom strip of a 1280 canvas, y up
  EXPECT_EQ(Shown("TestMRec"), nullptr) << "created but not shown";
  ads().ShowMRec(kMRecId);
  const Vec2 mrec = Shown("TestMRec")->canvasPosition();
  EXPECT_LT(mrec.x, 360);
  EXPECT_GT(mrec.y, 640);
  EXPECT_TRUE(sdks->adState(AdFormat::MRec).showing);
  ads().HideBanner(kBannerId);
  ads().HideMRec(kMRecId);
  EXPECT_EQ(Shown("TestBanner"), nullptr);
  EXPECT_EQ(Shown("TestMRec"), nullptr);
  EXPECT_FALSE(sdks->adState(AdFormat::Banner).showing);
}

// Loads end at about 0.6 s and 31.2 s, both inside the 32 s wait, while the next refresh lies well
// beyond it.
TEST_F(AdsFlow, AShownBannerRefreshesAndATapIsAClick) {
  LaunchAndListen();
  ads().CreateBanner(kBannerId, platform::AdViewPosition::BottomCenter);
  ads().ShowBanner(kBannerId);
  StepSeconds(32);  // loaded at 0.6 s, refreshed 30 s later, loaded 0.6 s after that
  EXPECT_EQ(seen, (Seen{"banner loaded", "banner loaded"}));
  ASSERT_TRUE(Tap("TestBannerAd"));
  EXPECT_EQ(seen.back(), "banner clicked");
}

// The banner is created but never shown. It still loads once, and 65 s would leave room for two
// refreshes of 30 s each.
TEST_F(AdsFlow, AHiddenBannerDoesNotRefresh) {
  LaunchAndListen();
  ads().CreateBanner(kBannerId, platform::AdViewPosition::BottomCenter);
  StepSeconds(65);
  EXPECT_EQ(seen, Seen{"banner loaded"});
}

// The amount is passed on as given, a negative one included, and no ad has to be loaded or shown
// for it.
TEST_F(AdsFlow, APaidImpressionReachesTheFormatsChannel) {
  LaunchAndListen();
  ads().CreateMRec(kMRecId, platform::AdViewPosition::Centered);
  sdks->ReportPaidImpression(AdFormat::MRec, 0.25);
  sdks->ReportPaidImpression(AdFormat::Interstitial, -1);
  EXPECT_EQ(revenue, (std::vector<double>{0.25, -1}));
}

TEST_F(AdsFlow, ImpressionRevenueIsReportedWithEachDisplay) {
  TestSdkOptions o;
  o.impressionRevenue[AdFormat::Interstitial] = 0.02;
  LaunchAndListen(o);
  ads().LoadInterstitial(kInterId);
  StepSeconds(1.5);
  ads().ShowInterstitial(kInterId);
  StepSeconds(0.5);
  EXPECT_EQ(revenue, std::vector<double>{0.02});
}

// The mode can be changed while running: the interstitial is ready without a step, and after the
// switch back the rewarded load is pending again.
TEST_F(AdsFlow, ImmediateModeLoadsInsideTheCall) {
  TestSdkOptions o;
  o.immediate = true;
  LaunchAndListen(o);
  ads().LoadInterstitial(kInterId);
  EXPECT_TRUE(ads().IsInterstitialReady(kInterId));
  sdks->SetImmediate(false);
  ads().LoadRewardedAd(kRewardId);
  EXPECT_FALSE(ads().IsRewardedAdReady(kRewardId));
}

// The overlay root stays visible and last in draw order even with no ad on screen, so it must
// refuse the pointer or it would take the taps meant for the scene.
TEST_F(AdsFlow, TheOverlayIsDrawnOnTopAndLetsTapsThroughWhenEmpty) {
  LaunchAndListen();
  Node* root = engine->FindVisible(testsdk::TestAdOverlay::kRootName);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(engine->RootsInDrawOrder().back(), root);
  EXPECT_FALSE(root->acceptsPointer()) << "nothing shown: taps reach the scene";
}

// The fill turns to an error after the load was requested and the load still fails with -1001, so
// the result is settled when a load ends, not when it starts. InitializeSdk is never called here,
// which is why the first line says so.
TEST_F(AdsFlow, TheDebugStateNamesEachUnitAndTheConsent) {
  LaunchAndListen();
  ads().LoadInterstitial(kInterId);
  sdks->SetAdFill(AdFormat::Interstitial, AdFill::Error(-1001));
  StepSeconds(1.5);
  const auto lines = sdks->debugState().Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[0].find("not initialized"), std::string::npos);
  EXPECT_NE(lines[1].find("Consent:"), std::string::npos);
  EXPECT_NE(lines[4].find("interstitial inter-unit"), std::string::npos);
  EXPECT_NE(lines[4].find("last error -1001"), std::string::npos);
}

}  // namespace
}  // namespace trovik::test
