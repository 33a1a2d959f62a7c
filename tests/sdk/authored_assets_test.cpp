// The authored SDK assets of the content: the bundled files load into the
// asset catalogue as the start-up sequence expects, bad files are refused one
// by one with a line that names file and field (and never a value), and the
// whole start-up runs on them.
#include <gtest/gtest.h>

#include <fstream>

#include "sdk/authored_sdk_assets.h"
#include "sdk/max_inter.h"
#include "sdk/max_mobile_ads_sdk_adapter.h"
#include "sdk/max_privacy_check_tool.h"
#include "sdk/max_reward.h"
#include "sdk/max_view_ads.h"
#include "sdk/provider_initializers.h"
#include "sdk/sdk_fakes_fixture.h"

namespace trovik::test {
namespace {

namespace fs = std::filesystem;

// The parent folders are created first because a file stream does not create them. Binary mode
// keeps the text byte for byte, and the temporary stream closes at the end of the statement, so
// the file is complete before anything loads it.
void WriteContentFile(const fs::path& root, const std::string& path, const std::string& text) {
  fs::create_directories((root / path).parent_path());
  std::ofstream(root / path, std::ios::binary) << text;
}

// Names come from the file, not from the type: a file Good.json holding an AdjustInitializer is
// listed as "Good". The order is the one the catalogue returns, which the tests compare as well.
std::vector<std::string> InitializerNames() {
  std::vector<std::string> names;
  for (const auto& i : sdk::SdkAssets::LoadAll<sdk::SDKInitializer>(sdk::SdkAssets::InitializePath))
    names.push_back(i->name());
  return names;
}

class AuthoredAssetsTest : public SdkFakesTest {};

TEST_F(AuthoredAssetsTest, BundledContentHoldsTheSixInitialisersTheConsentSourceAndBothAdapters) {
  RebuildEngine({TROVIK_CONTENT_DIR});
  const auto count = sdk::LoadAuthoredSdkAssets(*engine);
  // Nine files make up the set: six initialisers, one consent source, one ads adapter and one
  // analytics adapter.
  EXPECT_EQ(count.loaded, 9);
  EXPECT_EQ(count.skipped, 0);
  EXPECT_TRUE(Log::Get().Lines().empty());
  EXPECT_EQ(InitializerNames(),
            (std::vector<std::string>{"AdjustInitializer", "FaceBookInitializer", "FirebaseInitializer",
                                      "GameAnalyticsInitializer", "MaxInitializer", "TenjinInitializer"}));
  std::vector<int> ids;
  for (const auto& i : sdk::SdkAssets::LoadAll<sdk::SDKInitializer>(sdk::SdkAssets::InitializePath))
    ids.push_back(i->GetATPID());
  // These ids stand in the same order as the names above, so 2822 belongs to AdjustInitializer and
  // 1301 to MaxInitializer. The others have -1. The start-up test below gives its consent answers
  // by these numbers.
  EXPECT_EQ(ids, (std::vector<int>{2822, -1, -1, -1, 1301, -1}));

  auto tools = sdk::SdkAssets::LoadAll<sdk::PrivacyCheckTool>(sdk::SdkAssets::PrivacyPath);
  ASSERT_EQ(tools.size(), 1u);
  // The catalogue hands out base pointers. The cast checks the concrete type that the file asked
  // for, and the ASSERT stops the test before a null result is used.
  auto* tool = dynamic_cast<sdk::MaxPrivacyCheckTool*>(tools[0].get());
  ASSERT_NE(tool, nullptr);
  EXPECT_FALSE(tool->_sdkKey.empty());

  auto ads = sdk::SdkAssets::LoadAll<sdk::MobileAdsSDKAdapter>(sdk::SdkAssets::AdsPath);
  ASSERT_EQ(ads.size(), 1u);
  auto* adapter = dynamic_cast<sdk::MaxMobileAdsSDKAdapter*>(ads[0].get());
  ASSERT_NE(adapter, nullptr);
  EXPECT_FALSE(adapter->_androidInterID.empty());
  // Equal ids would mean that one had been pasted over the other. The check finds this without
  // writing the ids into the test.
  EXPECT_NE(adapter->_androidInterID, adapter->_androidRewardID);
  // The unit has to be the interval kind, because a plain interstitial has no gate and would
  // ignore a reset of the interval.
  auto* inter = dynamic_cast<sdk::GAMaxIntervalInter*>(adapter->_interAd.get());
  ASSERT_NE(inter, nullptr);
  EXPECT_EQ(inter->_interval, 30);
  EXPECT_FALSE(inter->_isWaitStart);
  EXPECT_NE(dynamic_cast<sdk::GAMaxReward*>(adapter->_rewardAd.get()), nullptr);
  auto* banner = dynamic_cast<sdk::GAMaxBanner*>(adapter->_bannarAd.get());
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->_bannerPosition, platform::AdViewPosition::TopCenter);
  EXPECT_NE(dynamic_cast<sdk::MaxMRec*>(adapter->_mRecAd.get()), nullptr);

