// The ending after the stage numbered 72, closing with a review question.
#pragma once

#include "shell/ending_review_scene_manager.h"

namespace TrovikEditor {

class EndingScene2Manager : public ReviewEndingSceneManager {
 public:
  // The review panel with review2Text, then the watched flag, then the save.
  void OnEventEnd(trovik::TimelinePlayer& director) override;
};

}  // namespace TrovikEditor
