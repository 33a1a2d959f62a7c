// Small recording fakes of the outside-SDK interfaces of src/platform, for
// tests of the SDK layer. Every call that changes something is appended to one
// shared list ("Mediation.SetHasUserConsent true"), so a test can check the
// order across SDKs. Nothing happens by itself: the test raises the SDK's
// events and answers its callbacks, standing in for the SDK's later frames.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/ad_mediation_sdk.h"
#include "platform/ad_revenue_attribution_sdk.h"
#include "platform/app_analytics_sdk.h"
#include "platform/attribution_sdk.h"
#include "platform/progression_analytics_sdk.h"
#include "platform/social_sdk.h"

namespace trovik::test {

using SdkCalls = std::shared_ptr<std::vector<std::string>>;

inline const char* TrueFalse(bool b) { return b ? "true" : "false"; }

// Consent and ad calls are recorded, but queries are not: they answer from the public fields.
// InitializeSdk therefore leaves IsInitialized false until the test calls ReportInitialized or
// sets the field.
class FakeAdMediationSdk : public platform::AdMediationSdk {
 public:
  explicit FakeAdMediationSdk(SdkCalls calls) : calls_(std::move(calls)) {}

  platform::AdMediationEvents& events() override { return events_; }

  void SetSdkKey(const std::string& key) override {
    // The recorded text does not include the key, so a test that cares about its value reads this
    // field.
    sdkKey = key;
    Record("SetSdkKey");
  }
  void InitializeSdk() override { Record("InitializeSdk"); }
  bool IsInitialized() const override { return initialized; }
  platform::AdMediationConfiguration GetConfiguration() const override { return configuration; }
  void ShowCmpForExistingUser(std::function<void(const std::optional<std::string>&)> done) override {
    Record("ShowCmpForExistingUser");
    // Only the latest callback is kept. A second call before FinishCmp replaces the first one's
    // callback, which then never runs.
    cmpDone = std::move(done);
  }
  std::optional<bool> GetAdditionalConsentStatus(int providerId) const override {
    const auto it = consent.find(providerId);
    // A provider missing from the map is "unknown", which callers can tell apart from a stored
    // false.
    if (it == consent.end()) return std::nullopt;
    return it->second;
  }
  void SetHasUserConsent(bool v) override { Record(fmt::format("SetHasUserConsent {}", TrueFalse(v))); }
  void SetDoNotSell(bool v) override { Record(fmt::format("SetDoNotSell {}", TrueFalse(v))); }

  void CreateBanner(const std::string& id, platform::AdViewPosition p) override {
    // The position is recorded as its number: id "b" with a position of value 1 gives
    // "Mediation.CreateBanner b 1".
    Record(fmt::format("CreateBanner {} {}", id, static_cast<int>(p)));
  }
  void SetBannerBackgroundColor(const std::string& id, platform::AdColor c) override {
    Record(fmt::format("SetBannerBackgroundColor {} {} {} {} {}", id, c.r, c.g, c.b, c.a));
  }
  void ShowBanner(const std::string& id) override { Record("ShowBanner " + id); }
  void HideBanner(const std::string& id) override { Record("HideBanner " + id); }
  void CreateMRec(const std::string& id, platform::AdViewPosition p) override {
    Record(fmt::format("CreateMRec {} {}", id, static_cast<int>(p)));
  }
  void ShowMRec(const std::string& id) override { Record("ShowMRec " + id); }
  void HideMRec(const std::string& id) override { Record("HideMRec " + id); }

  void LoadInterstitial(const std::string& id) override { Record("LoadInterstitial " + id); }
  // Loading does not make an ad ready and showing does not use it up; the test edits the set
  // itself. Rewarded ads are looked up in the same set, so an id in it counts as ready for both
  // formats.
  bool IsInterstitialReady(const std::string& id) const override { return ready.count(id) > 0; }
  void ShowInterstitial(const std::string& id) override { Record("ShowInterstitial " + id); }
  void LoadRewardedAd(const std::string& id) override { Record("LoadRewardedAd " + id); }
  bool IsRewardedAdReady(const std::string& id) const override { return ready.count(id) > 0; }
  void ShowRewardedAd(const std::string& id) override { Record("ShowRewardedAd " + id); }

