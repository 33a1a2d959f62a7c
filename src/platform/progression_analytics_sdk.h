// The progression-analytics SDK: progression, design and ad events, display
// timers, custom dimensions and remote configuration. The analytics facade's
// adapter and the ad units call it; the stage flow calls `NewDesignEvent`
// directly for its revenue report. Reached through
// engine.service<ProgressionAnalyticsSdk>(); absent means the SDK is not
// there and the call is skipped.
//
// Codes follow the SDK's published enumerations.
#pragma once

#include <optional>
#include <string>

namespace trovik::platform {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class AdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4 };
enum class AdType { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6 };
enum class AdError { Undefined = 0, Unknown = 1, Offline = 2, NoFill = 3, InternalError = 4, InvalidRequest = 5, UnableToPrecache = 6 };

// One ad event: a show of a full-screen ad carries its duration, a failed
// show its no-ad reason.
struct AdEvent {
  AdAction action = AdAction::Undefined;
  AdType adType = AdType::Undefined;
  std::string adSdkName;
  std::string adPlacement;
  std::optional<long long> duration;
  std::optional<AdError> noAdReason;
};

class ProgressionAnalyticsSdk {
 public:
  virtual ~ProgressionAnalyticsSdk() = default;
  // A design event with this id and no value.
  virtual void NewDesignEvent(const std::string& eventId) = 0;

  // Starts the SDK (its configured object made and initialised).
  virtual void Initialize() {}
  // Whether events are sent on (the user's consent).
  virtual void SetEnabledEventSubmission(bool /*enabled*/) {}
  // Makes the SDK take the ad-mediation SDK's impression-level revenue data.
  virtual void SubscribeMediationImpressions() {}

  virtual void NewProgressionEvent(ProgressionStatus /*status*/, const std::string& /*progression*/) {}
  virtual void NewAdEvent(const AdEvent& /*event*/) {}

  // Named timers for how long a full-screen ad stays on screen; `StopTimer`
  // answers the elapsed milliseconds (pauses excluded) and forgets the timer.
  virtual void StartTimer(const std::string& /*key*/) {}
  virtual void PauseTimer(const std::string& /*key*/) {}
  virtual void ResumeTimer(const std::string& /*key*/) {}
  virtual long long StopTimer(const std::string& /*key*/) { return 0; }

  virtual void SetCustomDimension01(const std::string& /*dimension*/) {}
  virtual void SetCustomDimension02(const std::string& /*dimension*/) {}
  virtual void SetCustomDimension03(const std::string& /*dimension*/) {}

  // The remote-configuration value for `key`, or `defaultValue` (absent when
  // none is given and the key is unknown).
  virtual std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& /*key*/,
                                                                   const std::optional<std::string>& defaultValue) {
    return defaultValue;
  }
  virtual bool IsRemoteConfigsReady() { return false; }
  virtual std::optional<std::string> GetRemoteConfigsContentAsString() { return std::nullopt; }
};

}  // namespace trovik::platform
