// The ad units and the ads adapter against a recording mediation SDK: what
// they ask of the SDK, what they report, and when the callers' callbacks run.
#include <gtest/gtest.h>

#include "play/level_manager.h"
#include "sdk/ad_reports.h"
#include "sdk/max_inter.h"
#include "sdk/max_mobile_ads_sdk_adapter.h"
#include "sdk/max_reward.h"
#include "sdk/max_view_ads.h"
#include "sdk/sdk_fakes_fixture.h"

namespace trovik::test {
namespace {

using platform::AdAction;
using platform::AdError;
using platform::AdType;

// Each info carries the format "INTER", even when it is raised for a banner or a rewarded unit.
// What a test expects of the format must therefore come from the event that was raised, not from
// this field. Revenue defaults to 0, which suits the tests that don't look at money.
platform::AdInfo UnitAdInfo(const std::string& unit, const std::string& placement = "level_end", double revenue = 0) {
  platform::AdInfo info;
  info.adUnitId = unit;
  info.adFormat = "INTER";
  info.networkName = "TestNetwork";
  info.placement = placement;
  info.revenue = revenue;
  return info;
}

class AdUnitTest : public SdkFakesTest {
 protected:
  // Raising one of these events plays the SDK's side of the conversation. The tests check the
  // results straight after Raise, with no frame in between, so the units have to react inside the
  // event itself.
  platform::AdMediationEvents& events() { return sdks.mediation->events(); }
  std::vector<std::string> Order() const { return order_; }
  // The returned action keeps a pointer to the fixture and appends its label when it runs. Order()
  // then shows both which callbacks ran and in what sequence; a callback that runs twice leaves
  // its label twice.
  sdk::Action Note(std::string what) {
    return [this, what] { order_.push_back(what); };
  }
  std::vector<std::string> order_;
};

// --- banner and MREC ------------------------------------------------------------------

struct NoAdReasonCase {
  int code;
  AdError reason;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const NoAdReasonCase& c, std::ostream* os) { *os << "code " << c.code << " gives reason " << static_cast<int>(c.reason); }

class BannerNoAdReason : public AdUnitTest, public ::testing::WithParamInterface<NoAdReasonCase> {};

// The unit is initialised with both ids and the failure is raised for the Android one, so the test
// also relies on the fixture's default platform choosing that id. A failure raised for another id
// would not be this banner's.
TEST_P(BannerNoAdReason, FailedLoadSendsFailedShowWithTheReasonOfItsCode) {
  auto banner = std::make_shared<sdk::GAMaxBanner>();
  banner->Initialize("ios-banner", "android-banner");
  platform::AdErrorInfo error;
  error.code = GetParam().code;
  events().bannerLoadFailed.Raise("android-banner", error);
  // ASSERT rather than EXPECT, because the next line takes a reference to element 0, which does
  // not exist if no event was sent.
  ASSERT_EQ(sdks.progression->adEvents.size(), 1u);
  const auto& e = sdks.progression->adEvents[0];
  EXPECT_EQ(e.action, AdAction::FailedShow);
  EXPECT_EQ(e.adType, AdType::Banner);
  EXPECT_EQ(e.adPlacement, "Banner");
  EXPECT_EQ(e.adSdkName, sdk::kAdSdkName);
  EXPECT_EQ(e.noAdReason, GetParam().reason);
  // Nothing was displayed, so there is no time to report: the duration is absent rather than 0.
  EXPECT_FALSE(e.duration.has_value());
}

// The three codes -1000, -1001 and -1009 share the reason Offline and 204 gives NoFill. The codes
// -5001 and 0 stand for those without a mapping and fall back to Undefined.
INSTANTIATE_TEST_SUITE_P(
    Codes, BannerNoAdReason,
    ::testing::Values(NoAdReasonCase{204, AdError::NoFill}, NoAdReasonCase{-1000, AdError::Offline},
                      NoAdReasonCase{-1001, AdError::Offline}, NoAdReasonCase{-1009, AdError::Offline},
                      NoAdReasonCase{-5001, AdError::Undefined}, NoAdReasonCase{0, AdError::Undefined}),
    [](const auto& info) {
      // Test names may not contain a minus sign, so -1009 becomes "minus1009" while 204 stays
      // "204".
      const int code = info.param.code;
      return code < 0 ? "minus" + std::to_string(-code) : std::to_string(code);
    });

TEST_F(AdUnitTest, BannerIsCreatedOnceAtItsPositionAndPassesEveryShowAndHide) {
  auto banner = std::make_shared<sdk::MaxBannar>();
  // Position and colour have to be set before Initialize, because that call creates the banner
  // with them. The later Show and Hide calls pass on nothing but the id.
  banner->_bannerPosition = platform::AdViewPosition::TopRight;
  banner->_backGroundColor = {0.25f, 0.5f, 0.75f, 1};
  banner->Initialize("ios-banner", "android-banner");
  banner->Hide();  // before any show: passed on as it is
  banner->Show();
  banner->Show();
  // The whole list is compared, so a second CreateBanner at either Show would fail the test. The 2
  // after the id is the numeric value of TopRight, and the two shows in a row give two ShowBanner
  // lines because the unit does not filter repeats.
  EXPECT_EQ(sdks.CallsOf("Mediation."),
            (std::vector<std::string>{"Mediation.CreateBanner android-banner 2",
                                      "Mediation.SetBannerBackgroundColor android-banner 0.25 0.5 0.75 1",
                                      "Mediation.HideBanner android-banner", "Mediation.ShowBanner android-banner",
                                      "Mediation.ShowBanner android-banner"}));
}

TEST_F(AdUnitTest, UnitsTakeTheAppleIdOnlyOnTheApplePlatform) {
  // The platform is read when a unit is initialised. Changing the setting between the two units is
  // enough to give the first its Apple id and the second its Android id.
  device->settings().platform = platform::RuntimePlatform::IPhonePlayer;
  sdk::MaxBannar banner;
  banner.Initialize("ios-banner", "android-banner");
  EXPECT_EQ(banner._adID, "ios-banner");
  device->settings().platform = platform::RuntimePlatform::Android;
  sdk::MaxMRec mrec;
  mrec.Initialize("ios-mrec", "android-mrec");
  EXPECT_EQ(mrec._adID, "android-mrec");
}

TEST_F(AdUnitTest, BannerReportsLoadsAndClicksButNotExpandOrCollapse) {
  sdk::MaxBannar banner;
  banner.Initialize("i", "b");
  const auto info = UnitAdInfo("b");
  events().bannerLoaded.Raise("b", info);
  events().bannerLoaded.Raise("b", info);  // every loaded event counts as a show
  events().bannerExpanded.Raise("b", info);
  events().bannerCollapsed.Raise("b", info);
  events().bannerClicked.Raise("b", info);
  // Five events are raised and three reports come out: two shows and one click, in the order
  // raised. Expanding and collapsing add nothing.
  ASSERT_EQ(sdks.progression->adEvents.size(), 3u);
  EXPECT_EQ(sdks.progression->adEvents[0].action, AdAction::Show);
  EXPECT_EQ(sdks.progression->adEvents[1].action, AdAction::Show);
  EXPECT_EQ(sdks.progression->adEvents[2].action, AdAction::Clicked);
  // A loaded banner counts as a show but not as income. Revenue is reported from the paid event,
  // which is not raised here.
  EXPECT_TRUE(sdks.adRevenue->reports.empty());
}

TEST_F(AdUnitTest, MRecDefaultsToTopLeftAndSendsNoAdEvents) {
  sdk::MaxMRec mrec;
  mrec.Initialize("i", "m");
  mrec.Show();
  mrec.Hide();
  events().mrecRevenuePaid.Raise("m", UnitAdInfo("m", "clear", 0.02));
  // The unit's position was left alone, so the created view has position 0, which is TopLeft. Show
  // and Hide follow the creation made by Initialize.
  EXPECT_EQ(sdks.CallsOf("Mediation."),
            (std::vector<std::string>{"Mediation.CreateMRec m 0", "Mediation.ShowMRec m", "Mediation.HideMRec m"}));
  EXPECT_TRUE(sdks.progression->adEvents.empty());
  // The paid event still leads to a revenue report, although this kind of unit sends no ad events
  // to the progression SDK.
  ASSERT_EQ(sdks.adRevenue->reports.size(), 1u);
}

TEST_F(AdUnitTest, HandlersOfADestroyedUnitAreNotCalled) {
  {
    // The inner block ends the banner's life before the event is raised. Its handlers have to be
    // detached by then, or the raise would call into a destroyed object.
    sdk::MaxBannar banner;
    banner.Initialize("i", "b");
  }
  events().bannerLoaded.Raise("b", UnitAdInfo("b"));
  EXPECT_TRUE(sdks.progression->adEvents.empty());
}

// --- revenue ------------------------------------------------------------------------------

TEST_F(AdUnitTest, PaidImpressionGoesToTheAttributionSdkAndTheFacadeListenersOfItsFormat) {
  // One list for all four formats, so it proves both that each listener hears its own format and
  // that the reports arrive in the order of the paid events. A listener called for a foreign
  // format would add an extra pair.
  std::vector<std::pair<sdk::AdFormat, double>> heard;
  for (auto format : {sdk::AdFormat::Interstitial, sdk::AdFormat::Banner, sdk::AdFormat::Rewarded, sdk::AdFormat::MRec})
    sdk::MobileAdsManager::AddRevenuePaidListener(format, [&heard, format](const std::string&, const sdk::AdInfo& i) {
      heard.push_back({format, i.revenue});
    });
  sdk::MaxBannar banner;
  sdk::MaxMRec mrec;
  sdk::MaxInter inter;
  sdk::MaxReward reward;
  // Each unit gets a different id. The paid events below carry these ids, which ties each one to a
  // single unit.
  banner.Initialize("", "b");
  mrec.Initialize("", "m");
  inter.Initialize("", "i");
  reward.Initialize("", "r");
  events().bannerRevenuePaid.Raise("b", UnitAdInfo("b", "stage", 0.001));
  events().mrecRevenuePaid.Raise("m", UnitAdInfo("m", "clear", 0.002));
  events().interstitialRevenuePaid.Raise("i", UnitAdInfo("i", "clear", 0.003));
  events().rewardedRevenuePaid.Raise("r", UnitAdInfo("r", "hint", 0.004));
  EXPECT_EQ(heard, (std::vector<std::pair<sdk::AdFormat, double>>{{sdk::AdFormat::Banner, 0.001},
                                                                  {sdk::AdFormat::MRec, 0.002},
                                                                  {sdk::AdFormat::Interstitial, 0.003},
                                                                  {sdk::AdFormat::Rewarded, 0.004}}));
  ASSERT_EQ(sdks.adRevenue->reports.size(), 4u);
  // Index 2 is the third event raised, the interstitial's, which explains the expected 0.003, unit
  // "i" and placement "clear".
  const auto& r = sdks.adRevenue->reports[2];
  EXPECT_EQ(r.source, platform::AdRevenueAttributionSdk::MediationRevenueSource);
  EXPECT_DOUBLE_EQ(r.revenue, 0.003);
  EXPECT_EQ(r.currency, "USD");
  EXPECT_EQ(r.adRevenueNetwork, "TestNetwork");
  EXPECT_EQ(r.adRevenueUnit, "i");
  EXPECT_EQ(r.adRevenuePlacement, "clear");
}

TEST_F(AdUnitTest, TotalRevenueSumsPaidImpressionsAndIgnoresZeroAndUnreported) {
  // The running total is kept by this listener, not by the unit. Without the registration the
  // impressions would still be reported, but the saved total would stay at 0.
  sdk::MobileAdsManager::AddRevenuePaidListener(sdk::AdFormat::Interstitial, &TrovikEditor::LevelManager::SaveRevenue);
  sdk::MaxInter inter;
  inter.Initialize("", "i");
  const auto total = [&] { return engine->settings().GetFloat(TrovikEditor::LevelManager::TotalRevenueKey, 0); };
  // The listener adds 0.5 and 0.25 and leaves out 0 and -1, giving 0.75. Had -1 been added, the
  // total would end at -0.25.
  for (double revenue : {0.5, 0.0, -1.0, 0.25})
    events().interstitialRevenuePaid.Raise("i", UnitAdInfo("i", "", revenue));
  EXPECT_FLOAT_EQ(total(), 0.75f);
  // Every report reached the attribution SDK as the SDK gave it, 0 and -1 included.
  ASSERT_EQ(sdks.adRevenue->reports.size(), 4u);
  EXPECT_DOUBLE_EQ(sdks.adRevenue->reports[2].revenue, -1.0);
}

// --- interstitial ----------------------------------------------------------------------------

TEST_F(AdUnitTest, InterstitialLoadsAtOnceAndShowsWithoutCheckingReadiness) {
  // Ready() asks the SDK afresh at each call, so it follows the fake's ready set from false to
  // true. Show does not look at it: the set is empty again when the show request goes out. A null
  // close callback is accepted.
  sdk::MaxInter inter;
  inter.Initialize("", "i");
  EXPECT_FALSE(inter.Ready());
  sdks.mediation->ready.insert("i");
  EXPECT_TRUE(inter.Ready());
  sdks.mediation->ready.clear();
  inter.Show(nullptr);
  EXPECT_EQ(sdks.CallsOf("Mediation."),
            (std::vector<std::string>{"Mediation.LoadInterstitial i", "Mediation.ShowInterstitial i"}));
}

TEST_F(AdUnitTest, ShowTwiceBeforeTheCloseRunsBothCallbacksInCallOrderAtTheOneClose) {
  sdk::GAMaxInter inter;
  inter.Initialize("", "i");
  // A second Show adds its callback to the pending ones instead of replacing them. Displaying the
  // ad runs neither; the close runs both, oldest first, and empties the list, so the repeated
  // close below finds nothing to run. The rewarded unit behaves differently and keeps the last
  // pair.
  inter.Show(Note("first"));
  inter.Show(Note("second"));
  events().interstitialDisplayed.Raise("i", UnitAdInfo("i"));
  EXPECT_TRUE(Order().empty());
  events().interstitialHidden.Raise("i", UnitAdInfo("i"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"first", "second"}));
  events().interstitialHidden.Raise("i", UnitAdInfo("i"));  // nothing pending any more
  EXPECT_EQ(Order().size(), 2u);
}

TEST_F(AdUnitTest, InterstitialDisplayFailureRunsTheCloseCallbackAndReloadsWithoutAnAdEvent) {
  sdk::MaxInter inter;
  inter.Initialize("", "i");
  inter.Show(Note("closed"));
  // Clearing the log drops the load made by Initialize and the show request, so the single
  // LoadInterstitial expected below can only be the reload after the failure.
  sdks.ClearCalls();
  events().interstitialDisplayFailed.Raise("i", platform::AdErrorInfo{-23, "failed"}, UnitAdInfo("i"));
  // The caller still gets its close callback although nothing was shown. Code that continues the
  // game from that callback would otherwise hang on a failed display.
  EXPECT_EQ(Order(), std::vector<std::string>{"closed"});
  EXPECT_EQ(sdks.CallsOf("Mediation."), std::vector<std::string>{"Mediation.LoadInterstitial i"});
  EXPECT_TRUE(sdks.progression->adEvents.empty());
}

TEST_F(AdUnitTest, InterstitialShowEventCarriesTheDisplayTimeWithoutThePause) {
  sdk::MaxInter inter;
  inter.Initialize("", "i");
  inter.Show(nullptr);
  sdks.ClearCalls();
  // Displaying starts the clock, requests the next ad and stores the placement of the info. The
  // stored placement lasts until the close, after which the last check finds it empty.
  events().interstitialDisplayed.Raise("i", UnitAdInfo("i", "level_end"));
  EXPECT_EQ(sdks.CallsOf("Mediation."), std::vector<std::string>{"Mediation.LoadInterstitial i"});  // next one at once
  EXPECT_EQ(inter._placementID, "level_end");
  StepSeconds(2);
  // The display lasts 2 + 5 + 1 seconds, but the 5 spent paused are taken out, which leaves 3
  // seconds or 3000 ms. The tolerance of 40 ms allows for time advancing in whole frames.
  AppEvents::Get().OnApplicationPause(true);
  StepSeconds(5);
  AppEvents::Get().OnApplicationPause(false);
  StepSeconds(1);
  events().interstitialClicked.Raise("i", UnitAdInfo("i"));
  events().interstitialHidden.Raise("i", UnitAdInfo("i"));
  ASSERT_EQ(sdks.progression->adEvents.size(), 2u);
  EXPECT_EQ(sdks.progression->adEvents[0].action, AdAction::Clicked);
  // The show event comes second, after the click, because it is sent at the close, when the
  // duration is known. Its placement is the fixed text "Interstitial", not the "level_end" of the
  // SDK's info.
  const auto& shown = sdks.progression->adEvents[1];
  EXPECT_EQ(shown.action, AdAction::Show);
  EXPECT_EQ(shown.adType, AdType::Interstitial);
  EXPECT_EQ(shown.adPlacement, "Interstitial");
  ASSERT_TRUE(shown.duration.has_value());
  EXPECT_NEAR(static_cast<double>(*shown.duration), 3000, 40);
  EXPECT_FALSE(inter._placementID.has_value());
}

TEST_F(AdUnitTest, FailedLoadIsRetriedAfterThreeSecondsEachTime) {
  sdk::MaxInter inter;
  inter.Initialize("", "i");
  // Initialize has made load number 1. After the first failure the count is still 1 at 2.9 seconds
  // and 2 at 3.1; after the second it goes from 2 to 3 over the same times. The delay does not
  // grow with repeated failures.
  for (int failure = 1; failure <= 2; ++failure) {
    events().interstitialLoadFailed.Raise("i", platform::AdErrorInfo{204, "no fill"});
    StepSeconds(2.9);
    EXPECT_EQ(sdks.mediation->Count("LoadInterstitial"), failure);
    StepSeconds(0.2);
    EXPECT_EQ(sdks.mediation->Count("LoadInterstitial"), failure + 1);
  }
}

TEST_F(AdUnitTest, RewardedLoadFailureIsRetriedAfterThreeSeconds) {
  sdk::MaxReward reward;
  reward.Initialize("", "r");
  events().rewardedLoadFailed.Raise("r", platform::AdErrorInfo{-1009, "offline"});
  // The two steps bracket the three-second delay from both sides: at 2.9 seconds there is still
  // just the load of Initialize, and at 3.1 seconds the retry has been made.
  StepSeconds(2.9);
  EXPECT_EQ(sdks.mediation->Count("LoadRewardedAd"), 1);
  StepSeconds(0.2);
  EXPECT_EQ(sdks.mediation->Count("LoadRewardedAd"), 2);
}

// --- interval gate ---------------------------------------------------------------------------

class IntervalGateTest : public AdUnitTest {
 protected:
  // Interval and wait flag are set before Initialize, since a waiting unit counts its first
  // interval from there. Marking "i" as ready at the SDK leaves the interval gate as the one thing
  // that can make Ready() false.
  std::shared_ptr<sdk::MaxIntervalInter> MakeUnit(int interval, bool waitStart) {
    auto unit = std::make_shared<sdk::GAMaxIntervalInter>();
    unit->_interval = interval;
    unit->_isWaitStart = waitStart;
    unit->Initialize("", "i");
    sdks.mediation->ready.insert("i");
    return unit;
  }
  // Displays and closes the ad without letting time pass, so the interval after the close starts
  // at the same moment as the call.
  void ShowAndClose(sdk::MaxIntervalInter& unit, sdk::Action close = nullptr) {
    unit.Show(std::move(close));
    events().interstitialDisplayed.Raise("i", UnitAdInfo("i"));
    events().interstitialHidden.Raise("i", UnitAdInfo("i"));
  }
};

TEST_F(IntervalGateTest, WaitingStartKeepsTheUnitUnreadyForTheFirstInterval) {
  auto unit = MakeUnit(30, true);
  EXPECT_FALSE(unit->Ready());
  StepSeconds(29.8);
  EXPECT_FALSE(unit->Ready());
  StepSeconds(0.4);
  EXPECT_TRUE(unit->Ready());
}

// Both conditions have to hold: the gate must be open and the SDK must have an ad. Here the gate
// is open from the start, and emptying the ready set is enough to turn the answer to false.
TEST_F(IntervalGateTest, WithoutWaitingStartTheLoadedUnitIsReadyAtOnce) {
  auto unit = MakeUnit(30, false);
  EXPECT_TRUE(unit->Ready());
  sdks.mediation->ready.clear();
  EXPECT_FALSE(unit->Ready());
}

TEST_F(IntervalGateTest, GateIsClosedFromShowUntilTheIntervalAfterTheClose) {
  auto unit = MakeUnit(30, false);
  // No displayed event is raised in this test, so it is Show itself that closes the gate. The 40
  // seconds on screen exceed the interval of 30 and still don't open it, because the count starts
  // at the close: closed at 29.8 seconds after it, open at 30.2.
  unit->Show(nullptr);
  EXPECT_FALSE(unit->Ready());  // on screen
  StepSeconds(40);
  EXPECT_FALSE(unit->Ready());  // still on screen: the interval starts at the close
  events().interstitialHidden.Raise("i", UnitAdInfo("i"));
  StepSeconds(29.8);
  EXPECT_FALSE(unit->Ready());
  StepSeconds(0.4);
  EXPECT_TRUE(unit->Ready());
}

TEST_F(IntervalGateTest, IntervalStartsBeforeTheCallersCloseCallbackRuns) {
  // With an interval of 0 the gate is closed just briefly, so the callback has to look at the flag
  // itself. The order matters to a caller that asks for another ad from its close callback: it
  // already meets a closed gate.
  auto unit = MakeUnit(0, false);
  bool gateClosedInCallback = false;
  unit->Show([&] { gateClosedInCallback = unit->_isInterval; });
  events().interstitialHidden.Raise("i", UnitAdInfo("i"));
  EXPECT_TRUE(gateClosedInCallback);
  // Interval 0: open again right after the close.
  StepFrames(2);
  EXPECT_TRUE(unit->Ready());
}

TEST_F(IntervalGateTest, ResetTenSecondsIntoThirtyKeepsTheGateClosedThirtySecondsFromTheReset) {
  auto unit = MakeUnit(30, true);
  StepSeconds(10);
  sdk::MaxMobileAdsSDKAdapter adapter;
  adapter._interAd = unit;
  // The reset cancels the wait that runs from the start and begins a new one. Started at 10
  // seconds, it ends at 40, so the gate is still closed at 35 and 39.8 and open at 40.2.
  adapter.ResetInterval();
  StepSeconds(25);  // 35 s since start: the first wait would have opened the gate at 30
  EXPECT_FALSE(unit->Ready());
  StepSeconds(4.8);
  EXPECT_FALSE(unit->Ready());
  StepSeconds(0.4);
  EXPECT_TRUE(unit->Ready());
}

// Compare the reset in the test above, which replaces the running wait. A close merely adds one,
// and whichever wait ends first opens the gate: it is closed at 29.8 seconds and open at 30.2,
// well before the second wait ends at 40.
TEST_F(IntervalGateTest, AnEarlierUncanceledWaitOpensTheGateBeforeTheLaterOne) {
  auto unit = MakeUnit(30, true);
  StepSeconds(10);
  ShowAndClose(*unit);  // a second wait, to 40 s; the first (to 30 s) is not canceled
  StepSeconds(19.8);
  EXPECT_FALSE(unit->Ready());
  StepSeconds(0.4);
  EXPECT_TRUE(unit->Ready());
}

TEST_F(IntervalGateTest, SetTimeChangesTheIntervalAndRestartsIt) {
  auto unit = MakeUnit(30, false);
  // The unit was ready before this call, as it does not wait at the start. Setting a new time
  // closes the gate at once and opens it after the new 5 seconds, not the old 30.
  unit->SetTime(5);
  EXPECT_EQ(unit->_interval, 5);
  EXPECT_FALSE(unit->Ready());
  StepSeconds(5.2);
  EXPECT_TRUE(unit->Ready());
}

TEST_F(IntervalGateTest, DisplayFailureStartsTheIntervalLikeAClose) {
  auto unit = MakeUnit(10, false);
  unit->Show(Note("closed"));
  // A failed display ends the show just as a close does: the pending callback runs and the 10
  // seconds begin. Without this the gate closed by Show would have no event to open it again.
  events().interstitialDisplayFailed.Raise("i", platform::AdErrorInfo{-1, ""}, UnitAdInfo("i"));
  EXPECT_EQ(Order(), std::vector<std::string>{"closed"});
  StepSeconds(9.8);
  EXPECT_FALSE(unit->Ready());
  StepSeconds(0.4);
  EXPECT_TRUE(unit->Ready());
}

// --- rewarded --------------------------------------------------------------------------------

TEST_F(AdUnitTest, RewardThenCloseRunsRewardThenCloseThenSendsTheShowEvent) {
  sdk::GAMaxReward reward;
  reward.Initialize("", "r");
  sdks.mediation->ready.insert("r");
  EXPECT_TRUE(reward.Ready());
  // Each entry records how many ad events had been sent when the callback ran. A count of 1 in the
  // reward callback means RewardReceived goes out before it; still 1 in the close callback means
  // Show goes out after it.
  std::vector<std::string> seen;
  reward.Show([&] { seen.push_back("reward, events " + std::to_string(sdks.progression->adEvents.size())); },
              [&] { seen.push_back("close, events " + std::to_string(sdks.progression->adEvents.size())); });
  events().rewardedDisplayed.Raise("r", UnitAdInfo("r", "hint"));
  StepSeconds(1);
  events().rewardedReceivedReward.Raise("r", platform::AdReward{"coin", 1}, UnitAdInfo("r"));
  events().rewardedHidden.Raise("r", UnitAdInfo("r"));
  EXPECT_EQ(seen, (std::vector<std::string>{"reward, events 1", "close, events 1"}));
  ASSERT_EQ(sdks.progression->adEvents.size(), 2u);
  EXPECT_EQ(sdks.progression->adEvents[0].action, AdAction::RewardReceived);
  EXPECT_EQ(sdks.progression->adEvents[0].adType, AdType::RewardedVideo);
  EXPECT_EQ(sdks.progression->adEvents[0].adPlacement, "Reward");
  EXPECT_EQ(sdks.progression->adEvents[1].action, AdAction::Show);
  // An absent duration becomes -1, which is far outside 1000 ± 40 and fails the check cleanly
  // instead of reading an empty value.
  EXPECT_NEAR(static_cast<double>(sdks.progression->adEvents[1].duration.value_or(-1)), 1000, 40);
  // Loads: the first, then one at the close (none at display).
  EXPECT_EQ(sdks.mediation->Count("LoadRewardedAd"), 2);
}

TEST_F(AdUnitTest, RewardedClosedEarlyRunsOnlyTheCloseAndTheNextShowDropsTheReward) {
  sdk::MaxReward reward;
  reward.Initialize("", "r");
  // The first ad is closed without a reward event, so "reward 1" stays unused. The next Show
  // replaces it, and the reward event that follows runs "reward 2" alone.
  reward.Show(Note("reward 1"), Note("close 1"));
  events().rewardedHidden.Raise("r", UnitAdInfo("r"));
  EXPECT_EQ(Order(), std::vector<std::string>{"close 1"});
  reward.Show(Note("reward 2"), Note("close 2"));
  events().rewardedReceivedReward.Raise("r", platform::AdReward{}, UnitAdInfo("r"));
  events().rewardedHidden.Raise("r", UnitAdInfo("r"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"close 1", "reward 2", "close 2"}));
}