  // As the SDK does when its initialisation (and consent flow) is over.
  void ReportInitialized(platform::ConsentFlowUserGeography geography) {
    // The flag and the configuration are set before the event is raised, so a handler that asks
    // IsInitialized or GetConfiguration already gets the new answers.
    initialized = true;
    configuration.consentFlowUserGeography = geography;
    events_.sdkInitialized.Raise(configuration);
  }
  // Ends a re-opened consent flow; false when none was shown.
  bool FinishCmp(std::optional<std::string> error = std::nullopt) {
    if (!cmpDone) return false;
    // The callback is taken out and the member cleared before the call, because the callback may
    // open another consent flow; clearing afterwards would discard the new one. The explicit null
    // is needed since a moved-from std::function is not guaranteed to be empty.
    auto done = std::move(cmpDone);
    cmpDone = nullptr;
    done(error);
    return true;
  }
  // How many calls start with `prefix`.
  int Count(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the text. Arguments are
    // part of that text, so "SetHasUserConsent" counts both values while "SetHasUserConsent true"
    // counts one.
    for (const auto& c : *calls_)
      if (c.rfind("Mediation." + prefix, 0) == 0) ++n;
    return n;
  }

  bool initialized = false;
  platform::AdMediationConfiguration configuration;
  std::map<int, bool> consent;
  std::set<std::string> ready;  // unit ids whose ad is loaded
  std::string sdkKey;
  std::function<void(const std::optional<std::string>&)> cmpDone;

 private:
  void Record(const std::string& call) { calls_->push_back("Mediation." + call); }
  platform::AdMediationEvents events_;
  SdkCalls calls_;
};

// Events and settings go to the call list; timer calls and remote-config queries leave no entry
// there and work on the public fields instead.
class FakeProgressionAnalyticsSdk : public platform::ProgressionAnalyticsSdk {
 public:
  explicit FakeProgressionAnalyticsSdk(SdkCalls calls) : calls_(std::move(calls)) {}

  void NewDesignEvent(const std::string& id) override { Record("NewDesignEvent " + id); }
  void Initialize() override { Record("Initialize"); }
  void SetEnabledEventSubmission(bool v) override { Record(fmt::format("SetEnabledEventSubmission {}", TrueFalse(v))); }
  void SubscribeMediationImpressions() override { Record("SubscribeMediationImpressions"); }
  void NewProgressionEvent(platform::ProgressionStatus status, const std::string& progression) override {
    Record(fmt::format("NewProgressionEvent {} {}", static_cast<int>(status), progression));
  }
  void NewAdEvent(const platform::AdEvent& e) override {
    // The list keeps the event's content, which the recorded text leaves out. FakeSdks::ClearCalls
    // does not empty it, so its indexes can run ahead of the call list.
    adEvents.push_back(e);
    Record("NewAdEvent");
  }
  // Timers count the engine's time, pauses excluded.
  void StartTimer(const std::string& key) override { timers[key] = {Now(), 0, false, 0}; }
  void PauseTimer(const std::string& key) override {
    // Pausing a paused timer changes nothing. Overwriting pausedAt would make the first part of
    // the pause count as running time.
    if (auto it = timers.find(key); it != timers.end() && !it->second.paused) {
      it->second.paused = true;
      it->second.pausedAt = Now();
    }
  }
  void ResumeTimer(const std::string& key) override {
    if (auto it = timers.find(key); it != timers.end() && it->second.paused) {
      it->second.paused = false;
      // Only a finished pause is added here, so repeated pauses add up and resuming a running
      // timer has no effect.
      it->second.pausedFor += Now() - it->second.pausedAt;
    }
  }
  long long StopTimer(const std::string& key) override {
    const auto it = timers.find(key);
    if (it == timers.end()) return 0;
    // Ends a pause still open so that it is left out of the result: started at 10, paused at 12
    // and stopped at 15 gives 15 - 10 - 3 = 2 seconds, or 2000. ResumeTimer neither adds nor
    // erases entries, so the iterator stays valid.
    ResumeTimer(key);
    const double seconds = Now() - it->second.started - it->second.pausedFor;
    timers.erase(it);
    // Adding 0.5 before the cast rounds to the nearest millisecond: 1.2346 seconds is 1234.6, then
    // 1235.1, and is returned as 1235.
    return static_cast<long long>(seconds * 1000 + 0.5);
  }
  void SetCustomDimension01(const std::string& d) override { Record("SetCustomDimension01 " + d); }
  void SetCustomDimension02(const std::string& d) override { Record("SetCustomDimension02 " + d); }
  void SetCustomDimension03(const std::string& d) override { Record("SetCustomDimension03 " + d); }
  std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key,
                                                           const std::optional<std::string>& defaultValue) override {
    const auto it = remote.find(key);
    // remoteReady is not consulted, so a key placed in the map is answered even while
    // IsRemoteConfigsReady still says false. Without an entry the caller's default comes back,
    // which may itself be empty.
    return it == remote.end() ? defaultValue : std::optional<std::string>(it->second);
  }
  bool IsRemoteConfigsReady() override { return remoteReady; }
  std::optional<std::string> GetRemoteConfigsContentAsString() override {
    if (!remoteReady) return std::nullopt;
    // The text is fixed and does not reflect the entries of `remote`.
    return std::string("{remote}");
  }

