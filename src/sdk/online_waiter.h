// Waiting for internet reachability before the start-up goes on.
#pragma once

#include "engine/task.h"

namespace Veltmor::SDKManagement::Runtime {

class OnlineWaiter {
 public:
  static constexpr float RetrySeconds = 0.1f;
  static constexpr const char* OfflineLog = "___Offline...Recconecting";

  // Completes once the device reports any kind of reachability; while it
  // does not, logs OfflineLog and checks again every RetrySeconds.
  static trovik::Task<void> WaitOnline();
  static bool IsOnline();
};

}  // namespace Veltmor::SDKManagement::Runtime
