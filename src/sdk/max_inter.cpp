/*
 * Runs an interstitial ad unit: loading, showing, reporting and the close callbacks. Initialize
 * subscribes to the mediation SDK's events and asks for the first ad; from then on the events
 * drive the cycle, with a new load after each display, failed display or close and a delayed one
 * after a failed load. Show only queues the callback, which runs when the ad is hidden or fails to
 * display. MaxIntervalInter adds a waiting time between ads by putting its own action in the same
 * queue.
 */
#include "sdk/max_inter.h"

#include "engine/app_events.h"
#include "sdk/ad_reports.h"
#include "sdk/sdk_service.h"

namespace Veltmor::SDKManagement::Runtime {

namespace platform = trovik::platform;

// --- MaxInter ---------------------------------------------------------------------------

void MaxInter::Initialize(const std::string& iOSID, const std::string& androidID) {
  // The id has to be set before RequestLoad below, which passes it to the SDK.
  _adID = RunsOnApplePlatform() ? iOSID : androidID;
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) {
    auto& events = sdk->events();
    using Info = platform::AdInfo;
    using Error = platform::AdErrorInfo;
    // The handlers capture a bare this, so they are wrapped together with life_. They are added
    // before the first load so that its result finds them in place.
    events.interstitialLoaded.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnInterstitialLoadedEvent(id, i); }));
    events.interstitialLoadFailed.Add(
        WhileAlive(life_, [this](const std::string& id, const Error& e) { OnInterstitialLoadFailedEvent(id, e); }));
    events.interstitialDisplayed.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnInterstitialDisplayedEvent(id, i); }));
    events.interstitialDisplayFailed.Add(WhileAlive(
        life_,
        [this](const std::string& id, const Error& e, const Info& i) { InterstitialFailedToDisplayEvent(id, e, i); }));
    events.interstitialHidden.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnInterstitialHiddenEvent(id, i); }));
    events.interstitialClicked.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnInterstitialClickedEvent(id, i); }));
    events.interstitialRevenuePaid.Add(
        WhileAlive(life_, [this](const std::string& id, const Info& i) { OnInterstitialRevenuePaidEvent(id, i); }));
  }
  RequestLoad();
  trovik::AppEvents::Get().AddPauseListener(life_, [this](bool paused) { OnApplicationPause(paused); });
}

void MaxInter::Show(Action closeAction) {
  // Queued before the SDK is called, so an event raised during that call already finds the action.
  _interClose.push_back(std::move(closeAction));
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->ShowInterstitial(_adID);
}

bool MaxInter::Ready() {
  auto* sdk = SdkService<platform::AdMediationSdk>();
  return sdk && sdk->IsInterstitialReady(_adID);
}

void MaxInter::RequestLoad() {
  if (auto* sdk = SdkService<platform::AdMediationSdk>()) sdk->LoadInterstitial(_adID);
}

// The list is swapped out first because an action may call Show again. Its new entry then lands in
// the emptied list and waits for the next close, instead of changing the vector being looped over.
// Empty actions are skipped.
void MaxInter::RunCloseActions() {
  std::vector<Action> closing;
  closing.swap(_interClose);
  for (auto& action : closing)
    if (action) action();
}

// The delay is the same after each failure, and a load that fails again starts the next wait.
trovik::Task<void> MaxInter::LoadAfterRetryDelay() {
  co_await trovik::WaitSeconds{LoadRetrySeconds};
  RequestLoad();
}

void MaxInter::OnInterstitialLoadedEvent(const std::string&, const platform::AdInfo&) {}

void MaxInter::OnInterstitialLoadFailedEvent(const std::string&, const platform::AdErrorInfo&) {
  StartSdkTask(life_, LoadAfterRetryDelay());
}

void MaxInter::OnInterstitialDisplayedEvent(const std::string&, const platform::AdInfo& adInfo) {
  // The next ad is requested while this one is still on screen.
  RequestLoad();
  // A set _placementID marks an ad on display; it is also the key of the timer, which
  // OnApplicationPause and the hidden event use.
  _placementID = adInfo.placement;
  if (auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>()) sdk->StartTimer(*_placementID);
}