  // All times are in seconds of engine time. pausedFor covers finished pauses only, and pausedAt
  // has meaning only while `paused` is true.
  struct Timer {
    double started;
    double pausedFor;
    bool paused;
    double pausedAt;
  };
  std::vector<platform::AdEvent> adEvents;
  std::map<std::string, Timer> timers;
  std::map<std::string, std::string> remote;
  bool remoteReady = false;

 private:
  static double Now() {
    // With no current engine the time is 0, so a timer both started and stopped without one
    // reports 0.
    Engine* e = Engine::Current();
    return e ? e->time() : 0;
  }
  void Record(const std::string& call) { calls_->push_back("Progression." + call); }
  SdkCalls calls_;
};

class FakeAttributionSdk : public platform::AttributionSdk {
 public:
  explicit FakeAttributionSdk(SdkCalls calls) : calls_(std::move(calls)) {}
  void SendEvent(const std::string& name) override { Record("SendEvent " + name); }
  void UseApiKey(const std::string& key) override {
    apiKey = key;
    Record("UseApiKey");
  }
  void SetAppStoreType(int t) override { Record(fmt::format("SetAppStoreType {}", t)); }
  void OptIn() override { Record("OptIn"); }
  void OptOut() override { Record("OptOut"); }
  void Connect() override { Record("Connect"); }
  void SubscribeMediationImpressions() override { Record("SubscribeMediationImpressions"); }
  std::string apiKey;

 private:
  void Record(const std::string& call) { calls_->push_back("Attribution." + call); }
  SdkCalls calls_;
};

class FakeAdRevenueAttributionSdk : public platform::AdRevenueAttributionSdk {
 public:
  explicit FakeAdRevenueAttributionSdk(SdkCalls calls) : calls_(std::move(calls)) {}
  void Start() override { Record("Start"); }
  void SetPartnerDataSharing(bool v) override { Record(fmt::format("SetPartnerDataSharing {}", TrueFalse(v))); }
  void TrackAdRevenue(const platform::AdRevenueReport& r) override {
    // The report is kept whole here, since the recorded text only says that a call was made.
    reports.push_back(r);
    Record("TrackAdRevenue");
  }
  std::vector<platform::AdRevenueReport> reports;

 private:
  void Record(const std::string& call) { calls_->push_back("AdRevenue." + call); }
  SdkCalls calls_;
};

class FakeAppAnalyticsSdk : public platform::AppAnalyticsSdk {
 public:
  explicit FakeAppAnalyticsSdk(SdkCalls calls) : calls_(std::move(calls)) {}
  void CheckAndFixDependencies(std::function<void(platform::DependencyStatus)> done) override {
    Record("CheckAndFixDependencies");
    pending = std::move(done);
  }
  bool HasDefaultApp() const override { return hasDefaultApp; }
  void SetAnalyticsCollectionEnabled(bool v) override {
    Record(fmt::format("SetAnalyticsCollectionEnabled {}", TrueFalse(v)));
  }
  void SetUserProperty(const std::string& n, const std::string& v) override {
    Record(fmt::format("SetUserProperty {} {}", n, v));
  }
  // Answers the dependency check; false when none is pending.
  bool Answer(platform::DependencyStatus status) {
    if (!pending) return false;
    // Set before the callback runs, so that the callback can already see the default app. Any
    // other status leaves the flag alone, so an earlier success is not undone.
    if (status == platform::DependencyStatus::Available) hasDefaultApp = true;
    // Emptied before the call, as in FinishCmp, so that a new check started from inside the
    // callback stays pending.
    auto done = std::move(pending);
    pending = nullptr;
    done(status);
    return true;
  }
  std::function<void(platform::DependencyStatus)> pending;
  bool hasDefaultApp = false;

