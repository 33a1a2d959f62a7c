// The SDK layer of a run, as on a phone: the test SDK providers installed in
// the engine's services, the authored SDK assets read from the content, and
// the runner's recording decorators around the two facade adapters, so that
// the start-up scene binds the facades itself. Shared by the headless runner,
// the off-screen mode and the game window.
//
// A direct start (a run that begins in a game scene, or a `stage` or `scene`
// line while the start-up scene is still at work) completes the SDK start-up
// at once instead: the providers answer inside each call, consent comes from
// the options and the stored answers, every initialiser is started and
// finished and the facades are bound, all in the same frame.
#pragma once

#include <memory>

#include "app/runner/option_checks.h"
#include "backends/test_sdk/test_sdks.h"
#include "engine/life.h"

namespace trovik {
class Engine;
class ServiceRegistry;
namespace headless {
class SdkCallLog;
}
}  // namespace trovik

namespace trovik::runner {

// The providers' options for a run's command-line options.
testsdk::TestSdkOptions TestSdkOptionsFor(const SdkLaunchOptions& options, bool developmentBuild);

class SdkLaunch {
 public:
  SdkLaunch(const SdkLaunchOptions& options, bool developmentBuild, std::shared_ptr<headless::SdkCallLog> calls);
  ~SdkLaunch();
  SdkLaunch(const SdkLaunch&) = delete;
  SdkLaunch& operator=(const SdkLaunch&) = delete;

  // The providers' options; changes count until Provide.
  testsdk::TestSdkOptions& providerOptions() { return options_; }
  // Before the engine is made: the providers join its outside services.
  void Provide(ServiceRegistry& outside);
  // Once the engine exists, before the first frame: the providers attach, the
  // authored assets are read and the facade adapters wrapped.
  void Attach(Engine& engine);

  // Whether the SDK start-up has bound the facades (or was completed here).
  bool startupDone() const;
  // Completes the SDK start-up inside this call (see above); nothing when it
  // is done already. Afterwards the providers stay immediate for the run.
  void CompleteAtOnce(Engine& engine);

  testsdk::TestSdks& sdks() { return *sdks_; }

  // Forgets the SDK layer's process-wide state: assets, initialisers, the
  // consent record, callbacks, facade bindings.
  static void ResetSdkState();

 private:
  std::shared_ptr<headless::SdkCallLog> calls_;
  std::shared_ptr<testsdk::TestSdks> sdks_;
  testsdk::TestSdkOptions options_;
  bool completed_ = false;
  Life life_;
};

}  // namespace trovik::runner
