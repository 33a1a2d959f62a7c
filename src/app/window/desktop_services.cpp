/*
 * Bundles the desktop's link opener, store review and test SDK launch, and logs every recorded SDK
 * call; Provide must run before the engine is made and Attach after it.
 */
#include "app/window/desktop_services.h"

#include "app/window/desktop_store_review.h"
#include "backends/sdl/desktop_open_link.h"
#include "engine/log.h"
#include "platform/open_link.h"
#include "shell/outside_links.h"

namespace trovik::window {

namespace {

// The settings key of the store page the review hand-off opens.
constexpr const char* kStorePageKey = "reviewStorePage";

}  // namespace

DesktopServices::DesktopServices(const runner::SdkLaunchOptions& sdkOptions, bool developmentBuild)
    : calls_(std::make_shared<headless::SdkCallLog>()) {
  calls_->setListener([](const headless::SdkCall& call) {
    debug::Log("SDK " + call.interface + "." + call.operation + " " + call.args.dump());
  });
  // Leftover process-wide SDK state is cleared before the new launch is made.
  runner::SdkLaunch::ResetSdkState();
  sdk_ = std::make_unique<runner::SdkLaunch>(sdkOptions, developmentBuild, calls_);
}

// The body runs before the members are destroyed, so sdk_ still exists during the reset.
DesktopServices::~DesktopServices() { runner::SdkLaunch::ResetSdkState(); }

void DesktopServices::Provide(ServiceRegistry& outside) {
  outside.Provide<platform::OpenLink>(std::make_shared<sdl::DesktopOpenLink>());
  // The engine is looked up when a review is requested, since none exists yet here.
  outside.Provide<platform::StoreReview>(std::make_shared<DesktopStoreReview>([] {
    Engine* engine = Engine::Current();
    return engine && TrovikEditor::OpenOutsideLink(*engine, kStorePageKey);
  }));
  sdk_->Provide(outside);
}

void DesktopServices::Attach(Engine& engine) { sdk_->Attach(engine); }

}  // namespace trovik::window
