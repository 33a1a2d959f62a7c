// What an ad provider must offer the ads facade. A provider's adapter is bound
// to the facade at start-up; until then the facade does nothing.
#pragma once

#include <functional>

namespace Veltmor::SDKManagement::Runtime {

// A parameterless callback supplied by the caller of an ad operation.
using Action = std::function<void()>;

class MobileAdsSDKAdapter {
 public:
  virtual ~MobileAdsSDKAdapter() = default;
  virtual void Initialize() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowMRec() = 0;
  virtual void HideMRec() = 0;
  // `closeAction` runs once when the interstitial closes or fails to display.
  virtual void ShowInter(Action closeAction) = 0;
  // `rewardAction` runs when the reward is granted, `closeAction` when the ad closes.
  virtual void ShowReward(Action rewardAction, Action closeAction) = 0;
  virtual bool IsReadyReward() = 0;
  virtual bool IsReadyInter() = 0;
  virtual void ResetInterval() = 0;
};

}  // namespace Veltmor::SDKManagement::Runtime
