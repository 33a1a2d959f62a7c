#include "app/window/desktop_services.h"

#include "app/runner/recording_sdk_adapters.h"
#include "app/window/desktop_store_review.h"
#include "backends/headless/recording_outside_sdks.h"
#include "backends/sdl/desktop_open_link.h"
#include "engine/log.h"
#include "platform/open_link.h"
#include "sdk/analytics_manager.h"
#include "sdk/mobile_ads_manager.h"
#include "shell/outside_links.h"

namespace trovik::window {

namespace {

// The settings key of the store page the review hand-off opens.
constexpr const char* kStorePageKey = "reviewStorePage";

}  // namespace

DesktopServices::DesktopServices() : calls_(std::make_shared<headless::SdkCallLog>()) {
  calls_->setListener([](const headless::SdkCall& call) {
    debug::Log("SDK " + call.interface + "." + call.operation + " " + call.args.dump());
  });
  ads_ = std::make_shared<DesktopAdsAdapter>(calls_);
  analytics_ = std::make_shared<runner::RecordingAnalyticsAdapter>(calls_);
}

DesktopServices::~DesktopServices() {
  if (!bound_) return;
  Veltmor::SDKManagement::Runtime::MobileAdsManager::SetAction(nullptr);
  Veltmor::SDKManagement::Runtime::AnalyticsManager::Reset();
}

void DesktopServices::Provide(ServiceRegistry& outside) {
  outside.Provide<platform::OpenLink>(std::make_shared<sdl::DesktopOpenLink>());
  outside.Provide<platform::StoreReview>(std::make_shared<DesktopStoreReview>([] {
    Engine* engine = Engine::Current();
    return engine && TrovikEditor::OpenOutsideLink(*engine, kStorePageKey);
  }));
  outside.Provide<platform::ProgressionAnalyticsSdk>(
      std::make_shared<headless::RecordingProgressionAnalyticsSdk>(*calls_));
  outside.Provide<platform::AttributionSdk>(std::make_shared<headless::RecordingAttributionSdk>(*calls_));
}

void DesktopServices::BindFacades() {
  Veltmor::SDKManagement::Runtime::MobileAdsManager::SetAction(ads_);
  Veltmor::SDKManagement::Runtime::AnalyticsManager::SetAction(analytics_);
  bound_ = true;
}

}  // namespace trovik::window