TEST_F(AdUnitTest, RewardedShowTwiceBeforeAnyEventKeepsOnlyTheSecondPair) {
  sdk::MaxReward reward;
  reward.Initialize("", "r");
  reward.Show(Note("reward 1"), Note("close 1"));
  // The second Show overwrites both callbacks of the first. The first caller hears nothing at all,
  // neither a reward nor a close, unlike with two interstitial shows.
  reward.Show(Note("reward 2"), Note("close 2"));
  events().rewardedReceivedReward.Raise("r", platform::AdReward{}, UnitAdInfo("r"));
  events().rewardedHidden.Raise("r", UnitAdInfo("r"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"reward 2", "close 2"}));
}

TEST_F(AdUnitTest, RewardedDisplayFailureRunsTheCloseCallbackOnlyAndReloads) {
  sdk::MaxReward reward;
  reward.Initialize("", "r");
  reward.Show(Note("reward"), Note("close"));
  sdks.ClearCalls();
  // The failure runs the close callback, discards the reward callback and asks for a new ad.
  // Discarding it matters because a reward event may still arrive afterwards and must not pay out.
  events().rewardedDisplayFailed.Raise("r", platform::AdErrorInfo{-23, ""}, UnitAdInfo("r"));
  EXPECT_EQ(Order(), std::vector<std::string>{"close"});
  EXPECT_EQ(sdks.CallsOf("Mediation."), std::vector<std::string>{"Mediation.LoadRewardedAd r"});
  EXPECT_TRUE(sdks.progression->adEvents.empty());
  // A late reward event of the failed show grants nothing.
  events().rewardedReceivedReward.Raise("r", platform::AdReward{}, UnitAdInfo("r"));
  EXPECT_EQ(Order(), std::vector<std::string>{"close"});
}

