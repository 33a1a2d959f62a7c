// The game's side of the ads facade: what the stage controller, the rewarded
// buttons and the endings call. Every operation forwards to MobileAdsManager.
#pragma once

#include "sdk/mobile_ads_manager.h"

namespace TrovikEditor {

class MobileAdsManagerAdapter {
 public:
  using Action = Veltmor::SDKManagement::Runtime::Action;

  static void ShowBanner();
  static void HideBanner();
  static void ShowMRec();
  static void HideMRec();
  static void ShowInter(Action closeAction);
  static void ShowReward(Action rewardAction, Action closeAction);
  static bool IsReadyInter();
  static bool IsReadyReward();
};

}  // namespace TrovikEditor
