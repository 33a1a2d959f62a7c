// The ad provider of the desktop game: there is no ad network on a desktop, so
// no ad is ever shown and the player loses nothing by it. A rewarded video is
// always "ready" and grants its reward as if watched to the end; an
// interstitial closes as soon as it is asked for. Rewards and closes run on the
// next frame (Update), as a real provider's callbacks arrive after the request
// returns. Banners and MRECs are nothing. Every request is one "SDK" line in the
// debug log, as in the headless runner.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "backends/headless/sdk_call_log.h"
#include "sdk/mobile_ads_sdk_adapter.h"

namespace trovik::window {

class DesktopAdsAdapter : public Veltmor::SDKManagement::Runtime::MobileAdsSDKAdapter {
 public:
  using Action = Veltmor::SDKManagement::Runtime::Action;
  explicit DesktopAdsAdapter(std::shared_ptr<headless::SdkCallLog> log) : log_(std::move(log)) {}

  void Initialize() override { Record("Initialize"); }
  void HideBanner() override { Record("HideBanner"); }
  void ShowBanner() override { Record("ShowBanner"); }
  void ShowMRec() override { Record("ShowMRec"); }
  void HideMRec() override { Record("HideMRec"); }
  void ShowInter(Action closeAction) override;
  void ShowReward(Action rewardAction, Action closeAction) override;
  bool IsReadyReward() override { return true; }
  bool IsReadyInter() override { return true; }
  void ResetInterval() override { Record("ResetInterval"); }

  // Once per frame: runs the rewards and closes of the ads asked for since.
  void Update();

 private:
  void Record(const char* operation);

  std::shared_ptr<headless::SdkCallLog> log_;
  std::vector<Action> due_;
};

}  // namespace trovik::window
