// The second last-stage cutscene, played before a special stage.
#pragma once

#include "shell/animation_scene_manager.h"

namespace TrovikEditor {

class LastLevelOpeningScene2Manager : public AnimationSceneManager {
 public:
  void OnEventEnd(trovik::TimelinePlayer& director) override;
  // Skippable from the start once it has been played to its end.
  bool SkipCondition() override;
  // On to the stage at LevelManager::LevelNumber through the loading screen.
  void ChangeScene();
};

}  // namespace TrovikEditor
