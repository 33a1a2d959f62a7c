// The test SDKs: stand-ins for every outside SDK of the platform interfaces
// (ad mediation with its consent flow, progression analytics, the two
// attribution SDKs, app analytics, social) that behave like the real ones
// from the caller's side, with no network contacted:
//   - start-up and loads finish in a later frame, after a delay of game time
//     (deterministic under a fixed clock), and every callback runs on the main
//     thread from the engine's frame loop;
//   - every failure a caller must cope with can be selected: load error codes
//     per format, display failures, an SDK call that throws, an SDK that never
//     calls back;
//   - the consent dialog and the ads are drawn as engine nodes on a root above
//     every scene, so the window, the runner and tests see the same thing;
//   - consent answers are kept in the settings store under the IAB keys
//     ("IABTCF_gdprApplies", "IABTCF_AddtlConsent" as an Additional Consent
//     v2 string), so a relaunch does not ask again;
//   - every analytics, attribution and ad-revenue event is written to the
//     event store of the private data directory, and every call to the run's
//     SDK call log (keys redacted).
//
// Usage:
//   EngineServices services{device, audio};
//   auto sdks = testsdk::InstallTestSdks(services.outside, options, callLog);
//   auto engine = app::CreateGameEngine(config, std::move(services));
//   sdks->Attach(*engine);   // before the first frame; the engine outlives no call
//
// Stable node names (children of the root "TestSdkOverlay"):
//   consent dialog  TestSdkConsentDialog, with ConsentAcceptAll, ConsentRejectAll,
//                   ConsentChoose; after Choose: ConsentVendor1301,
//                   ConsentVendor2822 (toggles) and ConsentConfirm
//   banner / MREC   TestBanner, TestMRec
//   interstitial    TestInterstitial, its close button TestInterstitialClose
//                   (shown after timings.interstitialCloseDelaySeconds)
//   rewarded        TestRewarded, TestRewardedCountdown (seconds left),
//                   TestRewardedClose (closes early before the end: no reward)
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_mediation_sdk.h"
#include "platform/app_analytics_sdk.h"

namespace trovik {
class Engine;
class ServiceRegistry;
namespace headless {
class SdkCallLog;
}
}  // namespace trovik

namespace trovik::testsdk {

// --- formats, fills, faults ------------------------------------------------------

enum class AdFormat { Banner, MRec, Interstitial, Rewarded };
inline constexpr AdFormat kAdFormats[] = {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial,
                                         AdFormat::Rewarded};
// "banner", "mrec", "interstitial", "rewarded".
const char* FormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view name);

// What a format's loads return: an ad, or a load error code of the SDK's list
// (204 no fill, -1000 network error, -1001 time-out, -1009 no network, any other).
struct AdFill {
  std::optional<int> errorCode;  // none: the load fills

  static AdFill Fill() { return {}; }
  static AdFill Error(int code) { return {code}; }
  bool fills() const { return !errorCode.has_value(); }
  friend bool operator==(const AdFill&, const AdFill&) = default;
};
// "fill" or an integer code ("204", "-1009"); none for anything else.
std::optional<AdFill> ParseAdFill(std::string_view text);

// The load error code used when ads are made unloadable (no fill).
inline constexpr int kNoFillCode = 204;
// Display failure codes: a selected display failure, and a show with no ad
// loaded (or while another full-screen ad is on screen).
inline constexpr int kDisplayFailedCode = -23;
inline constexpr int kNotReadyDisplayCode = -24;

enum class SdkFault {
  None,
  Throw,   // the SDK's start-up call throws (the initialiser's task fails)
  Silent,  // the SDK never calls back
};
// "throw" or "silent".
std::optional<SdkFault> ParseSdkFault(std::string_view text);

