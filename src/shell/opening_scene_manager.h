// The opening cutscene: first seen before stage 1, later replayed from stage select.
#pragma once

#include "shell/animation_scene_manager.h"

namespace TrovikEditor {

class OpeningSceneManager : public AnimationSceneManager {
 public:
  static constexpr const char* FinishEvent = "CommonEvent:OpeningViewFinish";

  // Whether this viewing is the first: fixed when the scene starts, so a first
  // viewing left after its end still counts as first.
  bool isFirstTime = false;

  void StartStep() override;
  void OnEventEnd(trovik::TimelinePlayer& director) override;
  bool SkipCondition() override;
  // First viewing: on to stage index 0 through the loading screen; else back to stage select.
  void ChangeScene();
};

}  // namespace TrovikEditor
