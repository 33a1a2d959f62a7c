/*
 * Decides from the saved watched flag whether the opening is a first viewing or a replay.
 * StartStep reads the flag before the base step runs, OnEventEnd sets it, and ChangeScene still
 * goes by the value read at the start.
 */
#include "shell/opening_scene_manager.h"

#include "play/level_manager.h"
#include "sdk/analytics_manager.h"
#include "shell/save_data.h"

namespace TrovikEditor {

void OpeningSceneManager::StartStep() {
  const SaveData* save = SaveRecord();
  // Without a save record this is false, so the scene leaves for Select.
  isFirstTime = save && !save->IsOpeningWatch();
  AnimationSceneManager::StartStep();
}

bool OpeningSceneManager::SkipCondition() {
  const SaveData* save = SaveRecord();
  // Reads the record afresh instead of isFirstTime, so the answer turns true once OnEventEnd has
  // set the flag.
  return save && save->IsOpeningWatch();
}

void OpeningSceneManager::OnEventEnd(trovik::TimelinePlayer& director) {
  if (isFirstTime) Veltmor::SDKManagement::Runtime::AnalyticsManager::DesignEvent(FinishEvent);
  if (SaveData* save = SaveRecord()) save->IsOpeningWatch(true);
  AnimationSceneManager::OnEventEnd(director);
}

void OpeningSceneManager::ChangeScene() {
  if (isFirstTime) {
    LevelManager::LevelNumber = 0;
    AnimationSceneManager::ChangeScene(SceneID::Game);
  } else {
    AnimationSceneManager::ChangeScene(SceneID::Select);
  }
}

}  // namespace TrovikEditor
