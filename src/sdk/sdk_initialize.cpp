/*
 * Loads the SDK initialisers, starts them side by side and then binds the ads and analytics
 * facades. LoadInitializer comes first, since it fills the two static lists;
 * PrivacyManager::Initialize then uses ATPList, and InitializeSDK needs the resulting record,
 * because without one each start is given false. InitializeAdapter absorbs the failure of a single
 * start, so the facades are bound even when some SDKs did not come up.
 */
#include "sdk/sdk_initialize.h"

#include "engine/log.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_assets.h"

namespace Veltmor::SDKManagement::Runtime {

std::vector<std::shared_ptr<SDKInitializer>> SDKInitialize::SDKInitializers;
std::vector<int> SDKInitialize::ATPList;

namespace {

// Calls the initialiser's Initialize; a call that throws before handing back
// its task counts as a failed start, like a task that ends in failure.
std::optional<trovik::Task<void>> StartInitializer(SDKInitializer& target, bool isOptIn) {
  try {
    return target.Initialize(isOptIn);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

trovik::Task<void> SDKInitialize::LoadInitializer() {
  SDKInitializers = SdkAssets::LoadAll<SDKInitializer>(SdkAssets::InitializePath);
  ATPList.clear();
  // Cleared and refilled so that a second load adds no duplicates; a MaxInitializer followed by an
  // AdjustInitializer gives {1301, 2822}.
  for (const auto& initializer : SDKInitializers) ATPList.push_back(initializer->GetATPID());
  co_return;
}

// Taking the shared_ptr by value keeps the initialiser alive while this coroutine is suspended,
// even if Reset empties the list.
trovik::Task<void> SDKInitialize::InitializeAdapter(std::shared_ptr<SDKInitializer> target) {
  const std::string name = target->ToString();
  trovik::debug::Log(fmt::format("___{0} initialize", name));
  std::optional<trovik::Task<void>> started = StartInitializer(*target, PrivacyManager::IsOptIn(target->GetATPID()));
  bool ranToEnd = false;
  if (started) {
    const bool finished = co_await std::move(*started);
    ranToEnd = finished;
  }
  if (!ranToEnd) {
    trovik::debug::LogError(fmt::format("___{0} initialize failed", name));
    co_return;
  }
  // Asked again because the consent may have changed during the wait; the logged flag can differ
  // from the one passed to Initialize.
  const bool optIn = PrivacyManager::IsOptIn(target->GetATPID());
  trovik::debug::Log(fmt::format("___{0} initialized with optInFlag:{1}", name, optIn ? "True" : "False"));
}

trovik::Task<void> SDKInitialize::InitializeSDK() {
  std::vector<trovik::Task<void>> starts;
  starts.reserve(SDKInitializers.size());
  for (const auto& initializer : SDKInitializers) starts.push_back(InitializeAdapter(initializer));
  if (!starts.empty()) {
    const bool allDone = co_await trovik::WhenAll(std::move(starts));
    (void)allDone;  // each start ends normally; failures were logged by it
  }
  // Further adapters under the path are ignored, and with none an earlier binding stays in place.
  auto ads = SdkAssets::LoadAll<MobileAdsSDKAdapter>(SdkAssets::AdsPath);
  if (!ads.empty()) MobileAdsManager::SetAction(ads.front());
  auto analytics = SdkAssets::LoadAll<AnalyticsSDKAdapter>(SdkAssets::AnalyticsPath);
  if (!analytics.empty()) AnalyticsManager::SetAction(analytics.front());
}

void SDKInitialize::Reset() {
  SDKInitializers.clear();
  ATPList.clear();
}

}  // namespace Veltmor::SDKManagement::Runtime
