// The interstitial units of the mediation SDK. MaxInter keeps one interstitial
// loaded, shows it on request, runs the callers' close callbacks when it
// closes (or fails to display), reloads, and reports shows, clicks and revenue.
// MaxIntervalInter adds a gate: after an interstitial closes, the unit is not
// ready until _interval seconds have passed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/life.h"
#include "engine/task.h"
#include "platform/ad_mediation_sdk.h"
#include "sdk/ad_unit_bases.h"

namespace Veltmor::SDKManagement::Runtime {

class MaxInter : public InterAd {
 public:
  // A failed load is retried after this long, once per failure, without limit.
  static constexpr float LoadRetrySeconds = 3.0f;

  // The pending close callbacks, run in the order added; empty when nothing shows.
  std::vector<Action> _interClose;
  std::string _adID;
  static constexpr const char* _adPlacement = "Interstitial";
  // The placement the SDK reported for the ad on screen; keys the display timer.
  std::optional<std::string> _placementID;

  void Initialize(const std::string& iOSID, const std::string& androidID) override;
  // Does not test readiness: callers ask Ready first.
  void Show(Action closeAction) override;
  bool Ready() override;

  // Handlers of the SDK's interstitial events (every interstitial event: the
  // adapter holds one interstitial unit).
  virtual void OnInterstitialLoadedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnInterstitialDisplayedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const trovik::platform::AdErrorInfo& error);
  virtual void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const trovik::platform::AdErrorInfo& error,
                                                const trovik::platform::AdInfo& adInfo);
  virtual void OnInterstitialHiddenEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnInterstitialClickedEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  virtual void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const trovik::platform::AdInfo& adInfo);
  // The app-pause notification: the display timer does not count a pause.
  void OnApplicationPause(bool paused);

 protected:
  void RequestLoad();
  // Runs the pending close callbacks; callbacks added meanwhile wait for the next close.
  void RunCloseActions();
  // Owns the unit's routines and subscriptions.
  trovik::Life life_;

 private:
  trovik::Task<void> LoadAfterRetryDelay();
};

class MaxIntervalInter : public MaxInter {
 public:
  // Authored: seconds from a close until the unit is ready again.
  int _interval = 0;
  // Authored: the interval already runs from initialisation.
  bool _isWaitStart = false;
  // The gate: true while an interval runs or an interstitial is on screen.
  bool _isInterval = false;
  // The source shared by the interval waits now running.
  std::optional<trovik::CancellationSource> _cancellationToken;

  void Initialize(const std::string& iOSID, const std::string& androidID) override;
  void Show(Action closeAction) override;
  bool Ready() override;

  // Closes the gate and starts a fresh interval, ending every running wait.
  void ResetInterval();
  void SetTime(int time);
  // One interval wait; opens the gate unless canceled.
  trovik::Task<void> WaitInterval(trovik::CancellationToken token);

 private:
  void StartWaitInterval(trovik::CancellationToken token);
};

// Behave exactly like their bases.
class GAMaxInter : public MaxInter {};
class GAMaxIntervalInter : public MaxIntervalInter {};

}  // namespace Veltmor::SDKManagement::Runtime