// Fault targets by initialiser name; the SDK's interface name is accepted too
// ("AdMediationSdk", "ProgressionAnalyticsSdk", "AppAnalyticsSdk", "SocialSdk",
// "AdRevenueAttributionSdk", "AttributionSdk"). What each fault does:
//   MaxInitializer            throw: SetHasUserConsent / SetDoNotSell throw;
//                             silent: InitializeSdk never reports sdkInitialized
//                             and ShowCmpForExistingUser never calls back
//   GameAnalyticsInitializer  throw: Initialize throws; silent: the remote
//                             configuration never arrives
//   FirebaseInitializer       throw: CheckAndFixDependencies throws;
//                             silent: its `done` never runs
//   FaceBookInitializer       throw: Init throws; silent: onInitComplete never runs
//   AdjustInitializer         throw: Start throws; silent: no effect (no callback)
//   TenjinInitializer         throw: UseApiKey throws; silent: no effect (no callback)
namespace fault_target {
inline constexpr const char* Max = "MaxInitializer";
inline constexpr const char* GameAnalytics = "GameAnalyticsInitializer";
inline constexpr const char* Firebase = "FirebaseInitializer";
inline constexpr const char* FaceBook = "FaceBookInitializer";
inline constexpr const char* Adjust = "AdjustInitializer";
inline constexpr const char* Tenjin = "TenjinInitializer";
}  // namespace fault_target

// --- options -------------------------------------------------------------------------

// Delays in seconds of game time. Immediate mode sets them all aside.
struct TestSdkTimings {
  float initSeconds = 0.3f;       // SDK start-up (ad mediation, app analytics, social)
  float bannerLoadSeconds = 0.6f;
  float mrecLoadSeconds = 0.8f;
  float interstitialLoadSeconds = 1.0f;
  float rewardedLoadSeconds = 1.2f;
  float displaySeconds = 0.1f;                   // show -> displayed (or display failed)
  float interstitialCloseDelaySeconds = 2.0f;    // until the close button appears
  float rewardedSeconds = 5.0f;                  // the rewarded video's length
  float bannerRefreshSeconds = 30.0f;            // a shown banner loads anew; 0 = never
  float bannerRetrySeconds = 10.0f;              // a failed banner load is retried; 0 = never
};

struct TestSdkOptions {
  // The consent-flow user geography the mediation SDK reports.
  platform::ConsentFlowUserGeography geography = platform::ConsentFlowUserGeography::Other;
  // Answers of an earlier launch (provider id -> consent), written to the
  // settings store at Attach as if its dialog had been answered. Empty: the
  // store decides (nothing stored: a consent-region user is asked).
  std::map<int, bool> storedConsent;
  // Whether the build is a development build (the debug screen is offered).
  bool developmentBuild = true;
  // What each format's loads return; a missing format fills.
  std::map<AdFormat, AdFill> adFill;
  // Formats whose shows fail to display (kDisplayFailedCode).
  std::set<AdFormat> displayFailure;
  // Faults by initialiser name (see fault_target).
  std::map<std::string, SdkFault, std::less<>> faults;
  // The app-analytics SDK's dependency check outcome.
  platform::DependencyStatus appAnalyticsDependencyStatus = platform::DependencyStatus::Available;
  // Revenue the SDK reports by itself for each impression of a format (USD);
  // a missing format reports none (the runner's `ads revenue` does it).
  std::map<AdFormat, double> impressionRevenue;
  // The progression-analytics SDK's remote configuration (ready after start-up).
  std::map<std::string, std::string> remoteConfigs;
  // Start-up, loads and shows complete inside the call (no delays, no dialog:
  // consent comes from the stored answers). Changeable with SetImmediate.
  bool immediate = false;
  TestSdkTimings timings;
  // Where the event store lives; empty: the device's private data directory.
  std::filesystem::path eventStoreDir;
  bool storeEvents = true;
};

// --- state views -----------------------------------------------------------------------

struct AdFormatState {
  std::string adUnitId;            // the unit the game created or loaded ("" before)
  bool created = false;            // banner / MREC view exists
  bool loading = false;
  bool loaded = false;             // an ad is ready (banner / MREC: the view holds one)
  bool showing = false;            // full-screen ad on screen; banner / MREC view shown
  std::optional<int> lastError;    // the last load or display error code
  std::string lastErrorMessage;
  int loads = 0;                   // loads completed with an ad
  int failures = 0;                // loads failed
  int impressions = 0;             // displays
};

