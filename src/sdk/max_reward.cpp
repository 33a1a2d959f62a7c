/*
 * Takes a rewarded ad through load, show, close and reload, driven by SDK events. Show stores the
 * two callbacks, and the later events take them out and run them. _placementID is set when the ad
 * is displayed and cleared when it is hidden; in between it ties starting, pausing, resuming and
 * stopping to one analytics timer. A new load is requested after a hide, after a failed display
 * and, with a delay, after a failed load.
 */
#include "sdk/max_reward.h"

#include "engine/app_events.h"
#include "sdk/ad_reports.h"
#include "sdk/sdk_service.h"

namespace Veltmor::SDKManagement::Runtime {

namespace platform = trovik::platform;

void MaxReward::Initialize(const std::string& iOSID, const std::string& androidID) {
  _adID = RunsOnApplePlatform() ? iOSID : androidID;
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) {
    auto& events = sdk->events();
    using Info = platform::AdInfo;
    using Error = platform::AdErrorInfo;
    // All handlers are added before the first RequestLoad below, so its outcome cannot be missed.
    // They capture this, and life_ bounds them to the unit's lifetime. Each call of Initialize
    // adds them again, so it is meant to run once per unit.
    events.rewardedLoaded.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnRewardedAdLoadedEvent(id, i); }));
    events.rewardedLoadFailed.Add(
        WhileAlive(life_, [this](const std::string& id, const Error& e) { OnRewardedAdLoadFailedEvent(id, e); }));
    events.rewardedDisplayed.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnRewardedAdDisplayedEvent(id, i); }));
    events.rewardedDisplayFailed.Add(WhileAlive(life_, [this](const std::string& id, const Error& e, const Info& i) {
      OnRewardedAdFailedToDisplayEvent(id, e, i);
    }));
    events.rewardedClicked.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnRewardedAdClickedEvent(id, i); }));
    events.rewardedHidden.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnRewardedAdHiddenEvent(id, i); }));
    events.rewardedReceivedReward.Add(
        WhileAlive(life_, [this](const std::string& id, const platform::AdReward& r, const Info& i) {
          OnRewardedAdReceivedRewardEvent(id, r, i);
        }));
    events.rewardedRevenuePaid.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnRewardedAdRevenuePaidEvent(id, i); }));
  }
  RequestLoad();
  trovik::AppEvents::Get().AddPauseListener(life_, [this](bool paused) { OnApplicationPause(paused); });
}

void MaxReward::Show(Action rewardAction, Action closeAction) {
  // Both callbacks are stored before the SDK is asked to show, so an event raised during that call
  // already finds them.
  _rewardClose = std::move(closeAction);
  _rewardReceieve = std::move(rewardAction);
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->ShowRewardedAd(_adID);
}

bool MaxReward::Ready() {
  auto* sdk = SdkService<platform::AdMediationSdk>();
  return sdk && sdk->IsRewardedAdReady(_adID);
}

void MaxReward::RequestLoad() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->LoadRewardedAd(_adID);
}

void MaxReward::RunClose() {
  // The field is emptied before the call, so a close callback that calls Show again can store new
  // callbacks without having them wiped afterwards.
  Action close = std::exchange(_rewardClose, nullptr);
  if (close) close();
}

trovik::Task<void> MaxReward::LoadAfterRetryDelay() {
  co_await trovik::WaitSeconds{LoadRetrySeconds};
  RequestLoad();
}

void MaxReward::OnRewardedAdLoadedEvent(const std::string&, const platform::AdInfo&) {}

void MaxReward::OnRewardedAdLoadFailedEvent(const std::string&, const platform::AdErrorInfo&) {
  // Each failure starts one wait of LoadRetrySeconds. If the retry fails too, its event comes back
  // here, so repeated failures keep the requests at least 3 s apart without a loop.
  StartSdkTask(life_, LoadAfterRetryDelay());
}

void MaxReward::OnRewardedAdDisplayedEvent(const std::string&, const platform::AdInfo& adInfo) {
  _placementID = adInfo.placement;
  if (auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>()) sdk->StartTimer(*_placementID);
}

void MaxReward::OnRewardedAdFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo&,
                                                 const platform::AdInfo&) {
  RequestLoad();
  // Nothing was watched: no reward, but the close callback runs, as after
  // every show (the rewarded buttons resume their music there).
  _rewardReceieve = nullptr;
  RunClose();
}

void MaxReward::OnRewardedAdClickedEvent(const std::string&, const platform::AdInfo&) {}

void MaxReward::OnRewardedAdHiddenEvent(const std::string&, const platform::AdInfo&) {
  RequestLoad();
  // _rewardReceieve is left in place on purpose: the reward event may come after this one and must
  // still find its callback.
  RunClose();
  // The show is reported even when no timer ran; its duration is then 0.
  long long duration = 0;
  auto* analytics = SdkService<platform::ProgressionAnalyticsSdk>();
  if (analytics && _placementID) duration = analytics->StopTimer(*_placementID);
  SendAdEvent(platform::AdAction::Show, platform::AdType::RewardedVideo, _adPlacement, duration);
  _placementID.reset();
}

void MaxReward::OnRewardedAdReceivedRewardEvent(const std::string&, const platform::AdReward&,
                                                const platform::AdInfo&) {
  SendAdEvent(platform::AdAction::RewardReceived, platform::AdType::RewardedVideo, _adPlacement);
  // Taking the callback out first means a repeated reward event is reported again but grants
  // nothing more.
  Action reward = std::exchange(_rewardReceieve, nullptr);
  if (reward) reward();
}

void MaxReward::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo) {
  SendAdRevenueReport(AdFormat::Rewarded, adUnitId, adInfo);
}

void MaxReward::OnApplicationPause(bool paused) {
  // Without a placement no ad is on screen, so there is no timer to pause or resume.
  if (!_placementID) return;
  auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>();
  if (!sdk) return;
  if (paused)
    sdk->PauseTimer(*_placementID);
  else
    sdk->ResumeTimer(*_placementID);
}

}  // namespace Veltmor::SDKManagement::Runtime
