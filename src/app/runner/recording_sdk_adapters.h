// The runner's view of the game's two facades: decorators around the adapters
// the start-up binds, writing every call that changes something to the run's
// SDK call log as "MobileAds.<operation>" or "Analytics.<operation>" and then
// (or, for analytics, first) handing it to the adapter they wrap. Readiness
// and remote-config queries are answered by the wrapped adapter without a line.
//
// An ads line is written before the adapter acts, so "SDK MobileAds.Initialize"
// comes before the units' first loads. An analytics line is written once the
// adapter has passed the event on, so the facade's line sits right before
// whatever the game reports next (the revenue design event after a clear).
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
  using Inner = Veltmor::SDKManagement::Runtime::MobileAdsSDKAdapter;
  static constexpr const char* InterfaceName = "MobileAds";

  RecordingAdsAdapter(std::shared_ptr<Inner> inner, std::shared_ptr<headless::SdkCallLog> log)
      : inner_(std::move(inner)), log_(std::move(log)) {}

  void Initialize() override;
  void HideBanner() override;
  void ShowBanner() override;
  void ShowMRec() override;
  void HideMRec() override;
  void ShowInter(Action closeAction) override;
  void ShowReward(Action rewardAction, Action closeAction) override;
  bool IsReadyReward() override { return inner_ && inner_->IsReadyReward(); }
  bool IsReadyInter() override { return inner_ && inner_->IsReadyInter(); }
  void ResetInterval() override;

  const std::shared_ptr<Inner>& inner() const { return inner_; }

 private:
  void Record(const char* operation);

  std::shared_ptr<Inner> inner_;
  std::shared_ptr<headless::SdkCallLog> log_;
};

class RecordingAnalyticsAdapter : public Veltmor::SDKManagement::Runtime::AnalyticsSDKAdapter {
 public:
  using Inner = Veltmor::SDKManagement::Runtime::AnalyticsSDKAdapter;
  static constexpr const char* InterfaceName = "Analytics";

  RecordingAnalyticsAdapter(std::shared_ptr<Inner> inner, std::shared_ptr<headless::SdkCallLog> log)
      : inner_(std::move(inner)), log_(std::move(log)) {}

  void StartEvent(int stageNo) override { Pass("StartEvent", stageNo, [&](Inner& a) { a.StartEvent(stageNo); }); }
  void FailedEvent(int stageNo) override { Pass("FailedEvent", stageNo, [&](Inner& a) { a.FailedEvent(stageNo); }); }
  void CompleteEvent(int stageNo) override {
    Pass("CompleteEvent", stageNo, [&](Inner& a) { a.CompleteEvent(stageNo); });
  }
  void DesignEvent(const std::string& name) override { Pass("DesignEvent", name, [&](Inner& a) { a.DesignEvent(name); }); }
  void StartEvent(const std::string& name) override { Pass("StartEvent", name, [&](Inner& a) { a.StartEvent(name); }); }
  void FailedEvent(const std::string& name) override { Pass("FailedEvent", name, [&](Inner& a) { a.FailedEvent(name); }); }
  void CompleteEvent(const std::string& name) override {
    Pass("CompleteEvent", name, [&](Inner& a) { a.CompleteEvent(name); });
  }
  void SetCustomDimension01(const std::string& d) override {
    Pass("SetCustomDimension01", d, [&](Inner& a) { a.SetCustomDimension01(d); });
  }
  void SetCustomDimension02(const std::string& d) override {
    Pass("SetCustomDimension02", d, [&](Inner& a) { a.SetCustomDimension02(d); });
  }
  void SetCustomDimension03(const std::string& d) override {
    Pass("SetCustomDimension03", d, [&](Inner& a) { a.SetCustomDimension03(d); });
  }
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) override {
    return inner_ ? inner_->GetRemoteConfigsValueAsString(key) : std::nullopt;
  }
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key, const std::string& d) override {
    return inner_ ? inner_->GetRemoteConfigsValueAsString(key, d) : std::optional<std::string>(d);
  }
  bool IsRemoteConfigsReady() override { return inner_ && inner_->IsRemoteConfigsReady(); }
  std::optional<std::string> GetRemoteConfigsContentAsString() override {
    return inner_ ? inner_->GetRemoteConfigsContentAsString() : std::nullopt;
  }

 private:
  template <class T, class Call>
  void Pass(const char* operation, const T& value, Call call) {
    if (inner_) call(*inner_);
    log_->Record(InterfaceName, operation, nlohmann::json::array({value}));
  }

  std::shared_ptr<Inner> inner_;
  std::shared_ptr<headless::SdkCallLog> log_;
};

}  // namespace trovik::runner