struct ConsentState {
  bool dialogShown = false;
  bool gdprApplies = false;                  // the geography is the consent region
  std::optional<std::string> additionalConsent;  // the stored AC string, if any
  std::map<int, bool> answers;               // what the stored string says
};

// What the mediation SDK's own debug screen shows.
struct TestSdkDebugState {
  bool initialized = false;
  platform::ConsentFlowUserGeography geography = platform::ConsentFlowUserGeography::Unknown;
  ConsentState consent;
  std::map<AdFormat, AdFormatState> ads;
  // The same as readable lines, one per unit plus consent.
  std::vector<std::string> Lines() const;
};

// --- the Additional Consent string -------------------------------------------------------

// The vendors the dialog asks about: the mediation vendor and the attribution vendor.
inline constexpr int kMediationVendorId = 1301;
inline constexpr int kAttributionVendorId = 2822;
inline constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
inline constexpr const char* kAdditionalConsentKey = "IABTCF_AddtlConsent";

// "2~<consented ids>~dv.<disclosed, not consented ids>", ids ascending,
// e.g. {1301: yes, 2822: no} -> "2~1301~dv.2822".
std::string FormatAdditionalConsent(const std::map<int, bool>& answers);
// Reads a v2 (or v1 "1~ids") string; none when it is not one.
std::optional<std::map<int, bool>> ParseAdditionalConsent(std::string_view text);

// --- the handle ------------------------------------------------------------------------------

class TestSdkWorld;

class TestSdks {
 public:
  explicit TestSdks(TestSdkOptions options, std::shared_ptr<headless::SdkCallLog> calls);
  ~TestSdks();
  TestSdks(const TestSdks&) = delete;
  TestSdks& operator=(const TestSdks&) = delete;

  // Provides every SDK interface to the registry.
  void Provide(ServiceRegistry& outside);
  // Binds to the engine: opens the event store, writes stored consent answers,
  // builds the overlay root. Call once, before the first frame; the engine
  // must outlive every later call (the handle may outlive the engine).
  void Attach(Engine& engine);

  // --- consent dialog ---
  bool consentDialogShown() const;
  // Each answers the dialog on screen; false when none is shown.
  bool AcceptAllConsent();
  bool RejectAllConsent();
  // Vendors not named keep the dialog's current toggle (off at first).
  bool ChooseConsent(const std::map<int, bool>& answers);

  // --- ads ---
  // Ready: every format's loads fill and every format holds an ad now.
  // Unready: loaded ads are dropped and loads fail with no fill (204).
  void SetAdsReady(bool ready);
  void SetAdFill(AdFormat format, AdFill fill);
  // Closes the interstitial or rewarded ad on screen (a rewarded one closed
  // before its end grants nothing); false when none is on screen.
  bool CloseFullScreenAd();
  // Plays the rewarded ad on screen to its end: the reward is granted now; the
  // ad stays until it is closed. False when none is on screen or it has ended.
  bool FinishRewardedAd();
  // The SDK reports a paid impression of the format (revenue in USD).
  void ReportPaidImpression(AdFormat format, double revenue);
  AdFormatState adState(AdFormat format) const;
  bool fullScreenAdShowing() const;

  // --- modes and views ---
  void SetImmediate(bool immediate);
  bool immediate() const;
  TestSdkDebugState debugState() const;
  ConsentState consentState() const;
  const TestSdkOptions& options() const;

  // The providers (tests).
  TestSdkWorld& world() { return *world_; }

 private:
  // Shared with the service registry, whose pointers keep it alive for the engine.
  std::shared_ptr<TestSdkWorld> world_;
};

// Makes the test SDKs and provides them to `outside`; Attach the result to
// the engine once it exists. `calls` may be null (no SDK lines).
std::shared_ptr<TestSdks> InstallTestSdks(ServiceRegistry& outside, TestSdkOptions options,
                                          std::shared_ptr<headless::SdkCallLog> calls = nullptr);

}  // namespace trovik::testsdk
