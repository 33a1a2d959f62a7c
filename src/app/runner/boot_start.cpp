// How a headless run begins when it starts directly in a game scene: what the
// start-up scene would have left behind is set up, with its SDK start-up
// completed at once.
#include "app/game_setup.h"
#include "app/runner/runner_session.h"
#include "shell/scene_id.h"

namespace trovik::runner {

void RunnerSession::StartDirectly(const std::string& sceneName) {
  const auto id = TrovikEditor::SceneIDFromName(sceneName);
  // The start-up scene is built so that its persistent objects (the lifecycle
  // relay, the offline banner) exist, and replaced before its first frame, so
  // its own SDK sequence never runs: the SDK start-up is completed here.
  quietSceneLoads_ = true;
  app::StartGame(*engine_);
  quietSceneLoads_ = false;
  CompleteSdkStartup();
  engine_->LoadSceneNow(id ? TrovikEditor::BuildIndex(*id) : 0);
}

}  // namespace trovik::runner
