/*
 * Waits for the game manager, then leaves the title for one scene chosen from the saved progress.
 */
#include "shell/title_scene_manager.h"

#include "play/level_manager.h"
#include "shell/game_manager.h"
#include "shell/scene_manager.h"

namespace TrovikEditor {

void TitleSceneManager::Start() { StartRoutine(Run()); }

trovik::Routine TitleSceneManager::Run() {
  while (!GameManager::Instance()) co_await trovik::NextFrame{};
  while (!GameManager::Instance()->isInitialized()) co_await trovik::NextFrame{};
  GameManager& gm = *GameManager::Instance();
  const int progress = gm.GetSaveData().Progress();
  const int levelCount = gm.GetGameData().levelCount();
  // Both conditions count: a player at progress 0 who has watched the opening goes on to the
  // checks below.
  if (progress == 0 && !gm.GetSaveData().IsOpeningWatch()) {
    SceneManager::LoadScene(SceneID::Opening, false);
  } else if (progress < levelCount) {
    // Progress doubles as the next stage index: with 10 stages, 3 starts index 3, while 10 falls
    // through to stage select.
    LevelManager::LevelNumber = progress;
    SceneManager::LoadScene(SceneID::Game, true);
  } else {
    SceneManager::LoadScene(SceneID::Select, false);
  }
}

}  // namespace TrovikEditor
