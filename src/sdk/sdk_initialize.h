// The initialisers of the outside SDKs for this run, their provider ids, and
// the steps of the start-up sequence that load and start them.
#pragma once

#include <memory>
#include <vector>

#include "engine/task.h"
#include "sdk/sdk_initializer.h"

namespace Veltmor::SDKManagement::Runtime {

class SDKInitialize {
 public:
  // Every initialiser under "Initialize", in the order the store lists them.
  static std::vector<std::shared_ptr<SDKInitializer>> SDKInitializers;
  // One entry per initialiser, in the same order: its GetATPID().
  static std::vector<int> ATPList;

  // Loads the initialisers and fills ATPList.
  static trovik::Task<void> LoadInitializer();
  // Starts every initialiser at once, waits for all, then binds the ads and
  // analytics facades to the first adapter found under "Ads" / "Analytics".
  static trovik::Task<void> InitializeSDK();
  // Starts one initialiser with its opt-in flag. Always ends normally: a
  // failure is logged and the other SDKs go on.
  static trovik::Task<void> InitializeAdapter(std::shared_ptr<SDKInitializer> target);

  // Back to the state of a fresh process (tests).
  static void Reset();
};

}  // namespace Veltmor::SDKManagement::Runtime
