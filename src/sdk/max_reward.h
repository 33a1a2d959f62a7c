// The rewarded unit of the mediation SDK: keeps one rewarded ad loaded, shows
// it on request, tells the caller separately when the reward is granted and
// when the ad closes, reloads, and reports shows, rewards and revenue.
//
// Each callback of a Show runs at most once, when and if its event arrives, in
// the order the SDK delivers the two events; a new Show drops the callbacks of
// the previous one. A display failure counts as a close without reward: the
// close callback runs (callers resume what they paused before the show).
#pragma once

#include <optional>
#include <string>

#include "engine/life.h"
#include "engine/task.h"
#include "platform/ad_mediation_sdk.h"
#include "sdk/ad_unit_bases.h"

namespace Veltmor::SDKManagement::Runtime {

class MaxReward : public RewardAd {
 public:
  static constexpr float LoadRetrySeconds = 3.0f;

  Action _rewardClose;     // the pending close callback; empty when none
  Action _rewardReceieve;  // the pending reward callback; empty when none
  std::string _adID;
  // The placement the SDK reported for the ad on screen; keys the display timer.
  std::optional<std::string> _placementID;
  static constexpr const char* _adPlacement = "Reward";

  void Initialize(const std::string& iOSID, const std::string& androidID) override;
  // Does not test readiness: callers ask Ready first.
  void Show(Action rewardAction, Action closeAction) override;
  bool Ready() override;

  virtual void OnRewardedAdLoadedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const trovik::platform::AdErrorInfo& error);
  virtual void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const trovik::platform::AdErrorInfo& error,
                                                const trovik::platform::AdInfo& adInfo);
  virtual void OnRewardedAdClickedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnRewardedAdHiddenEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const trovik::platform::AdReward& reward,
                                               const trovik::platform::AdInfo& adInfo);
  virtual void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  void OnApplicationPause(bool paused);

 private:
  void RequestLoad();
  // Takes the pending close callback (so it runs once) and runs it.
  void RunClose();
  trovik::Task<void> LoadAfterRetryDelay();

  trovik::Life life_;
};

// Behaves exactly like MaxReward.
class GAMaxReward : public MaxReward {};

}  // namespace Veltmor::SDKManagement::Runtime
