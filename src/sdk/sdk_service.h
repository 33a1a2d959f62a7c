// Reaching an outside SDK from the SDK layer's static facades and assets,
// which hold no engine of their own: the running engine's service, or null
// when there is no engine or the backend does not provide that SDK.
#pragma once

#include "engine/engine.h"

namespace Veltmor::SDKManagement::Runtime {

template <class Interface>
Interface* SdkService() {
  trovik::Engine* engine = trovik::Engine::Current();
  return engine ? engine->service<Interface>() : nullptr;
}

// Whether the app runs on the Apple mobile platform (unit ids, consent).
inline bool RunsOnApplePlatform() {
  trovik::Engine* engine = trovik::Engine::Current();
  return engine && engine->device().platform() == trovik::platform::RuntimePlatform::IPhonePlayer;
}

// The running engine's routine clock (what timed waits count against), 0 without one.
inline double SdkClockSeconds() {
  trovik::Engine* engine = trovik::Engine::Current();
  return engine ? engine->scheduler().now() : 0;
}

// Wraps an SDK event handler so that it does nothing once `life` has ended:
// an SDK's channels may outlive the asset that subscribed (tests, a reset).
template <class F>
auto WhileAlive(const trovik::Life& life, F handler) {
  return [watch = life.Watch(), handler = std::move(handler)](const auto&... args) {
    if (!watch.expired()) handler(args...);
  };
}

// Starts a task on the running engine's scheduler, owned by `owner`; nothing
// without an engine.
template <class T>
void StartSdkTask(const trovik::Life& owner, trovik::Task<T> task) {
  if (trovik::Engine* engine = trovik::Engine::Current()) engine->scheduler().Start(owner, std::move(task));
}

}  // namespace Veltmor::SDKManagement::Runtime
