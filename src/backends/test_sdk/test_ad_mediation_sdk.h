// The test ad-mediation SDK: start-up with its consent flow (the dialog, the
// answers kept under the IAB keys of the settings store), the banner and
// MREC views, and interstitial and rewarded ads that load, show, grant and
// close like a real SDK's, each failure selectable.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backends/test_sdk/test_ad_overlay.h"
#include "backends/test_sdk/test_sdks.h"
#include "platform/ad_mediation_sdk.h"

namespace trovik::testsdk {

class TestSdkWorld;

class TestAdMediationSdk : public platform::AdMediationSdk {
 public:
  static constexpr const char* InterfaceName = "AdMediationSdk";
  static constexpr const char* NetworkName = "TestNetwork";

  explicit TestAdMediationSdk(TestSdkWorld& world);

  platform::AdMediationEvents& events() override { return events_; }

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  platform::AdMediationConfiguration GetConfiguration() const override;
  void ShowCmpForExistingUser(std::function<void(const std::optional<std::string>& error)> done) override;
  std::optional<bool> GetAdditionalConsentStatus(int providerId) const override;
  void SetHasUserConsent(bool hasUserConsent) override;
  void SetDoNotSell(bool doNotSell) override;

  void CreateBanner(const std::string& adUnitId, platform::AdViewPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, platform::AdColor color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  void CreateMRec(const std::string& adUnitId, platform::AdViewPosition position) override;
  void ShowMRec(const std::string& adUnitId) override;
  void HideMRec(const std::string& adUnitId) override;

  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;

  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override;

  // --- for the handle -------------------------------------------------------
  // Builds the overlay and writes the options' stored answers.
  void Attach();
  bool consentDialogShown() const { return overlay_.consentDialogShown(); }
  // Answers the dialog on screen with these answers; false when none is shown.
  bool AnswerConsent(const std::map<int, bool>& answers);
  // The dialog's vendor toggles (what "Confirm" stores).
  const std::map<int, bool>& consentToggles() const { return toggles_; }
  void SetAdsReady(bool ready);
  void SetAdFill(AdFormat format, AdFill fill);
  bool CloseFullScreenAd();
  bool FinishRewardedAd();
  void ReportPaidImpression(AdFormat format, double revenue);
  AdFormatState adState(AdFormat format) const;
  bool fullScreenAdShowing() const { return fullScreen_.has_value(); }
  ConsentState consentState() const;
  TestSdkDebugState debugState() const;
  std::optional<bool> hasUserConsent() const { return hasUserConsent_; }
  std::optional<bool> doNotSell() const { return doNotSell_; }
  const TestAdOverlay& overlay() const { return overlay_; }

 private:
  struct Unit {
    AdFormatState state;
    platform::AdViewPosition position = platform::AdViewPosition::BottomCenter;
    platform::AdColor background;
    unsigned loadGeneration = 0;  // a load completes only if no newer one replaced it
    unsigned refreshGeneration = 0;
  };
  struct Showing {
    AdFormat format;
    std::string adUnitId;
    double endsAt = 0;         // rewarded: when the video ends
    bool displayed = false;
    bool rewardGranted = false;
    unsigned generation = 0;
  };

  Unit& unit(AdFormat format) { return units_[static_cast<int>(format)]; }
  const Unit& unit(AdFormat format) const { return units_[static_cast<int>(format)]; }
  static float LoadSeconds(const TestSdkTimings& t, AdFormat format);
  AdFill FillFor(AdFormat format) const;
  platform::AdInfo InfoFor(AdFormat format, const std::string& adUnitId, double revenue = 0) const;

  // Consent.
  std::optional<std::map<int, bool>> StoredAnswers() const;
  void StoreAnswers(const std::map<int, bool>& answers);
  void WriteGdprApplies();
  void FinishInitialize();
  void ReportInitialized();
  void OpenConsentDialog(std::function<void()> whenAnswered);

  // Loads and views.
  void RequestLoad(AdFormat format, const std::string& adUnitId);
  void CompleteLoad(AdFormat format, unsigned generation);
  void RaiseLoaded(AdFormat format);
  void RaiseLoadFailed(AdFormat format, const platform::AdErrorInfo& error);
  void ScheduleViewReload(AdFormat format, float seconds);
  void RedrawView(AdFormat format);

  // Full-screen ads.
  void ShowFullScreen(AdFormat format, const std::string& adUnitId);
  void FailDisplay(AdFormat format, const std::string& adUnitId, int code, const std::string& message);
  void RaiseDisplayed(AdFormat format, unsigned generation);
  void TickRewarded();
  void GrantReward();
  void CloseShown();
  void ClickShown();
  void RaiseRevenue(AdFormat format, const std::string& adUnitId, double revenue);

  TestSdkWorld& world_;
  platform::AdMediationEvents events_;
  TestAdOverlay overlay_;
  bool keyGiven_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  std::optional<bool> hasUserConsent_, doNotSell_;
  std::map<int, bool> toggles_;
  std::vector<std::function<void()>> whenAnswered_;
  Unit units_[4];
  std::optional<bool> adsReady_;  // set by SetAdsReady: overrides the options' fills
  std::map<AdFormat, AdFill> fillOverrides_;
  std::optional<Showing> fullScreen_;
  unsigned showGeneration_ = 0;
};

}  // namespace trovik::testsdk
