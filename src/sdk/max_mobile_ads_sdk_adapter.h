// The ads adapter for the mediation SDK: four authored unit ids per platform
// and up to four unit assets, one per ad format. A missing unit makes its
// operations do nothing and its readiness false.
#pragma once

#include <memory>
#include <string>

#include "sdk/ad_unit_bases.h"
#include "sdk/mobile_ads_sdk_adapter.h"

namespace Veltmor::SDKManagement::Runtime {

class MaxMobileAdsSDKAdapter : public MobileAdsSDKAdapter {
 public:
  // Authored unit ids.
  std::string _androidInterID, _androidBannerID, _androidRewardID, _androidMRecID;
  std::string _iOSInterID, _iOSBannerID, _iOSRewardID, _iOSMRecID;
  // Authored units, each optional.
  std::shared_ptr<InterAd> _interAd;
  std::shared_ptr<RewardAd> _rewardAd;
  std::shared_ptr<BannarAd> _bannarAd;
  std::shared_ptr<MRecAd> _mRecAd;

  // Initialises the units that are set: interstitial, rewarded, banner, MREC.
  void Initialize() override;
  void HideBanner() override;
  void ShowBanner() override;
  void ShowMRec() override;
  void HideMRec() override;
  void ShowInter(Action closeAction) override;
  void ShowReward(Action rewardAction, Action closeAction) override;
  bool IsReadyReward() override;
  bool IsReadyInter() override;
  // Restarts the interval of an interval interstitial; nothing for another kind.
  void ResetInterval() override;
};

}  // namespace Veltmor::SDKManagement::Runtime
