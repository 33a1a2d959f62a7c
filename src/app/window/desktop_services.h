// The outside services of the desktop game, provided to the engine as the
// phone's platform would provide its own: opening links in the browser, a
// store-review stand-in that opens the store page, and stand-ins for the ad and
// analytics SDKs, whose calls are written to the debug log as
// "SDK <interface>.<operation> <arguments>" lines (the headless runner's form).
#pragma once

#include <memory>

#include "app/window/desktop_ads.h"
#include "backends/headless/sdk_call_log.h"
#include "engine/engine.h"

namespace trovik::runner {
class RecordingAnalyticsAdapter;
}

namespace trovik::window {

class DesktopServices {
 public:
  DesktopServices();
  // Unbinds the facades it bound.
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Fills the engine's outside services. The store review opens the store page
  // of the engine that is running at the time.
  void Provide(ServiceRegistry& outside);
  // Binds the ad and analytics stand-ins to the game's facades.
  void BindFacades();
  // Once per frame.
  void Update() { ads_->Update(); }

  headless::SdkCallLog& calls() { return *calls_; }

 private:
  std::shared_ptr<headless::SdkCallLog> calls_;
  std::shared_ptr<DesktopAdsAdapter> ads_;
  std::shared_ptr<runner::RecordingAnalyticsAdapter> analytics_;
  bool bound_ = false;
};

}  // namespace trovik::window