// --- adapter and facade ------------------------------------------------------------------------

TEST_F(AdUnitTest, AdapterInitialisesItsUnitsInOrderWithTheirIds) {
  auto adapter = std::make_shared<sdk::MaxMobileAdsSDKAdapter>();
  adapter->_androidInterID = "ai";
  adapter->_androidRewardID = "ar";
  adapter->_androidBannerID = "ab";
  adapter->_androidMRecID = "am";
  adapter->_interAd = std::make_shared<sdk::MaxInter>();
  adapter->_rewardAd = std::make_shared<sdk::MaxReward>();
  adapter->_bannarAd = std::make_shared<sdk::MaxBannar>();
  adapter->_mRecAd = std::make_shared<sdk::MaxMRec>();
  // Binding the adapter is what initialises its units, so ids and units have to be in place before
  // this call. The order is interstitial, rewarded, banner, MRec. The banner was left at its
  // defaults, which appear here as position 7 and a colour of four zeros.
  sdk::MobileAdsManager::SetAction(adapter);
  EXPECT_EQ(sdks.CallsOf("Mediation."),
            (std::vector<std::string>{"Mediation.LoadInterstitial ai", "Mediation.LoadRewardedAd ar",
                                      "Mediation.CreateBanner ab 7", "Mediation.SetBannerBackgroundColor ab 0 0 0 0",
                                      "Mediation.CreateMRec am 0"}));
  sdks.ClearCalls();
  sdk::MobileAdsManager::ShowBanner();
  sdk::MobileAdsManager::HideBanner();
  sdk::MobileAdsManager::ShowMRec();
  sdk::MobileAdsManager::HideMRec();
  sdk::MobileAdsManager::ShowInter(nullptr);
  sdk::MobileAdsManager::ShowReward(nullptr, nullptr);
  sdk::MobileAdsManager::ResetInterval();  // a plain interstitial: nothing
  EXPECT_EQ(sdks.CallsOf("Mediation."),
            (std::vector<std::string>{"Mediation.ShowBanner ab", "Mediation.HideBanner ab", "Mediation.ShowMRec am",
                                      "Mediation.HideMRec am", "Mediation.ShowInterstitial ai",
                                      "Mediation.ShowRewardedAd ar"}));
  // The adapter's readiness is that of its units, so marking both ids at the SDK is enough for the
  // facade to answer true.
  sdks.mediation->ready = {"ai", "ar"};
  EXPECT_TRUE(sdk::MobileAdsManager::IsReadyInter());
  EXPECT_TRUE(sdk::MobileAdsManager::IsReadyReward());
}

TEST_F(AdUnitTest, AdapterWithoutUnitsDoesNothingAndIsNeverReady) {
  auto adapter = std::make_shared<sdk::MaxMobileAdsSDKAdapter>();
  sdk::MobileAdsManager::SetAction(adapter);
  // One flag shared by all three callbacks. It stays false: without a unit neither the reward nor
  // the close callback runs, so a caller must not count on a close arriving in that case.
  bool ran = false;
  sdk::MobileAdsManager::ShowReward([&] { ran = true; }, [&] { ran = true; });
  sdk::MobileAdsManager::ShowInter([&] { ran = true; });
  sdk::MobileAdsManager::ShowBanner();
  sdk::MobileAdsManager::ResetInterval();
  sdks.mediation->ready = {""};
  EXPECT_FALSE(sdk::MobileAdsManager::IsReadyReward());
  EXPECT_FALSE(sdk::MobileAdsManager::IsReadyInter());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(sdks.calls->empty());
}

}  // namespace
}  // namespace trovik::test
