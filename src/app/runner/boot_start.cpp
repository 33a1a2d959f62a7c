// How a headless run begins when it starts directly in a game scene: what the
// start-up scene would have left behind is set up without its SDK sequence.
#include "app/game_setup.h"
#include "app/runner/runner_session.h"
#include "sdk/privacy_manager.h"
#include "sdk/sdk_assets.h"
#include "sdk/sdk_initialize.h"
#include "sdk/sdk_load_scene_manager.h"
#include "shell/scene_id.h"

namespace trovik::runner {

namespace sdk = Veltmor::SDKManagement::Runtime;

void RunnerSession::ResetSdkState() {
  sdk::SdkAssets::Clear();
  sdk::SDKInitialize::Reset();
  sdk::PrivacyManager::Reset();
  sdk::SDKLoadSceneManager::OnInitializedSDK.clear();
}

void RunnerSession::StartDirectly(const std::string& sceneName) {
  const auto id = TrovikEditor::SceneIDFromName(sceneName);
  // The start-up scene is built so that its persistent objects (the lifecycle
  // relay, the offline banner) exist, and replaced before its first frame, so
  // its SDK sequence never runs. The consent record it would have made (the
  // default one: a run has no consent source) is made here; the facades stay
  // unbound as that sequence leaves them without adapter assets.
  quietSceneLoads_ = true;
  app::StartGame(*engine_);
  quietSceneLoads_ = false;
  engine_->scheduler().Start(life_, sdk::PrivacyManager::Initialize());
  engine_->LoadSceneNow(id ? TrovikEditor::BuildIndex(*id) : 0);
}

}  // namespace trovik::runner
