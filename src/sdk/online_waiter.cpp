/*
 * Polls the engine for reachability until a connection of some kind is reported; while no engine
 * is running, IsOnline is false and WaitOnline keeps retrying.
 */
#include "sdk/online_waiter.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace Veltmor::SDKManagement::Runtime {

bool OnlineWaiter::IsOnline() {
  auto* engine = trovik::Engine::Current();
  return engine &&
         engine->device().internetReachability() != trovik::platform::NetworkReachability::NotReachable;
}

trovik::Task<void> OnlineWaiter::WaitOnline() {
  while (!IsOnline()) {
    trovik::debug::Log(OfflineLog);
    co_await trovik::WaitSeconds{RetrySeconds};
  }
}

}  // namespace Veltmor::SDKManagement::Runtime
