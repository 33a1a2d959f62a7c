// The outside services of the desktop game, provided to the engine as the
// phone's platform would provide its own: opening links in the browser, a
// store-review stand-in that opens the store page, and the test SDK providers
// (consent dialog, test ads, analytics into the event store), whose calls are
// written to the debug log as "SDK <interface>.<operation> <arguments>" lines
// (the headless runner's form). The start-up scene binds the facades to them.
#pragma once

#include <memory>

#include "app/runner/sdk_launch.h"
#include "backends/headless/sdk_call_log.h"
#include "engine/engine.h"

namespace trovik::window {

class DesktopServices {
 public:
  DesktopServices(const runner::SdkLaunchOptions& sdkOptions, bool developmentBuild);
  // Unbinds the facades the start-up bound.
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  // Fills the engine's outside services. The store review opens the store page
  // of the engine that is running at the time.
  void Provide(ServiceRegistry& outside);
  // Once the engine exists, before its first frame: the test SDKs attach and
  // the authored SDK assets are read.
  void Attach(Engine& engine);

  headless::SdkCallLog& calls() { return *calls_; }
  runner::SdkLaunch& sdk() { return *sdk_; }

 private:
  std::shared_ptr<headless::SdkCallLog> calls_;
  std::unique_ptr<runner::SdkLaunch> sdk_;
};

}  // namespace trovik::window