 private:
  void Record(const std::string& call) { calls_->push_back("AppAnalytics." + call); }
  SdkCalls calls_;
};

class FakeSocialSdk : public platform::SocialSdk {
 public:
  explicit FakeSocialSdk(SdkCalls calls) : calls_(std::move(calls)) {}
  void Init(std::function<void()> onInitComplete) override {
    Record("Init");
    pending = std::move(onInitComplete);
  }
  void ActivateApp() override { Record("ActivateApp"); }
  void SetAutoLogAppEventsEnabled(bool v) override {
    Record(fmt::format("SetAutoLogAppEventsEnabled {}", TrueFalse(v)));
  }
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override {
    std::string joined;
    // The comma goes in only once something has been joined: options A and B with country and
    // state 0 are recorded as "[A,B] 0 0", and an empty list as "[]".
    for (const auto& o : options) joined += (joined.empty() ? "" : ",") + o;
    Record(fmt::format("SetDataProcessingOptions [{}] {} {}", joined, country, state));
  }
  bool CompleteInit() {
    // Each Init can be completed once; a further call returns false until Init is called again.
    if (!pending) return false;
    auto done = std::move(pending);
    pending = nullptr;
    done();
    return true;
  }
  std::function<void()> pending;

 private:
  void Record(const std::string& call) { calls_->push_back("Social." + call); }
  SdkCalls calls_;
};

// One of each, sharing one call list, and a way to hand them to an engine.
struct FakeSdks {
  // Must stay the first member: members are initialised in declaration order, and each fake below
  // copies this pointer to write to the same list.
  SdkCalls calls = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<FakeAdMediationSdk> mediation = std::make_shared<FakeAdMediationSdk>(calls);
  std::shared_ptr<FakeProgressionAnalyticsSdk> progression = std::make_shared<FakeProgressionAnalyticsSdk>(calls);
  std::shared_ptr<FakeAttributionSdk> attribution = std::make_shared<FakeAttributionSdk>(calls);
  std::shared_ptr<FakeAdRevenueAttributionSdk> adRevenue = std::make_shared<FakeAdRevenueAttributionSdk>(calls);
  std::shared_ptr<FakeAppAnalyticsSdk> appAnalytics = std::make_shared<FakeAppAnalyticsSdk>(calls);
  std::shared_ptr<FakeSocialSdk> social = std::make_shared<FakeSocialSdk>(calls);

  void ProvideTo(ServiceRegistry& registry) const {
    // Each fake is registered under its interface type, not its own. The struct keeps its
    // pointers, so the test can go on raising events and answering callbacks after handing the
    // fakes over.
    registry.Provide<platform::AdMediationSdk>(mediation);
    registry.Provide<platform::ProgressionAnalyticsSdk>(progression);
    registry.Provide<platform::AttributionSdk>(attribution);
    registry.Provide<platform::AdRevenueAttributionSdk>(adRevenue);
    registry.Provide<platform::AppAnalyticsSdk>(appAnalytics);
    registry.Provide<platform::SocialSdk>(social);
  }
  // The calls whose text starts with `prefix` ("Mediation."), in order.
  std::vector<std::string> CallsOf(const std::string& prefix) const {
    // Unlike FakeAdMediationSdk::Count, the prefix here must name the SDK itself, and its dot
    // keeps the match to one SDK. An empty prefix returns every call.
    std::vector<std::string> found;
    for (const auto& c : *calls)
      if (c.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
  }
  // Empties the shared list in place, because a new list would leave the fakes writing to the old
  // one. State kept in the fakes, such as reports and timers, stays.
  void ClearCalls() const { calls->clear(); }
};

}  // namespace trovik::test
