/*
 * Imitates the start-up, switches and event intake of the analytics, attribution and social SDKs,
 * with their state held in memory. Calls that act on an SDK are recorded through the shared world
 * before a selected fault can throw, so a failed call still shows in the log. Start-up results
 * that come later go through the world's Deliver, which runs them inside the call in immediate
 * mode. Events are built by MakeEvent and handed to the world's Store whatever state the SDK is
 * in; flags among their fields, such as submitted, connected or started, tell what that state was.
 */
#include "backends/test_sdk/test_analytics_sdks.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "backends/event_store/stored_event.h"
#include "backends/test_sdk/test_sdk_world.h"

namespace trovik::testsdk {

using nlohmann::json;
namespace sdk = events::sdk;
namespace kind = events::kind;

namespace {

// Goes into the call log in place of the API key, also when the key is empty.
constexpr const char* kRedacted = "***";

// Fills the parts that all events here share. The fields are serialized to JSON text at this
// point, so later changes must go to members of the returned event, as callers do with status and
// value.
events::StoredEvent MakeEvent(const char* sdkName, const char* kindName, std::string name, json fields) {
  events::StoredEvent e;
  e.sdk = sdkName;
  e.kind = kindName;
  e.name = std::move(name);
  e.fields = fields.dump();
  return e;
}

}  // namespace

// --- progression analytics ----------------------------------------------------------

void TestProgressionAnalyticsSdk::Initialize() {
  // Recording precedes the fault check so that a throwing start-up is still logged, and the flag
  // is set after it so that a throw leaves the SDK uninitialized. A silent SDK does count as
  // initialized: its events are marked submitted, but its remote configuration never becomes
  // ready.
  world_.Record(InterfaceName, "Initialize");
  world_.ThrowIfSelected(fault_target::GameAnalytics, InterfaceName, "Initialize");
  initialized_ = true;
  // The remote configuration arrives a little after start-up, unless the SDK is silent.
  if (world_.FaultFor(fault_target::GameAnalytics, InterfaceName) == SdkFault::Silent) return;
  // In immediate mode the flag is already true when Initialize returns. Capturing this is sound
  // because the world owns this object and ends its own routines before its members go.
  world_.Deliver(world_.options().timings.initSeconds, [this] { remoteConfigsReady_ = true; });
}

void TestProgressionAnalyticsSdk::SetEnabledEventSubmission(bool enabled) {
  world_.Record(InterfaceName, "SetEnabledEventSubmission", json::array({enabled}));
  // Affects only events made from now on; those already stored keep the submitted value they were
  // given.
  submissionEnabled_ = enabled;
}

void TestProgressionAnalyticsSdk::SubscribeMediationImpressions() {
  world_.Record(InterfaceName, "SubscribeMediationImpressions");
  subscribed_ = true;
}

void TestProgressionAnalyticsSdk::NewDesignEvent(const std::string& eventId) {
  world_.Record(InterfaceName, "NewDesignEvent", json::array({eventId}));
  // Stored even when nothing would be submitted: an event sent before Initialize is kept with
  // submitted false.
  world_.Store(MakeEvent(sdk::ProgressionAnalytics, kind::Design, eventId, {{"submitted", submitting()}}));
}

void TestProgressionAnalyticsSdk::NewProgressionEvent(platform::ProgressionStatus status,
                                                      const std::string& progression) {
  // The numeric value of the enum is used both in the log and as the event's status, so
  // renumbering ProgressionStatus would change both.
  const int code = static_cast<int>(status);
  world_.Record(InterfaceName, "NewProgressionEvent", json::array({code, progression}));
  auto e = MakeEvent(sdk::ProgressionAnalytics, kind::Progression, progression,
                     {{"progression01", progression}, {"submitted", submitting()}});
  e.status = code;
  world_.Store(e);
}

void TestProgressionAnalyticsSdk::NewAdEvent(const platform::AdEvent& event) {
  // The first four arguments have fixed places. The optional ones are appended in order, so a
  // fifth argument is the duration if there is one and otherwise the no-ad reason; the stored
  // fields are named and have no such ambiguity.
  json args = json::array({static_cast<int>(event.action), static_cast<int>(event.adType), event.adSdkName,
                           event.adPlacement});
  json fields = {{"adType", static_cast<int>(event.adType)},
                 {"adSdkName", event.adSdkName},
                 {"adPlacement", event.adPlacement},
                 {"submitted", submitting()}};
  if (event.duration) {
    args.push_back(*event.duration);
    fields["duration"] = *event.duration;
  }
  if (event.noAdReason) {
    args.push_back(static_cast<int>(*event.noAdReason));
    fields["noAdReason"] = static_cast<int>(*event.noAdReason);
  }
  world_.Record(InterfaceName, "NewAdEvent", std::move(args));
  auto e = MakeEvent(sdk::ProgressionAnalytics, kind::Ad, event.adPlacement, std::move(fields));
  e.status = static_cast<int>(event.action);
  // Value is 0.0 both for a missing duration and for a duration of zero; only the presence of the
  // duration field tells them apart.
  e.value = event.duration ? static_cast<double>(*event.duration) : 0.0;
  world_.Store(e);
}

void TestProgressionAnalyticsSdk::StartTimer(const std::string& key) {
  world_.Record(InterfaceName, "StartTimer", json::array({key}));
  // Starting a key that already has a timer replaces it, and the time gathered so far is lost.
  timers_[key] = Timer{world_.now(), 0, false};
}

void TestProgressionAnalyticsSdk::PauseTimer(const std::string& key) {
  world_.Record(InterfaceName, "PauseTimer", json::array({key}));
  auto it = timers_.find(key);
  // An unknown key or a second pause changes nothing; adding the span again would count the time
  // since startedAt twice.
  if (it == timers_.end() || it->second.paused) return;
  it->second.accumulated += world_.now() - it->second.startedAt;
  it->second.paused = true;
}

void TestProgressionAnalyticsSdk::ResumeTimer(const std::string& key) {
  world_.Record(InterfaceName, "ResumeTimer", json::array({key}));
  auto it = timers_.find(key);
  // Resuming a running timer must be ignored, since moving startedAt forward would drop the
  // running span that has not been added yet.
  if (it == timers_.end() || !it->second.paused) return;
  it->second.startedAt = world_.now();
  it->second.paused = false;
}

// Ends the timer and returns its unpaused time in milliseconds, or 0 for an unknown key. Started
// at 10 s, paused at 12.5, resumed at 20 and stopped at 21, it has accumulated 2.5 and adds 1,
// which gives 3500.
long long TestProgressionAnalyticsSdk::StopTimer(const std::string& key) {
  world_.Record(InterfaceName, "StopTimer", json::array({key}));
  auto it = timers_.find(key);
  if (it == timers_.end()) return 0;
  double seconds = it->second.accumulated;
  // A paused timer has its last span in accumulated already, so only a running one adds the time
  // since startedAt.
  if (!it->second.paused) seconds += world_.now() - it->second.startedAt;
  timers_.erase(it);
  return static_cast<long long>(std::llround(std::max(0.0, seconds) * 1000.0));
}

// Shared by the three public setters. Slot 2 is logged as SetCustomDimension02 and stored under
// the name customDimension02; the zero is part of the literal, so slots must stay single digits.
void TestProgressionAnalyticsSdk::SetCustomDimension(int slot, const std::string& dimension) {
  const std::string name = "customDimension0" + std::to_string(slot);
  const std::string operation = "SetCustomDimension0" + std::to_string(slot);
  world_.Record(InterfaceName, operation.c_str(), json::array({dimension}));
  world_.Store(MakeEvent(sdk::ProgressionAnalytics, kind::Custom, name,
                         {{"value", dimension}, {"submitted", submitting()}}));
}

void TestProgressionAnalyticsSdk::SetCustomDimension01(const std::string& d) { SetCustomDimension(1, d); }
void TestProgressionAnalyticsSdk::SetCustomDimension02(const std::string& d) { SetCustomDimension(2, d); }
void TestProgressionAnalyticsSdk::SetCustomDimension03(const std::string& d) { SetCustomDimension(3, d); }

// The default comes back both before the configuration is ready and for a key that is not
// configured. A configured empty string is returned as it is, not replaced by the default.
std::optional<std::string> TestProgressionAnalyticsSdk::GetRemoteConfigsValueAsString(
    const std::string& key, const std::optional<std::string>& defaultValue) {
  if (!remoteConfigsReady_) return defaultValue;
  const auto& configs = world_.options().remoteConfigs;
  auto it = configs.find(key);
  return it == configs.end() ? defaultValue : std::optional<std::string>(it->second);
}

std::optional<std::string> TestProgressionAnalyticsSdk::GetRemoteConfigsContentAsString() {
  if (!remoteConfigsReady_) return std::nullopt;
  // Once ready, a configuration without entries still gives JSON text, so nullopt means only that
  // it is not ready.
  return json(world_.options().remoteConfigs).dump();
}

// --- second attribution SDK -----------------------------------------------------------

void TestAttributionSdk::UseApiKey(const std::string& apiKey) {
  // The key is a secret of the app's configuration: only whether one was given shows.
  world_.Record(InterfaceName, "UseApiKey", json::array({kRedacted}));
  world_.ThrowIfSelected(fault_target::Tenjin, InterfaceName, "UseApiKey");
  // Reached only when no fault was thrown. An empty key counts as none, and Connect then leaves
  // the SDK unconnected.
  keyGiven_ = !apiKey.empty();
}

void TestAttributionSdk::SetAppStoreType(int appStoreType) {
  world_.Record(InterfaceName, "SetAppStoreType", json::array({appStoreType}));
}

void TestAttributionSdk::OptIn() {
  world_.Record(InterfaceName, "OptIn");
  optedIn_ = true;
}

void TestAttributionSdk::OptOut() {
  world_.Record(InterfaceName, "OptOut");
  optedIn_ = false;
}

void TestAttributionSdk::Connect() {
  world_.Record(InterfaceName, "Connect");
  // Takes the key's state at this moment, so UseApiKey has to come first; a key given later has no
  // effect on connected_ until Connect is called again.
  connected_ = keyGiven_;
}

void TestAttributionSdk::SubscribeMediationImpressions() { world_.Record(InterfaceName, "SubscribeMediationImpressions"); }

void TestAttributionSdk::SendEvent(const std::string& eventName) {
  world_.Record(InterfaceName, "SendEvent", json::array({eventName}));
  json fields = {{"connected", connected_}};
  // Null in the stored event means that neither OptIn nor OptOut has been called, which differs
  // from false. Both branches are wrapped in json to give the conditional one type.
  fields["optedIn"] = optedIn_ ? json(*optedIn_) : json(nullptr);
  world_.Store(MakeEvent(sdk::Attribution, kind::Custom, eventName, std::move(fields)));
}

// --- first attribution SDK -------------------------------------------------------------

void TestAdRevenueAttributionSdk::Start() {
  world_.Record(InterfaceName, "Start");
  world_.ThrowIfSelected(fault_target::Adjust, InterfaceName, "Start");
  started_ = true;
}

void TestAdRevenueAttributionSdk::SetPartnerDataSharing(bool enabled) {
  world_.Record(InterfaceName, "SetPartnerDataSharing", json::array({enabled}));
  sharing_ = enabled;
}

// The amount is stored as the event's value and not among its fields, while the log has it as the
// second argument. Reports made before Start are stored too, with started false.
void TestAdRevenueAttributionSdk::TrackAdRevenue(const platform::AdRevenueReport& report) {
  world_.Record(InterfaceName, "TrackAdRevenue",
                json::array({report.source, report.revenue, report.currency, report.adRevenueNetwork,
                             report.adRevenueUnit, report.adRevenuePlacement}));
  json fields = {{"source", report.source},
                 {"currency", report.currency},
                 {"network", report.adRevenueNetwork},
                 {"adUnitId", report.adRevenueUnit},
                 {"placement", report.adRevenuePlacement},
                 {"started", started_}};
  auto e = MakeEvent(sdk::Attribution, kind::Revenue, report.adRevenueUnit, std::move(fields));
  e.value = report.revenue;
  world_.Store(e);
}

// --- app analytics ------------------------------------------------------------------------

void TestAppAnalyticsSdk::CheckAndFixDependencies(std::function<void(platform::DependencyStatus)> done) {
  world_.Record(InterfaceName, "CheckAndFixDependencies");
  world_.ThrowIfSelected(fault_target::Firebase, InterfaceName, "CheckAndFixDependencies");
  // A silent SDK never calls done, so a caller waiting for it gets no answer.
  if (world_.FaultFor(fault_target::Firebase, InterfaceName) == SdkFault::Silent) return;
  world_.Deliver(world_.options().timings.initSeconds, [this, done = std::move(done)] {
    // The status is read on delivery, not when the check was requested, so a change to the options
    // during the delay counts.
    const auto status = world_.options().appAnalyticsDependencyStatus;
    // Set before done runs so that the callback already sees HasDefaultApp return true. A later
    // check with another status does not clear it.
    if (status == platform::DependencyStatus::Available) hasDefaultApp_ = true;
    if (done) done(status);
  });
}

void TestAppAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
  world_.Record(InterfaceName, "SetAnalyticsCollectionEnabled", json::array({enabled}));
  collection_ = enabled;
}

void TestAppAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  world_.Record(InterfaceName, "SetUserProperty", json::array({name, value}));
  // The last value for a name wins. Properties are only kept here for reading back; they do not go
  // to the event store.
  properties_[name] = value;
}

// --- social -------------------------------------------------------------------------------

void TestSocialSdk::Init(std::function<void()> onInitComplete) {
  world_.Record(InterfaceName, "Init");
  world_.ThrowIfSelected(fault_target::FaceBook, InterfaceName, "Init");
  if (world_.FaultFor(fault_target::FaceBook, InterfaceName) == SdkFault::Silent) return;
  world_.Deliver(world_.options().timings.initSeconds, [this, done = std::move(onInitComplete)] {
    // Set before the callback, which may therefore rely on initialized(). With the silent fault
    // neither happens.
    initialized_ = true;
    if (done) done();
  });
}

void TestSocialSdk::ActivateApp() { world_.Record(InterfaceName, "ActivateApp"); }

void TestSocialSdk::SetAutoLogAppEventsEnabled(bool enabled) {
  world_.Record(InterfaceName, "SetAutoLogAppEventsEnabled", json::array({enabled}));
  autoLog_ = enabled;
}

void TestSocialSdk::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
  // Only logged, with no state kept; the options form a nested array ahead of the two numbers.
  world_.Record(InterfaceName, "SetDataProcessingOptions", json::array({options, country, state}));
}

}  // namespace trovik::testsdk
