/*
 * Turns a scene request into an engine load by build index, either of the scene itself or of Load,
 * with the real destination left in LoadSetting beforehand.
 */
#include "shell/scene_manager.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/load_setting.h"

namespace TrovikEditor {

void SceneManager::LoadScene(SceneID nextScene, bool load) {
  SceneID target = nextScene;
  if (load) {
    LoadSetting::SetLoadSetting(nextScene, static_cast<float>(loadTime));
    target = SceneID::Load;
  }
  trovik::Engine* engine = trovik::Engine::Current();
  if (!engine) {
    trovik::debug::LogError(fmt::format("Scene {} cannot load: no engine is running", BuildIndex(target)));
    return;
  }
  engine->LoadScene(BuildIndex(target));
}

}  // namespace TrovikEditor
