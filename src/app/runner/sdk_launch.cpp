/*
 * Turns the run's SDK options into provider options, installs the test providers and can drive the
 * SDK start-up to its end without the start-up scene. The order is construct, Provide, Attach,
 * then CompleteAtOnce if wanted: Provide creates the object that the later calls use. Attach loads
 * the authored assets and replaces the ads and analytics adapters with recording ones that write
 * to the shared call log. Much of the state lives in process-wide SDK classes rather than in
 * SdkLaunch, so ResetSdkState has to clear it between launches.
 */
#include "app/runner/sdk_launch.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "app/runner/recording_sdk_adapters.h"
#include "backends/headless/sdk_call_log.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "sdk/analytics_manager.h"
#include "sdk/authored_sdk_assets.h"
#include "sdk/mobile_ads_manager.h"
#include "sdk/privacy_check_tool.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_assets.h"
#include "sdk/sdk_initialize.h"
#include "sdk/sdk_initializer.h"
#include "sdk/sdk_load_scene_manager.h"

namespace trovik::runner {

namespace sdk = Veltmor::SDKManagement::Runtime;

namespace {

// Elsewhere leaves the switch and shares the final return, which also gives a value outside the
// enumerators a defined result.
platform::ConsentFlowUserGeography GeographyOf(ConsentGeo geo) {
  switch (geo) {
    case ConsentGeo::Consent: return platform::ConsentFlowUserGeography::Gdpr;
    case ConsentGeo::Unknown: return platform::ConsentFlowUserGeography::Unknown;
    case ConsentGeo::Elsewhere: break;
  }
  return platform::ConsentFlowUserGeography::Other;
}

// The facade adapters the content provides, each inside a recording decorator;
// the other assets stay as they are, in their order.
void WrapFacadeAdapters(const std::shared_ptr<headless::SdkCallLog>& calls) {
  // All four lists are read before Clear empties the store; reading any of them afterwards would
  // lose those assets. Run this once per load, since a second pass would wrap the recording
  // adapters again and log each call twice.
  auto initializers = sdk::SdkAssets::LoadAll<sdk::SDKInitializer>(sdk::SdkAssets::InitializePath);
  auto privacy = sdk::SdkAssets::LoadAll<sdk::PrivacyCheckTool>(sdk::SdkAssets::PrivacyPath);
  auto ads = sdk::SdkAssets::LoadAll<sdk::MobileAdsSDKAdapter>(sdk::SdkAssets::AdsPath);
  auto analytics = sdk::SdkAssets::LoadAll<sdk::AnalyticsSDKAdapter>(sdk::SdkAssets::AnalyticsPath);
  sdk::SdkAssets::Clear();
  for (auto& a : initializers) sdk::SdkAssets::Add<sdk::SDKInitializer>(sdk::SdkAssets::InitializePath, a);
  for (auto& a : privacy) sdk::SdkAssets::Add<sdk::PrivacyCheckTool>(sdk::SdkAssets::PrivacyPath, a);
  for (auto& a : ads)
    sdk::SdkAssets::Add<sdk::MobileAdsSDKAdapter>(sdk::SdkAssets::AdsPath,
                                                  std::make_shared<RecordingAdsAdapter>(a, calls));
  for (auto& a : analytics)
    sdk::SdkAssets::Add<sdk::AnalyticsSDKAdapter>(sdk::SdkAssets::AnalyticsPath,
                                                  std::make_shared<RecordingAnalyticsAdapter>(a, calls));
}

// Steps 2 to 5 of the start-up sequence (initialisers, consent, SDK start,
// facades, callbacks) without its connectivity wait and minimum time.
Routine CompleteStartup() {
  // Each step is awaited before the next begins, so consent is settled before the SDKs start.
  co_await sdk::SDKInitialize::LoadInitializer();
  co_await sdk::PrivacyManager::Initialize();
  co_await sdk::SDKInitialize::InitializeSDK();
  // The list is copied and cleared before anything runs. A callback may then register another
  // without disturbing this loop; the new entry stays in the shared list and is not run here.
  const auto callbacks = sdk::SDKLoadSceneManager::OnInitializedSDK;
  sdk::SDKLoadSceneManager::OnInitializedSDK.clear();
  for (const auto& callback : callbacks) {
    if (!callback) continue;
    // Exceptions are caught per callback, so one that throws is logged and the ones after it still
    // run.
    try {
      callback();
    } catch (const std::exception& e) {
      debug::LogError(fmt::format("OnInitializedSDK callback failed: {}", e.what()));
    } catch (...) {
      debug::LogError("OnInitializedSDK callback failed");
    }
  }
}

}  // namespace

// Ad formats are given by name in the options. A name that ParseAdFormat does not know is dropped
// silently, so any check of the names has to happen before this.
testsdk::TestSdkOptions TestSdkOptionsFor(const SdkLaunchOptions& o, bool developmentBuild) {
  testsdk::TestSdkOptions t;
  t.geography = GeographyOf(o.geo);
  t.storedConsent = o.consent;
  t.developmentBuild = developmentBuild;
  t.storeEvents = o.storeEvents;
  // Code 0 means the ad fills and any other code becomes the load error: 0 gives Fill(), 3 gives
  // Error(3). If two names parse to the same format, the later one wins.
  for (const auto& [name, code] : o.adFill)
    if (const auto format = testsdk::ParseAdFormat(name))
      t.adFill[*format] = code == 0 ? testsdk::AdFill::Fill() : testsdk::AdFill::Error(code);
  for (const auto& name : o.displayFailure)
    if (const auto format = testsdk::ParseAdFormat(name)) t.displayFailure.insert(*format);
  // Fault names are copied without parsing, unlike the format names above. Throw stays Throw and
  // every other value becomes Silent.
  for (const auto& [name, fault] : o.faults)
    t.faults[name] = fault == SdkFault::Throw ? testsdk::SdkFault::Throw : testsdk::SdkFault::Silent;
  return t;
}

SdkLaunch::SdkLaunch(const SdkLaunchOptions& options, bool developmentBuild,
                     std::shared_ptr<headless::SdkCallLog> calls)
    : calls_(std::move(calls)), options_(TestSdkOptionsFor(options, developmentBuild)) {}

SdkLaunch::~SdkLaunch() = default;

// Must come before Attach, CompleteAtOnce and sdks(), which all dereference sdks_ without a check.
// The options are handed over here.
void SdkLaunch::Provide(ServiceRegistry& outside) { sdks_ = testsdk::InstallTestSdks(outside, options_, calls_); }

// The authored assets must be loaded before the wrapping, which only sees the adapters already in
// the store.
void SdkLaunch::Attach(Engine& engine) {
  sdks_->Attach(engine);
  sdk::LoadAuthoredSdkAssets(engine);
  WrapFacadeAdapters(calls_);
}

// One bound facade is enough to count as done, as is a start-up scene that reports itself
// finished, even if it bound neither.
bool SdkLaunch::startupDone() const {
  if (completed_) return true;
  if (sdk::MobileAdsManager::IsBound() || sdk::AnalyticsManager::IsBound()) return true;
  const auto* boot = sdk::SDKLoadSceneManager::Instance();
  return boot && boot->finished();
}

void SdkLaunch::CompleteAtOnce(Engine& engine) {
  if (startupDone()) return;
  // Set before the sequence runs, so a second call returns early even when an SDK is still holding
  // a step.
  completed_ = true;
  // The providers must be immediate before the sequence starts, or its awaits would carry over
  // into later frames.
  sdks_->SetImmediate(true);
  // A start-up scene still at work is replaced by the command that follows;
  // what its sequence has done so far is done again here from the start.
  sdk::SDKInitialize::Reset();
  sdk::PrivacyManager::Reset();
  // With immediate answers the routine runs to its end inside Start, which is why the facades can
  // be tested right after it. It is started under life_, a member of this launch.
  engine.scheduler().Start(life_, CompleteStartup());
  // An SDK that never answers holds its step until the step's own time limit.
  if (!sdk::MobileAdsManager::IsBound() && !sdk::AnalyticsManager::IsBound())
    debug::LogWarning("SDK start-up could not complete at once: an SDK is still to answer");
}

// Static because it touches no launch object. It also drops the recording adapters held by the
// asset store, so Attach must load them again before another start-up.
void SdkLaunch::ResetSdkState() {
  sdk::SdkAssets::Clear();
  sdk::SDKInitialize::Reset();
  sdk::PrivacyManager::Reset();
  sdk::SDKLoadSceneManager::OnInitializedSDK.clear();
  sdk::MobileAdsManager::SetAction(nullptr);
  sdk::AnalyticsManager::Reset();
}

}  // namespace trovik::runner