  EXPECT_EQ(sdk::SdkAssets::LoadAll<sdk::AnalyticsSDKAdapter>(sdk::SdkAssets::AnalyticsPath).size(), 1u);
}

// --- refused files ----------------------------------------------------------------------

struct BadAssetCase {
  // The path is relative to the content root and has two uses: the file is written there, and the
  // log line must quote it. The name becomes part of the test's name, so it is limited to letters,
  // digits and underscores.
  const char* name;
  const char* path;
  const char* text;
  const char* expected;  // in the one error line
};

void PrintTo(const BadAssetCase& c, std::ostream* os) { *os << c.name; }

class BadAssetFile : public AuthoredAssetsTest, public ::testing::WithParamInterface<BadAssetCase> {};

// Each case writes one bad file beside one good one. The counts of 1 and 1 show that a refusal is
// confined to its own file and that loading goes on.
TEST_P(BadAssetFile, IsSkippedWithOneLineNamingFileAndFieldButNoValue) {
  const auto& c = GetParam();
  TempDir root;
  WriteContentFile(root.path(), c.path, c.text);
  // A good neighbour in each folder still loads.
  WriteContentFile(root.path(), "Initialize/Good.json", R"({"type": "AdjustInitializer"})");
  RebuildEngine({root.path()});
  const auto count = sdk::LoadAuthoredSdkAssets(*engine);
  EXPECT_EQ(count.loaded, 1);
  EXPECT_EQ(count.skipped, 1);
  ASSERT_EQ(Log::Get().Lines().size(), 1u);
  const auto& line = Log::Get().Lines()[0];
  EXPECT_EQ(line.level, LogLevel::Error);
  EXPECT_NE(line.text.find(std::string("\"") + c.path + "\""), std::string::npos) << line.text;
  EXPECT_NE(line.text.find(c.expected), std::string::npos) << line.text;
  // Cases with a sensitive value mark it with this word, so one search covers them all. A message
  // that quoted the offending value or the surrounding text would be caught here.
  EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  EXPECT_EQ(InitializerNames(), std::vector<std::string>{"Good"});
  // In the cases about the ads file, one bad field in one unit refuses the whole adapter. No
  // adapter with a unit left out reaches the catalogue.
  EXPECT_TRUE(sdk::SdkAssets::LoadAll<sdk::MobileAdsSDKAdapter>(sdk::SdkAssets::AdsPath).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadAssetFile,
    ::testing::Values(
        BadAssetCase{"cut_off_in_a_key", "Initialize/Max.json",
                     "{\"type\": \"MaxInitializer\",\n \"_sdkKey\": \"SECRET-1", "not valid JSON (line 2"},
        BadAssetCase{"not_an_object", "Initialize/Max.json", "[\"SECRET-2\"]", "not a JSON object"},
        BadAssetCase{"no_type", "Initialize/Max.json", R"({"_sdkKey": "SECRET-3"})", "field \"type\": missing"},
        BadAssetCase{"unknown_type", "Initialize/Max.json", R"({"type": "MaxReward", "_sdkKey": "SECRET-4"})",
                     "field \"type\": not an initialiser type"},
        BadAssetCase{"key_not_text", "Initialize/Max.json", R"({"type": "MaxInitializer", "_sdkKey": ["SECRET-5"]})",
                     "field \"_sdkKey\": expected text"},
        BadAssetCase{"misspelt_field", "Initialize/Tenjin.json",
                     R"({"type": "TenjinInitializer", "_tenjinId": "SECRET-6"})", "field \"_tenjinId\": unknown field"},
        BadAssetCase{"odd_member_name", "Initialize/Tenjin.json", R"({"type": "TenjinInitializer", "SECRET-7 x": 1})",
                     "a member that is not a field name"},
        BadAssetCase{"zero_timeout", "Initialize/Social.json",
                     R"({"type": "FaceBookInitializer", "_initTimeoutSeconds": 0})", "field \"_initTimeoutSeconds\""},
        BadAssetCase{"negative_interval", "Ads/Ads.json",
                     R"({"type": "MaxMobileAdsSDKAdapter", "_interAd": {"type": "MaxIntervalInter", "_interval": -3}})",
                     "field \"_interAd._interval\""},
        BadAssetCase{"interval_on_plain_unit", "Ads/Ads.json",
                     R"({"type": "MaxMobileAdsSDKAdapter", "_interAd": {"type": "MaxInter", "_interval": 3}})",
                     "field \"_interAd._interval\": unknown field"},
        BadAssetCase{"wrong_unit_kind", "Ads/Ads.json",
                     R"({"type": "MaxMobileAdsSDKAdapter", "_rewardAd": {"type": "MaxInter"}})",
                     "field \"_rewardAd.type\": not a rewarded unit type"},
        BadAssetCase{"position_out_of_range", "Ads/Ads.json",
                     R"({"type": "MaxMobileAdsSDKAdapter", "_bannarAd": {"type": "MaxBannar", "_bannerPosition": 9}})",
                     "field \"_bannarAd._bannerPosition\""},
        BadAssetCase{
            "colour_of_three", "Ads/Ads.json",
            R"({"type": "MaxMobileAdsSDKAdapter", "_bannarAd": {"type": "MaxBannar", "_backGroundColor": [0, 0, 0]}})",
            "field \"_bannarAd._backGroundColor\""},
        BadAssetCase{"unit_not_an_object", "Ads/Ads.json",
                     R"({"type": "MaxMobileAdsSDKAdapter", "_mRecAd": "MaxMRec"})", "field \"_mRecAd\""},
        BadAssetCase{
            "too_deep", "Analytics/Deep.json",
            R"({"type": "GameAnalyticsSDKAdapter", "x": [[[[[[[[[[[[[[[[[[[[ "SECRET-8" ]]]]]]]]]]]]]]]]]]]]})",
            "nested more than 16 levels deep"},
        BadAssetCase{"privacy_timeout_text", "Privacy/Tool.json",
                     R"({"type": "MaxPrivacyCheckTool", "_sdkKey": "SECRET-9", "_consentTimeoutSeconds": "10"})",
                     "field \"_consentTimeoutSeconds\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Two roots hold a file of the same name, and the first root's copy is used. The other copy is
// passed over, and notes.txt is not an asset, so two files count as loaded.
TEST_F(AuthoredAssetsTest, RootsAreReadInOrderAndAnEarlierRootsFileNameWins) {
  TempDir first, second;
  WriteContentFile(first.path(), "Initialize/MaxInitializer.json", R"({"type": "MaxInitializer", "_sdkKey": "first"})");
  WriteContentFile(second.path(), "Initialize/MaxInitializer.json",
                   R"({"type": "MaxInitializer", "_sdkKey": "second"})");
  WriteContentFile(second.path(), "Initialize/Adjust.json", R"({"type": "AdjustInitializer"})");
  WriteContentFile(second.path(), "Initialize/notes.txt", "not an asset");
  RebuildEngine({first.path(), second.path()});
  const auto count = sdk::LoadAuthoredSdkAssets(*engine);
  EXPECT_EQ(count.loaded, 2);
  // MaxInitializer comes before Adjust although it sorts after it: the roots are taken in order,
  // so files of the first root precede those of the second.
  EXPECT_EQ(InitializerNames(), (std::vector<std::string>{"MaxInitializer", "Adjust"}));
  auto max = std::dynamic_pointer_cast<sdk::MaxInitializer>(
      sdk::SdkAssets::LoadAll<sdk::SDKInitializer>(sdk::SdkAssets::InitializePath)[0]);
  ASSERT_TRUE(max);
  EXPECT_EQ(max->_sdkKey, "first");
}

// --- the whole start-up on the bundled assets ----------------------------------------------------

TEST_F(AuthoredAssetsTest, StartupOnTheBundledAssetsGivesEachSdkItsConsentAndBindsBothFacades) {
  RebuildEngine({TROVIK_CONTENT_DIR});
  // The scene source belongs to the engine, so it is set after the rebuild and before the first
  // scene loads.
  engine->setSceneSource(std::make_shared<BootSceneSource>());
  sdk::LoadAuthoredSdkAssets(*engine);
  // A consent-region user who accepted the mediation vendor only.
  sdks.mediation->consent = {{1301, true}, {2822, false}};
  ASSERT_TRUE(engine->LoadSceneNow(0));
  // The limit of 600 passes turns a start-up that never finishes into a failed ASSERT below
  // instead of an endless loop.
  for (int frame = 0; frame < 10 * 60 && engine->activeScene().name != "Next"; ++frame) {
    StepFrames();
    // The SDKs answer a few frames after being asked.
    if (frame % 5 != 4) continue;
    // The answer is given once, and not before the SDK has been asked. Both conditions are needed:
    // an early report would come before the request, and without the second one it would be
    // repeated every five frames.
    if (sdks.mediation->Count("InitializeSdk") > 0 && !sdks.mediation->initialized)
      sdks.mediation->ReportInitialized(platform::ConsentFlowUserGeography::Gdpr);
    sdks.social->CompleteInit();
    sdks.appAnalytics->Answer(platform::DependencyStatus::Available);
  }
  ASSERT_EQ(engine->activeScene().name, "Next");
  std::vector<std::string> done;
  for (const auto& l : Log::Get().Lines())
    if (l.text.find("initialized with") != std::string::npos) done.push_back(l.text);
  // Sorted because the initialisers may finish in an order that depends on when each SDK answers.
  // The test is about the flag each one got, not about who came first.
  std::sort(done.begin(), done.end());
  EXPECT_EQ(done, (std::vector<std::string>{"___AdjustInitializer initialized with optInFlag:False",
                                            "___FaceBookInitializer initialized with optInFlag:False",
                                            "___FirebaseInitializer initialized with optInFlag:False",
                                            "___GameAnalyticsInitializer initialized with optInFlag:False",
                                            "___MaxInitializer initialized with optInFlag:True",
                                            "___TenjinInitializer initialized with optInFlag:False"}));
  EXPECT_EQ(sdks.mediation->Count("InitializeSdk"), 1);  // the consent step started it; the initialiser did not again
  // One call with true for the accepted vendor; the partner data sharing below gets false, in line
  // with the refusal of 2822.
  EXPECT_EQ(sdks.CallsOf("Mediation.SetHasUserConsent"), std::vector<std::string>{"Mediation.SetHasUserConsent true"});
  EXPECT_EQ(sdks.CallsOf("AdRevenue.SetPartnerDataSharing"),
            std::vector<std::string>{"AdRevenue.SetPartnerDataSharing false"});
  EXPECT_EQ(sdks.CallsOf("Social.SetDataProcessingOptions"),
            std::vector<std::string>{"Social.SetDataProcessingOptions [LDU] 1 1000"});
  EXPECT_TRUE(sdk::MobileAdsManager::IsBound());
  EXPECT_TRUE(sdk::AnalyticsManager::IsBound());
  // The counts include the ids, so they also prove that the Android ids of the bundled file
  // reached the units. The banner's trailing 1 is TopCenter, the position stored in that file.
  EXPECT_EQ(sdks.mediation->Count("LoadInterstitial test-android-interstitial"), 1);
  EXPECT_EQ(sdks.mediation->Count("CreateBanner test-android-banner 1"), 1);
  // The keys went to their SDKs and nowhere else.
  EXPECT_FALSE(sdks.mediation->sdkKey.empty());
  // Both keys must be non-empty for the searches below to mean anything, since a search for an
  // empty text succeeds in every line.
  EXPECT_FALSE(sdks.attribution->apiKey.empty());
  for (const auto& l : Log::Get().Lines()) {
    EXPECT_EQ(l.text.find(sdks.mediation->sdkKey), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find(sdks.attribution->apiKey), std::string::npos) << l.text;
  }
  for (const auto& call : *sdks.calls) EXPECT_EQ(call.find("TEST-ONLY"), std::string::npos) << call;
}

}  // namespace
}  // namespace trovik::test