void MaxInter::InterstitialFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo&,
                                                const platform::AdInfo&) {
  // The caller's close callback still runs, so a caller waiting for the close goes on.
  RunCloseActions();
  RequestLoad();
}

void MaxInter::OnInterstitialHiddenEvent(const std::string&, const platform::AdInfo&) {
  RunCloseActions();
  RequestLoad();
  // Stays 0 when there is no analytics SDK or no display event came first.
  long long duration = 0;
  auto* analytics = SdkService<platform::ProgressionAnalyticsSdk>();
  if (analytics && _placementID) duration = analytics->StopTimer(*_placementID);
  SendAdEvent(platform::AdAction::Show, platform::AdType::Interstitial, _adPlacement, duration);
  // Cleared only after StopTimer has used it. From here a pause of the application touches no
  // timer.
  _placementID.reset();
}

void MaxInter::OnInterstitialClickedEvent(const std::string&, const platform::AdInfo&) {
  SendAdEvent(platform::AdAction::Clicked, platform::AdType::Interstitial, _adPlacement);
}

void MaxInter::OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& adInfo) {
  SendAdRevenueReport(AdFormat::Interstitial, adUnitId, adInfo);
}

// Time spent in the background during an ad is kept out of the reported duration.
void MaxInter::OnApplicationPause(bool paused) {
  if (!_placementID) return;
  auto* sdk = SdkService<platform::ProgressionAnalyticsSdk>();
  if (!sdk) return;
  if (paused)
    sdk->PauseTimer(*_placementID);
  else
    sdk->ResumeTimer(*_placementID);
}

// --- MaxIntervalInter -------------------------------------------------------------------

void MaxIntervalInter::Initialize(const std::string& iOSID, const std::string& androidID) {
  _cancellationToken.emplace();
  // Holds back the first ad too, until one full interval has passed.
  if (_isWaitStart) {
    _isInterval = true;
    StartWaitInterval(_cancellationToken->token());
  }
  MaxInter::Initialize(iOSID, androidID);
}

void MaxIntervalInter::Show(Action closeAction) {
  _isInterval = true;
  // The interval starts at the close, before the caller's callback runs. It
  // uses the source current now: a later ResetInterval ends it too.
  trovik::CancellationToken token = _cancellationToken ? _cancellationToken->token() : trovik::CancellationToken{};
  // This entry precedes the caller's, and the queue runs front to back, so the wait is already
  // under way in the callback. A failed display runs the queue as well, so _isInterval does not
  // stay set for want of a close.
  _interClose.push_back([this, token] { StartWaitInterval(token); });
  MaxInter::Show(std::move(closeAction));
}

bool MaxIntervalInter::Ready() { return MaxInter::Ready() && !_isInterval; }

void MaxIntervalInter::ResetInterval() {
  _isInterval = true;
  // The old wait is cancelled before the source is replaced; otherwise it could end early and
  // clear _isInterval during the new one.
  if (_cancellationToken) _cancellationToken->Cancel();
  _cancellationToken.emplace();
  StartWaitInterval(_cancellationToken->token());
}

// The new time applies at once: a wait in progress is dropped and a full one begins.
void MaxIntervalInter::SetTime(int time) {
  _interval = time;
  ResetInterval();
}

trovik::Task<void> MaxIntervalInter::WaitInterval(trovik::CancellationToken token) {
  const bool elapsed = co_await trovik::Delay(static_cast<float>(_interval), token);
  // A cancelled wait leaves the flag set, since the wait that replaced it will clear it.
  if (elapsed) _isInterval = false;
}

void MaxIntervalInter::StartWaitInterval(trovik::CancellationToken token) {
  StartSdkTask(life_, WaitInterval(std::move(token)));
}

}  // namespace Veltmor::SDKManagement::Runtime
