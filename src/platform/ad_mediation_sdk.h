// The ad-mediation SDK: consent flow, privacy switches and the four ad
// formats (banner, medium rectangle, interstitial, rewarded). Reached through
// engine.service<AdMediationSdk>(); absent means no ads and no consent source.
//
// Everything the SDK tells the game arrives through the events of
// `events()`, on the main thread, in a later frame than the call that caused
// it (an SDK initialises, loads and shows asynchronously).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/sdk_event.h"

namespace trovik::platform {

// Where the SDK's consent flow placed the user.
enum class ConsentFlowUserGeography { Unknown = 0, Gdpr = 1, Other = 2 };

struct AdMediationConfiguration {
  ConsentFlowUserGeography consentFlowUserGeography = ConsentFlowUserGeography::Unknown;
};

// What the SDK reports with an ad: the unit, the network that served it, the
// placement text and the revenue of the impression (USD).
struct AdInfo {
  std::string adUnitId;
  std::string adFormat;  // "BANNER", "MREC", "INTER", "REWARDED"

  std::string networkName;
  std::string placement;
  double revenue = 0;  // -1 when the network did not report it
};

// A load or display failure. Load codes follow the SDK's published list:
// 204 no fill, -1000 network error, -1001 network time-out, -1009 no network.
struct AdErrorInfo {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Positions of banner and ad views on the screen.
enum class AdViewPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

struct AdColor {
  float r = 0, g = 0, b = 0, a = 0;
};

struct AdMediationEvents {
  SdkEvent<const AdMediationConfiguration&> sdkInitialized;

  SdkEvent<const std::string&, const AdInfo&> bannerLoaded;
  SdkEvent<const std::string&, const AdErrorInfo&> bannerLoadFailed;
  SdkEvent<const std::string&, const AdInfo&> bannerClicked;
  SdkEvent<const std::string&, const AdInfo&> bannerRevenuePaid;
  SdkEvent<const std::string&, const AdInfo&> bannerExpanded;
  SdkEvent<const std::string&, const AdInfo&> bannerCollapsed;

  SdkEvent<const std::string&, const AdInfo&> mrecRevenuePaid;

  SdkEvent<const std::string&, const AdInfo&> interstitialLoaded;
  SdkEvent<const std::string&, const AdErrorInfo&> interstitialLoadFailed;
  SdkEvent<const std::string&, const AdInfo&> interstitialDisplayed;
  SdkEvent<const std::string&, const AdErrorInfo&, const AdInfo&> interstitialDisplayFailed;
  SdkEvent<const std::string&, const AdInfo&> interstitialHidden;
  SdkEvent<const std::string&, const AdInfo&> interstitialClicked;
  SdkEvent<const std::string&, const AdInfo&> interstitialRevenuePaid;

  SdkEvent<const std::string&, const AdInfo&> rewardedLoaded;
  SdkEvent<const std::string&, const AdErrorInfo&> rewardedLoadFailed;
  SdkEvent<const std::string&, const AdInfo&> rewardedDisplayed;
  SdkEvent<const std::string&, const AdErrorInfo&, const AdInfo&> rewardedDisplayFailed;
  SdkEvent<const std::string&, const AdInfo&> rewardedClicked;
  SdkEvent<const std::string&, const AdInfo&> rewardedHidden;
  SdkEvent<const std::string&, const AdReward&, const AdInfo&> rewardedReceivedReward;
  SdkEvent<const std::string&, const AdInfo&> rewardedRevenuePaid;
};

class AdMediationSdk {
 public:
  virtual ~AdMediationSdk() = default;

  virtual AdMediationEvents& events() = 0;

  // --- start-up and consent ---------------------------------------------------
  // The key is a secret of the app's configuration: never logged.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts initialisation, which runs the consent flow for users it applies
  // to; `sdkInitialized` is raised when done.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual AdMediationConfiguration GetConfiguration() const = 0;
  // Shows the consent flow again for a user who has answered it; `done`
  // receives an error text when the flow could not be shown.
  virtual void ShowCmpForExistingUser(std::function<void(const std::optional<std::string>& error)> done) = 0;
  // The additional-consent answer for a provider id: absent when never asked.
  virtual std::optional<bool> GetAdditionalConsentStatus(int providerId) const = 0;
  virtual void SetHasUserConsent(bool hasUserConsent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;

  // --- banner -------------------------------------------------------------------
  virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  // --- medium rectangle -----------------------------------------------------------
  virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;

  // --- interstitial -----------------------------------------------------------------
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;

  // --- rewarded -----------------------------------------------------------------------
  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace trovik::platform
