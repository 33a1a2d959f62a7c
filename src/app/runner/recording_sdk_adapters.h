// Headless stand-ins for the ad-mediation and analytics providers, bound to
// the game's ads and analytics facades for a run. Every call that changes
// something reaches the run's SDK call log as "MobileAds.<operation>" or
// "Analytics.<operation>"; readiness and remote-config queries are answered
// without a line.
//
// No ad is ready until the script says so. A shown interstitial or rewarded
// video stays open until the script closes it (or grants the reward), as a
// player watching it would; an interstitial requested while none is ready
// fails to display and its close action runs at once.
#pragma once

#include <memory>
#include <string>

#include "backends/headless/sdk_call_log.h"
#include "sdk/analytics_sdk_adapter.h"
#include "sdk/mobile_ads_sdk_adapter.h"

namespace trovik::runner {

class RecordingAdsAdapter : public Veltmor::SDKManagement::Runtime::MobileAdsSDKAdapter {
 public:
  using Action = Veltmor::SDKManagement::Runtime::Action;
  static constexpr const char* InterfaceName = "MobileAds";

  explicit RecordingAdsAdapter(std::shared_ptr<headless::SdkCallLog> log) : log_(std::move(log)) {}

  void Initialize() override;
  void HideBanner() override;
  void ShowBanner() override;
  void ShowMRec() override;
  void HideMRec() override;
  void ShowInter(Action closeAction) override;
  void ShowReward(Action rewardAction, Action closeAction) override;
  // An ad on screen has been used up; the next one is ready once it closes.
  bool IsReadyReward() override { return ready_ && !showing(); }
  bool IsReadyInter() override { return ready_ && !showing(); }
  void ResetInterval() override;

  // Script controls.
  void setReady(bool ready) { ready_ = ready; }
  bool ready() const { return ready_; }
  // Whether an interstitial or rewarded video is on screen.
  bool showing() const { return static_cast<bool>(close_); }
  // Grants the open rewarded video's reward; false when none is open.
  bool GrantReward();
  // Closes the open ad, running its close action; false when none is open.
  bool Close();

 private:
  void Record(const char* operation);

  std::shared_ptr<headless::SdkCallLog> log_;
  bool ready_ = false;
  Action reward_;
  Action close_;
};

class RecordingAnalyticsAdapter : public Veltmor::SDKManagement::Runtime::AnalyticsSDKAdapter {
 public:
  static constexpr const char* InterfaceName = "Analytics";

  explicit RecordingAnalyticsAdapter(std::shared_ptr<headless::SdkCallLog> log) : log_(std::move(log)) {}

  void StartEvent(int stageNo) override { Record("StartEvent", stageNo); }
  void FailedEvent(int stageNo) override { Record("FailedEvent", stageNo); }
  void CompleteEvent(int stageNo) override { Record("CompleteEvent", stageNo); }
  void DesignEvent(const std::string& name) override { Record("DesignEvent", name); }
  void StartEvent(const std::string& name) override { Record("StartEvent", name); }
  void FailedEvent(const std::string& name) override { Record("FailedEvent", name); }
  void CompleteEvent(const std::string& name) override { Record("CompleteEvent", name); }
  void SetCustomDimension01(const std::string& d) override { Record("SetCustomDimension01", d); }
  void SetCustomDimension02(const std::string& d) override { Record("SetCustomDimension02", d); }
  void SetCustomDimension03(const std::string& d) override { Record("SetCustomDimension03", d); }
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string&) override { return std::nullopt; }
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string&, const std::string& d) override {
    return d;
  }
  bool IsRemoteConfigsReady() override { return false; }
  std::optional<std::string> GetRemoteConfigsContentAsString() override { return std::nullopt; }

 private:
  template <class T>
  void Record(const char* operation, const T& value) {
    log_->Record(InterfaceName, operation, nlohmann::json::array({value}));
  }

  std::shared_ptr<headless::SdkCallLog> log_;
};

}  // namespace trovik::runner
