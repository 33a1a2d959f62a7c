/*
 * Ties skipping to one watched flag, which the end of the timeline sets.
 */
#include "shell/last_stage_opening2_scene_manager.h"

#include "shell/save_data.h"

namespace TrovikEditor {

bool LastLevelOpeningScene2Manager::SkipCondition() {
  const SaveData* save = SaveRecord();
  // Without a save record the cutscene counts as unwatched.
  return save && save->IsLastLevelWatch2();
}

void LastLevelOpeningScene2Manager::OnEventEnd(trovik::TimelinePlayer& director) {
  // Set before the base call ends the scene's timeline step.
  if (SaveData* save = SaveRecord()) save->IsLastLevelWatch2(true);
  AnimationSceneManager::OnEventEnd(director);
}

void LastLevelOpeningScene2Manager::ChangeScene() { AnimationSceneManager::ChangeScene(SceneID::Game); }

}  // namespace TrovikEditor
