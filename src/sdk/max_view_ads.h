// The two view-ad units of the mediation SDK: a banner strip and a medium
// rectangle. Each creates its view once, when the ads facade is bound, and
// afterwards only shows or hides it; loading and refreshing belong to the SDK.
// Neither keeps a shown flag: every Show and Hide reaches the SDK as it comes.
#pragma once

#include <string>

#include "engine/life.h"
#include "platform/ad_mediation_sdk.h"
#include "sdk/ad_unit_bases.h"

namespace Veltmor::SDKManagement::Runtime {

class MaxBannar : public BannarAd {
 public:
  // Authored.
  trovik::platform::AdViewPosition _bannerPosition = trovik::platform::AdViewPosition::BottomCenter;
  trovik::platform::AdColor _backGroundColor{0, 0, 0, 0};

  std::string _adID;
  static constexpr const char* _adPlacement = "Banner";

  void Initialize(const std::string& iOSID, const std::string& androidID) override;
  void Show() override;
  void Hide() override;

  // Handlers of the SDK's banner events (every banner event: the adapter
  // holds one banner unit).
  virtual void OnBannerAdLoadedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const trovik::platform::AdErrorInfo& error);
  virtual void OnBannerAdClickedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnBannerAdExpandedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnBannerAdCollapsedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);

 private:
  trovik::Life life_;
};

// Behaves exactly like MaxBannar.
class GAMaxBanner : public MaxBannar {};

class MaxMRec : public MRecAd {
 public:
  // Authored.
  trovik::platform::AdViewPosition _adViewPosition = trovik::platform::AdViewPosition::TopLeft;

  std::string _adID;

  void Initialize(const std::string& iOSID, const std::string& androidID) override;
  void Show() override;
  void Hide() override;

  virtual void OnMRecRevenuePaidEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);

 private:
  trovik::Life life_;
};

}  // namespace Veltmor::SDKManagement::Runtime
