// The test analytics SDKs: progression analytics, the two attribution SDKs,
// app analytics and the social SDK. Each records every call in the run's SDK
// call log; the events they receive go to the event store.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_revenue_attribution_sdk.h"
#include "platform/app_analytics_sdk.h"
#include "platform/attribution_sdk.h"
#include "platform/progression_analytics_sdk.h"
#include "platform/social_sdk.h"

namespace trovik::testsdk {

class TestSdkWorld;

// Holds the switches, the timers and the readiness of the remote configuration. Being initialized
// and having the configuration are separate steps, the second following the first by the start-up
// delay.
class TestProgressionAnalyticsSdk : public platform::ProgressionAnalyticsSdk {
 public:
  static constexpr const char* InterfaceName = "ProgressionAnalyticsSdk";
  explicit TestProgressionAnalyticsSdk(TestSdkWorld& world) : world_(world) {}

  void NewDesignEvent(const std::string& eventId) override;
  void Initialize() override;
  void SetEnabledEventSubmission(bool enabled) override;
  void SubscribeMediationImpressions() override;
  void NewProgressionEvent(platform::ProgressionStatus status, const std::string& progression) override;
  void NewAdEvent(const platform::AdEvent& event) override;
  void StartTimer(const std::string& key) override;
  void PauseTimer(const std::string& key) override;
  void ResumeTimer(const std::string& key) override;
  long long StopTimer(const std::string& key) override;
  void SetCustomDimension01(const std::string& dimension) override;
  void SetCustomDimension02(const std::string& dimension) override;
  void SetCustomDimension03(const std::string& dimension) override;
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key,
                                                           const std::optional<std::string>& defaultValue) override;
  // Stays false until the delivery started by Initialize arrives; until then the two remote
  // configuration getters give the default or nullopt. Unlike the SDK's actions, this query is not
  // logged.
  bool IsRemoteConfigsReady() override { return remoteConfigsReady_; }
  std::optional<std::string> GetRemoteConfigsContentAsString() override;

  // True as soon as Initialize has returned without throwing, even when the configuration is still
  // on its way.
  bool initialized() const { return initialized_; }
  bool submissionEnabled() const { return submissionEnabled_; }
  bool subscribedToImpressions() const { return subscribed_; }

 private:
  // A stopwatch that can pause. While it runs, its total is accumulated plus the time since
  // startedAt; while it is paused, accumulated alone is the total.
  struct Timer {
    // Game time in seconds at which the current running span began, set by a start or a resume; it
    // has no meaning while paused.
    double startedAt = 0;
    double accumulated = 0;  // seconds before the last pause
    bool paused = false;
  };
  // Whether an event now would be sent on (started and allowed).
  bool submitting() const { return initialized_ && submissionEnabled_; }
  // Logs and stores a dimension for slots 1 to 3; the value is not kept in this object.
  void SetCustomDimension(int slot, const std::string& dimension);

  // The world owns this object and outlives it, so a plain reference is enough. The same holds for
  // the other SDKs below.
  TestSdkWorld& world_;
  bool initialized_ = false;
  bool submissionEnabled_ = true;  // the SDK's own default
  bool subscribed_ = false;
  // Set by a delayed callback and never cleared.
  bool remoteConfigsReady_ = false;
  // An entry exists from StartTimer until StopTimer, whether it is running or paused.
  std::map<std::string, Timer> timers_;
};

// The second attribution SDK (custom events).
class TestAttributionSdk : public platform::AttributionSdk {
 public:
  static constexpr const char* InterfaceName = "AttributionSdk";
  explicit TestAttributionSdk(TestSdkWorld& world) : world_(world) {}

  void SendEvent(const std::string& eventName) override;
  void UseApiKey(const std::string& apiKey) override;
  void SetAppStoreType(int appStoreType) override;
  void OptIn() override;
  void OptOut() override;
  void Connect() override;
  void SubscribeMediationImpressions() override;

  // Empty until OptIn or OptOut is called, so a test can tell a missing choice from a refusal.
  std::optional<bool> optedIn() const { return optedIn_; }
  bool connected() const { return connected_; }

 private:
  TestSdkWorld& world_;
  // Only whether the key was non-empty is remembered, never the key itself.
  bool keyGiven_ = false;
  std::optional<bool> optedIn_;
  // A copy of keyGiven_ made by the last Connect, so it does not follow later key changes.
  bool connected_ = false;
};

// The first attribution SDK (ad-revenue reports).
class TestAdRevenueAttributionSdk : public platform::AdRevenueAttributionSdk {
 public:
  static constexpr const char* InterfaceName = "AdRevenueAttributionSdk";
  explicit TestAdRevenueAttributionSdk(TestSdkWorld& world) : world_(world) {}

  void Start() override;
  void SetPartnerDataSharing(bool enabled) override;
  void TrackAdRevenue(const platform::AdRevenueReport& report) override;

  bool started() const { return started_; }
  // Empty when the game never made the choice, which is not the same as false.
  std::optional<bool> partnerDataSharing() const { return sharing_; }

 private:
  TestSdkWorld& world_;
  bool started_ = false;
  std::optional<bool> sharing_;
};

// App analytics, whose default app exists only after a dependency check has delivered the status
// Available. Collection and user properties can be set at any time and are accepted without that
// check.
class TestAppAnalyticsSdk : public platform::AppAnalyticsSdk {
 public:
  static constexpr const char* InterfaceName = "AppAnalyticsSdk";
  explicit TestAppAnalyticsSdk(TestSdkWorld& world) : world_(world) {}

  void CheckAndFixDependencies(std::function<void(platform::DependencyStatus)> done) override;
  bool HasDefaultApp() const override { return hasDefaultApp_; }
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  std::optional<bool> collectionEnabled() const { return collection_; }
  const std::map<std::string, std::string>& userProperties() const { return properties_; }

 private:
  TestSdkWorld& world_;
  bool hasDefaultApp_ = false;
  // Empty until the first call of the setter; no default is assumed here.
  std::optional<bool> collection_;
  std::map<std::string, std::string> properties_;
};

// The social SDK, which becomes initialized when its delayed start-up arrives and not when Init
// returns, except in immediate mode, where both happen within the call. The other calls do not
// require it.
class TestSocialSdk : public platform::SocialSdk {
 public:
  static constexpr const char* InterfaceName = "SocialSdk";
  explicit TestSocialSdk(TestSdkWorld& world) : world_(world) {}

  void Init(std::function<void()> onInitComplete) override;
  void ActivateApp() override;
  void SetAutoLogAppEventsEnabled(bool enabled) override;
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override;

  bool initialized() const { return initialized_; }
  std::optional<bool> autoLogAppEvents() const { return autoLog_; }

 private:
  TestSdkWorld& world_;
  bool initialized_ = false;
  // Empty until the game sets it, so an untouched switch can be told from one turned off.
  std::optional<bool> autoLog_;
};

}  // namespace trovik::testsdk
