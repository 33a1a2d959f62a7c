/*
 * Start launches one routine that awaits connectivity, the loading of the initialisers, privacy
 * set-up and the SDK start strictly in that order, then runs the registered callbacks and loads
 * the next scene. Meanwhile Update adds frame time to _loadTime, so slow steps count towards the
 * minimum display time.
 */
#include "sdk/sdk_load_scene_manager.h"

#include <exception>

#include "engine/engine.h"
#include "engine/log.h"
#include "sdk/online_waiter.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_initialize.h"

namespace Veltmor::SDKManagement::Runtime {

std::vector<std::function<void()>> SDKLoadSceneManager::OnInitializedSDK;

void SDKLoadSceneManager::Awake() { instance_ = ref<SDKLoadSceneManager>(); }

void SDKLoadSceneManager::OnDestroy() {
  // Another manager may have registered itself since; only the one still registered clears the
  // reference.
  if (instance_.get() == this) instance_.reset();
}

void SDKLoadSceneManager::Start() { StartRoutine(Sequence()); }

void SDKLoadSceneManager::Update(float deltaTime) { _loadTime += deltaTime; }

trovik::Routine SDKLoadSceneManager::Sequence() {
  co_await OnlineWaiter::WaitOnline();
  co_await SDKInitialize::LoadInitializer();
  co_await PrivacyManager::Initialize();
  co_await SDKInitialize::InitializeSDK();

  if (!OnInitializedSDK.empty()) {
    // A copy: callbacks that append more do not run them in this pass.
    const auto callbacks = OnInitializedSDK;
    for (const auto& callback : callbacks) {
      if (!callback) continue;
      // A failing callback must not keep the app in the start-up scene.
      try {
        callback();
      } catch (const std::exception& e) {
        trovik::debug::LogError(fmt::format("OnInitializedSDK callback failed: {}", e.what()));
      } catch (...) {
        trovik::debug::LogError("OnInitializedSDK callback failed");
      }
    }
  }

  // Waits only for the remainder: after 1.2 seconds of loading that is 1.8 more, after 3 or longer
  // nothing.
  if (_loadTime < _minLoadTime) co_await trovik::WaitSeconds{_minLoadTime - _loadTime};

  OnInitializedSDK.clear();
  finished_ = true;
  auto& e = engine();
  e.LoadScene(e.activeScene().buildIndex + 1);
}

}  // namespace Veltmor::SDKManagement::Runtime
