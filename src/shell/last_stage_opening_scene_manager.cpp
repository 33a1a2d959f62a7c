/*
 * Ties skipping to one watched flag, which the end of the timeline sets.
 */
#include "shell/last_stage_opening_scene_manager.h"

#include "shell/save_data.h"

namespace TrovikEditor {

bool LastLevelOpeningSceneManager::SkipCondition() {
  const SaveData* save = SaveRecord();
  // Without a save record the cutscene counts as unwatched.
  return save && save->IsLastLevelWatch();
}

void LastLevelOpeningSceneManager::OnEventEnd(trovik::TimelinePlayer& director) {
  // Set before the base call ends the scene's timeline step.
  if (SaveData* save = SaveRecord()) save->IsLastLevelWatch(true);
  AnimationSceneManager::OnEventEnd(director);
}

void LastLevelOpeningSceneManager::ChangeScene() { AnimationSceneManager::ChangeScene(SceneID::Game); }

}  // namespace TrovikEditor
